#include "etichetta.h"

#include "twips.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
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
    // By the mouse only: selecting by keyboard would draw a text cursor in the label when it has
    // the focus, and the label must look as before. Ctrl+C copies all the same.
    setTextInteractionFlags(s ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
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
