#include "etichetta.h"

#include "twips.h"

#include <QMouseEvent>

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
    Twips::setHeight(this, Twips::daPixel(px > 0 ? px : sizeHint().height()));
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
