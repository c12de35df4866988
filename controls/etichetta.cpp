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
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

// The text control QLabel keeps for a selectable text lays it out in a document of its own, the
// caption as plain text; its layout says where each character is drawn.
QTextDocument *documento(const QLabel *l)
{
    return l->findChild<QTextDocument *>();
}

// A position of the caption as a position of that document: a "\r\n" there is one paragraph break.
int nelDocumento(const QString &t, int i)
{
    int n = i;
    for (int k = 1; k < i && k < t.size(); ++k)
        if (t.at(k) == QLatin1Char('\n') && t.at(k - 1) == QLatin1Char('\r'))
            --n;
    return n;
}

} // namespace

void Etichetta::setCaption(const QString &t)
{
    setCollegamenti({});
    setText(t);
    if (m_autoAltezza)
        adattaAltezza();
    aggiornaFuoco();
    emit CaptionCambiata();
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
    // A link is chosen by a click that selected nothing: a drag from it selects, as before.
    const int premuto = std::exchange(m_premuto, -1);
    const QPoint qui = e->position().toPoint();
    if (e->button() == Qt::LeftButton && premuto >= 0 && collegamentoIn(qui) == premuto
        && (qui - m_puntoPremuto).manhattanLength() < QApplication::startDragDistance() && !hasSelectedText())
        emit CollegamentoScelto(premuto);
}

void Etichetta::mousePressEvent(QMouseEvent *e)
{
    m_premuto = e->button() == Qt::LeftButton ? collegamentoIn(e->position().toPoint()) : -1;
    m_puntoPremuto = e->position().toPoint();
    QLabel::mousePressEvent(e);
}

void Etichetta::mouseDoubleClickEvent(QMouseEvent *e)
{
    // A double click selects a word; the first click of it already chose the link.
    m_premuto = -1;
    QLabel::mouseDoubleClickEvent(e);
}

void Etichetta::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_collegamenti.isEmpty() && e->buttons() == Qt::NoButton)
        indica(collegamentoIn(e->position().toPoint()));
    emit MouseMove(m_indice);
    QLabel::mouseMoveEvent(e);
}

void Etichetta::leaveEvent(QEvent *e)
{
    indica(-1);
    QLabel::leaveEvent(e);
}

void Etichetta::indica(int collegamento)
{
    if (collegamento == m_sopra)
        return;
    // The pointing hand over a link; off it, the cursor the label had, as QLabel does for its anchors.
    if (collegamento >= 0 && m_sopra < 0) {
        m_cursoreProprio = testAttribute(Qt::WA_SetCursor);
        if (m_cursoreProprio)
            m_cursore = cursor();
        setCursor(Qt::PointingHandCursor);
    } else if (collegamento < 0) {
        if (m_cursoreProprio)
            setCursor(m_cursore);
        else
            unsetCursor();
    }
    m_sopra = collegamento;
    emit CollegamentoIndicato(collegamento);
}

void Etichetta::setCorrente(int collegamento)
{
    if (collegamento == m_corrente)
        return;
    m_corrente = collegamento;
    update();
    emit CollegamentoIndicato(collegamento);
}

void Etichetta::setCollegamenti(const QList<QPair<int, int>> &collegamenti)
{
    if (collegamenti.isEmpty() && m_collegamenti.isEmpty())
        return;
    indica(-1);
    m_corrente = -1;
    m_premuto = -1;
    m_collegamenti = collegamenti;
    // Moves without a button are wanted only over links.
    setMouseTracking(!collegamenti.isEmpty());
    update();
}

QPointF Etichetta::origineTesto() const
{
    // Where QLabel puts its document: the contents less the margin and the indent, then the
    // vertical alignment over the document's height.
    QRectF cr = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment a = QStyle::visualAlignment(layoutDirection(), alignment());
    int m = indent();
    if (m < 0 && frameWidth())
        m = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin();
    if (m > 0) {
        if (a & Qt::AlignLeft)
            cr.setLeft(cr.left() + m);
        if (a & Qt::AlignTop)
            cr.setTop(cr.top() + m);
        if (a & Qt::AlignBottom)
            cr.setBottom(cr.bottom() - m);
    }
    qreal y = cr.top();
    if (const QTextDocument *doc = documento(this)) {
        const qreal h = doc->documentLayout()->documentSize().height();
        if (a & Qt::AlignVCenter)
            y += std::max((cr.height() - h) / 2, qreal(0));
        else if (a & Qt::AlignBottom)
            y += std::max(cr.height() - h, qreal(0));
    }
    return {cr.left(), y};
}

