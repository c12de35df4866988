/*
 * Gives Qt's accessibility layer the program's own interfaces for two widget classes, through a
 * factory installed once: an image box becomes a button or a graphic by its focus policy, a base
 * window becomes a window. annuncia either sets a control's accessible description or, when the
 * text is unchanged, sends the description-changed event itself.
 */
#include "accessibilita.h"

#include "finestra.h"
#include "immagine.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AccessibileImmagine : public QAccessibleWidget
{
public:
    // The role given at construction follows the same test as role(): an image box reached by Tab
    // is a button.
    explicit AccessibileImmagine(ImageBox *box)
        : QAccessibleWidget(box, box->focusPolicy() & Qt::TabFocus ? QAccessible::Button : QAccessible::Graphic)
    {
    }

    ImageBox *box() const { return static_cast<ImageBox *>(widget()); }

    QAccessible::Role role() const override
    {
        // The policy may be given after the interface was made.
        return box()->focusPolicy() & Qt::TabFocus ? QAccessible::Button : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override
    {
        const QString s = QAccessibleWidget::text(t);
        // An image box without an accessible name of its own is named by its tooltip; every other
        // text comes from the widget as usual.
        if (t == QAccessible::Name && s.isEmpty())
            return box()->toolTip();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList a = QAccessibleWidget::actionNames();
        // The press action is offered only while the box acts as a button and is enabled, and it
        // is put at the head of the list.
        if (role() == QAccessible::Button && box()->isEnabled())
            a.prepend(pressAction());
        return a;
    }

    void doAction(const QString &azione) override
    {
        // Pressing emits the box's Click with its own index. Any other action, or a press on a
        // disabled or non-button box, goes to the base class.
        if (azione == pressAction() && role() == QAccessible::Button && box()->isEnabled())
            emit box()->Click(box()->indice());
        else
            QAccessibleWidget::doAction(azione);
    }
};

// A matching class name whose object does not cast, or any other class, gets nullptr, which leaves
// the object to Qt's own interfaces.
QAccessibleInterface *fabbrica(const QString &classe, QObject *o)
{
    if (classe == QLatin1String("ImageBox")) {
        if (auto *b = qobject_cast<ImageBox *>(o))
            return new AccessibileImmagine(b);
    } else if (classe == QLatin1String("FinestraBase")) {
        if (auto *f = qobject_cast<FinestraBase *>(o))
            return new QAccessibleWidget(f, QAccessible::Window);
    }
    return nullptr;
}

} // namespace

namespace Accessibilita {

void installa()
{
    // The static initializer runs only on the first call, so repeated calls never add a second
    // factory.
    static const bool fatto = [] {
        QAccessible::installFactory(fabbrica);
        return true;
    }();
    Q_UNUSED(fatto);
}

void annuncia(QWidget *controllo, const QString &testo)
{
    // Only the same text needs the event sent by hand; without it, a repeated text would be
    // announced by nothing.
    if (controllo->accessibleDescription() != testo) {
        controllo->setAccessibleDescription(testo);   // Qt tells of the change itself
        return;
    }
    QAccessibleEvent e(controllo, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&e);
}

} // namespace Accessibilita
