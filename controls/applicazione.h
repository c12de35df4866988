#pragma once

#include <QApplication>

// The program's application object. Every event, and every handler a signal runs from it, passes
// through notify: an exception no handler caught ends there as a message box, never as an abort.
// Built without a display to show windows on, it says so in Italian and ends the program with
// status 2 (Qt itself would abort with its own English text). Qt's own texts come in the user's
// language, Italian by default (see Traduzioni).
class Applicazione : public QApplication
{
    Q_OBJECT
public:
    Applicazione(int &argc, char **argv);
    bool notify(QObject *destinatario, QEvent *evento) override;

    // The exit status when no display can be reached.
    static constexpr int SenzaSchermo = 2;
};
