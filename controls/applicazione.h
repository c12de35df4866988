#pragma once

#include <QApplication>

// The program's application object. Every event, and every handler a signal runs from it, passes
// through notify: an exception no handler caught ends there as a message box, never as an abort.
class Applicazione : public QApplication
{
    Q_OBJECT
public:
    Applicazione(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *destinatario, QEvent *evento) override;
};
