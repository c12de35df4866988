#pragma once

#include <QToolButton>

// The command button in graphical style: its picture above its caption.
class PulsanteGrafico : public QToolButton
{
    Q_OBJECT
public:
    PulsanteGrafico(QWidget *parent, const QString &nome, const QString &caption,
                    const QString &tooltip = QString());
    void setPicture(const QPixmap &p);

protected:
    // Enter clicks it, as Space does. The arrows are the window's (pages, photographs), not a
    // move of the focus between buttons.
    void keyPressEvent(QKeyEvent *e) override;
};
