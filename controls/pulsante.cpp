/*
 * Sets up a tool button with its picture above its caption, sizes the icon from the pixmap, turns
 * Enter into a click and leaves the arrow keys to the parent widget.
 */
#include "pulsante.h"

#include "caratteri.h"

#include <QKeyEvent>

PulsanteGrafico::PulsanteGrafico(QWidget *parent, const QString &nome, const QString &caption,
                                 const QString &tooltip)
    : QToolButton(parent)
{
    setObjectName(nome);
    setText(caption);
    setToolTip(tooltip);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25));
    setFocusPolicy(Qt::TabFocus);
    setAutoRaise(false);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PulsanteGrafico::setPicture(const QPixmap &p)
{
    setIcon(QIcon(p));
    // The size is in logical pixels: a 64x64 pixmap at device pixel ratio 2 gives a 32x32 icon.
    setIconSize(p.size() / p.devicePixelRatio());
}

void PulsanteGrafico::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a bare Enter clicks, with the keypad flag masked out; Shift+Enter or Ctrl+Enter
        // fall through to the base class.
        if ((e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            e->accept();
            click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        e->ignore();
        return;
    default:
        break;
    }
    QToolButton::keyPressEvent(e);
}