QList<QRectF> Etichetta::rettangoliCollegamento(int i) const
{
    QList<QRectF> r;
    const QTextDocument *doc = documento(this);
    if (!doc || i < 0 || i >= m_collegamenti.size())
        return r;
    const QString t = text();
    const int a = nelDocumento(t, m_collegamenti.at(i).first);
    const int b = nelDocumento(t, m_collegamenti.at(i).first + m_collegamenti.at(i).second);
    const QPointF o = origineTesto();
    for (QTextBlock blocco = doc->findBlock(a); blocco.isValid() && blocco.position() < b; blocco = blocco.next()) {
        const QTextLayout *layout = blocco.layout();
        if (!layout)
            continue;
        const QPointF p = o + doc->documentLayout()->blockBoundingRect(blocco).topLeft();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine riga = layout->lineAt(l);
            const int da = std::max(a - blocco.position(), riga.textStart());
            const int fino = std::min(b - blocco.position(), riga.textStart() + riga.textLength());
            if (da >= fino)
                continue;
            const qreal x1 = riga.cursorToX(da), x2 = riga.cursorToX(fino);
            r << QRectF(p.x() + std::min(x1, x2), p.y() + riga.y(), std::abs(x2 - x1), riga.height());
        }
    }
    return r;
}

int Etichetta::collegamentoIn(const QPoint &punto) const
{
    for (int i = 0; i < m_collegamenti.size(); ++i)
        for (const QRectF &r : rettangoliCollegamento(i))
            if (r.contains(punto))
                return i;
    return -1;
}

void Etichetta::focusInEvent(QFocusEvent *e)
{
    // Back from the control after it with Shift+Tab: to the last link, as Tab left from it.
    if (e->reason() == Qt::BacktabFocusReason && !m_collegamenti.isEmpty())
        setCorrente(int(m_collegamenti.size()) - 1);
    else if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        setCorrente(-1);
    QLabel::focusInEvent(e);
}

void Etichetta::focusOutEvent(QFocusEvent *e)
{
    // A panel the link opened takes the focus for a while: the link stays reached.
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        setCorrente(-1);
    QLabel::focusOutEvent(e);
}

bool Etichetta::focusNextPrevChild(bool avanti)
{
    if (hasFocus() && !m_collegamenti.isEmpty()) {
        if (avanti && m_corrente + 1 < m_collegamenti.size()) {
            setCorrente(m_corrente + 1);
            return true;
        }
        if (!avanti && m_corrente >= 0) {
            setCorrente(m_corrente - 1);
            return true;
        }
    }
    return QLabel::focusNextPrevChild(avanti);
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
    const bool a_capo = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (m_corrente >= 0 && a_capo && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        e->accept();
        emit CollegamentoScelto(m_corrente);
        return;
    }
    QLabel::keyPressEvent(e);
}

void Etichetta::paintEvent(QPaintEvent *e)
{
    QLabel::paintEvent(e);
    if (!m_collegamenti.isEmpty()) {
        // Under each link a thin dotted line in the text's colour, where an underline goes: the
        // text itself is drawn by QLabel as ever.
        QPainter p(this);
        QPen penna(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()), 1, Qt::DotLine);
        penna.setCapStyle(Qt::FlatCap);
        p.setClipRect(contentsRect());
        const QFontMetricsF fm(font());
        const qreal sotto = fm.ascent() + std::max<qreal>(1, fm.underlinePos());
        for (int i = 0; i < m_collegamenti.size(); ++i) {
            for (const QRectF &r : rettangoliCollegamento(i)) {
                p.setPen(penna);
                const qreal y = std::floor(std::min(r.top() + sotto, r.bottom() - 1)) + 0.5;
                p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
                if (i == m_corrente && hasFocus()) {
                    QStyleOptionFocusRect o;
                    o.initFrom(this);
                    o.rect = r.toAlignedRect();
                    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
                }
            }
        }
    }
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
