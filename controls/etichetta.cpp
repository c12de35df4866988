#include "etichetta.h"

#include "twips.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

Etichetta::Etichetta(QWidget *parent, const QString &nome, const QString &caption, int indice)
    : QLabel(parent), m_indice(indice)
{
    setObjectName(nome);
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A control keeps its mouse events to itself, as the old toolkit's did: a move over a label is
    // not a move over the window behind it.
    setAttribute(Qt::WA_NoMousePropagation);
    setText(caption);
}

void Etichetta::setCaption(const QString &t)
{
    setText(t);
    if (m_autoAltezza)
        adattaAltezza();
    aggiornaFuoco();
}

void Etichetta::aggiornaFuoco()
{
    // A selectable label is a stop on the keyboard's road only while it has something to read.
    if (!m_selezionabile || m_pulsante)
        return;
    setFocusPolicy(text().trimmed().isEmpty() ? Qt::NoFocus : Qt::TabFocus);
    // Selecting by keyboard comes with a text cursor, which the label never had: QLabel keeps its
    // text control to itself, but the control's cursor width is a property of its own, and at zero
    // nothing is drawn while the keys still move and select. Set again after every new text, in
    // case the label made a new control for it.
    for (QObject *c : children())
        if (c->metaObject()->indexOfProperty("cursorWidth") >= 0)
            c->setProperty("cursorWidth", 0);
}

void Etichetta::setColore(const QColor &testo)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, testo);
    setPalette(p);
}

void Etichetta::setSfondo(const QColor &sfondo)
{
    setAttribute(Qt::WA_TranslucentBackground, false);
    // Turning translucency on also set this one, and it does not go away with it: without clearing
    // it the background is left unpainted (black on X11).
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, sfondo);
    setPalette(p);
}

void Etichetta::setCentrato(bool c)
{
    setAlignment((c ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

void Etichetta::setACapo(bool a)
{
    setWordWrap(a);
}

void Etichetta::setAutoAltezza(bool a)
{
    m_autoAltezza = a;
    if (a)
        adattaAltezza();
}

void Etichetta::adattaAltezza()
{
    const int px = heightForWidth(width());
    Twips::setHeight(this, Twips::daPixel(this, px > 0 ? px : sizeHint().height()));
}

void Etichetta::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click(m_indice);
    QLabel::mouseReleaseEvent(e);
}

void Etichetta::mouseMoveEvent(QMouseEvent *e)
{
    emit MouseMove(m_indice);
    QLabel::mouseMoveEvent(e);
}

void Etichetta::setSelezionabile(bool s)
{
    m_selezionabile = s;
    setTextInteractionFlags(s ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);
    if (!s)
        setFocusPolicy(Qt::NoFocus);
    aggiornaFuoco();
}

void Etichetta::setPulsante(bool p)
{
    m_pulsante = p;
    setFocusPolicy(p ? Qt::TabFocus : Qt::NoFocus);
}

void Etichetta::keyPressEvent(QKeyEvent *e)
{
    const bool invio = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
    if (m_pulsante && invio && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        emit Click(m_indice);
        return;
    }
    QLabel::keyPressEvent(e);
}

void Etichetta::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    // Where the focus is, seen: a label that acts as a button, or whose text is read by keys.
    QPainter p(this);
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = rect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
}

void Etichetta::contextMenuEvent(QContextMenuEvent *e)
{
    const bool selezionabile = textInteractionFlags() & Qt::TextSelectableByMouse;
    if (!selezionabile && actions().isEmpty()) {
        QLabel::contextMenuEvent(e);
        return;
    }
    // Qt's own menu speaks English here: the same two entries, in Italian, then the window's
    // actions given to the label.
    QMenu menu(this);
    QAction *copia = nullptr;
    QAction *tutto = nullptr;
    if (selezionabile) {
        copia = menu.addAction(QStringLiteral("Copia"));
        copia->setShortcut(QKeySequence::Copy);
        copia->setEnabled(hasSelectedText());
        tutto = menu.addAction(QStringLiteral("Seleziona tutto"));
        tutto->setShortcut(QKeySequence::SelectAll);
    }
    if (!actions().isEmpty()) {
        if (selezionabile)
            menu.addSeparator();
        menu.addActions(actions());
    }
    QAction *scelta = menu.exec(e->globalPos());
    if (scelta && scelta == copia)
        QApplication::clipboard()->setText(selectedText());
    else if (scelta && scelta == tutto)
        setSelection(0, int(text().size()));
    e->accept();
}

double Etichetta::larghezzaPer(const QString &testo) const
{
    // Measured at scale 1: the twips are the layout's, whatever the window's scale.
    QFont f = font();
    if (const double s = Twips::scala(this); s != 1.0 && f.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pixelSize() / s))));
    const int margine = 2 * margin() + 2 * frameWidth() + 2;
    return Twips::daPixel(QFontMetrics(f).horizontalAdvance(testo) + margine);
}
