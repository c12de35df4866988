#include "menu_da_tastiera.h"

#include "finestra.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPointer>

namespace {

bool chiedeMenu(const QKeyEvent *k)
{
    const auto modificatori = k->modifiers() & ~Qt::KeypadModifier;
    return (k->key() == Qt::Key_Menu && modificatori == Qt::NoModifier)
           || (k->key() == Qt::Key_F10 && modificatori == Qt::ShiftModifier);
}

// Where a menu asked from the keyboard opens: over what the control points at.
QPoint punto(QWidget *w)
{
    if (auto *vista = qobject_cast<QAbstractItemView *>(w)) {
        const QRect r = vista->visualRect(vista->currentIndex());
        if (r.isValid() && vista->viewport()->rect().intersects(r))
            return vista->viewport()->mapTo(w, r.center());
    }
    return w->rect().center();
}

class Filtro : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !o->isWidgetType())
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (!chiedeMenu(k))
            return false;
        // The key reaches the control with the focus first (only if that one lets it go, its
        // parents): handled there, once, in the program's windows.
        QPointer<QWidget> w = static_cast<QWidget *>(o);
        if (!qobject_cast<FinestraBase *>(w->window()))
            return false;
        QWidget *destinatario = w;
        QPoint p = punto(w);
        if (auto *vista = qobject_cast<QAbstractItemView *>(w)) {
            destinatario = vista->viewport();
            p = w->mapTo(destinatario, p);
        }
        QContextMenuEvent richiesta(QContextMenuEvent::Keyboard, p, destinatario->mapToGlobal(p), k->modifiers());
        QApplication::sendEvent(destinatario, &richiesta);
        // Back from the menu (Esc included): the focus where it was, marked as given by a key.
        if (w && w->isVisible())
            w->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

} // namespace

namespace MenuDaTastiera {

void installa()
{
    static Filtro *filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace MenuDaTastiera
