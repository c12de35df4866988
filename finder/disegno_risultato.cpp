#include "disegno_risultato.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace {
// The space around the two lines, in pixels.
constexpr int Margine = 2;

// Text that a single line laid out once shows as drawText shows it: no line or paragraph breaks,
// no tabs or other control characters (those are drawn directly).
bool inUnaRiga(const QString &t)
{
    return std::none_of(t.begin(), t.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}
} // namespace

int DisegnoRisultato::tratto(QPainter *p, int x, int y, const QString &testo, Peso peso, const QFont &base) const
{
    QFont f = base;
    if (peso != Normale)
        f.setBold(true);
    if (peso == Marcato)
        f.setUnderline(true);
    p->setFont(f);
    const int dpi = p->device() ? p->device()->logicalDpiY() : 0;
    if (!inUnaRiga(testo) || testo.size() > 2000) {
        p->drawText(QPoint(x, y), testo);
        return QFontMetrics(p->font()).horizontalAdvance(testo);
    }
    if (base != m_fontRighe || dpi != m_dpiRighe) {
        m_righe.clear();
        m_fontRighe = base;
        m_dpiRighe = dpi;
    }
    const QString chiave = QChar(peso) + testo;
    QTextLayout *l = m_righe.object(chiave);
    if (!l) {
        // The painter's font as it resolves it for its device: the same glyphs drawText shapes.
        l = new QTextLayout(testo, p->font(), p->device());
        QTextOption o;
        o.setWrapMode(QTextOption::NoWrap);
        o.setFlags(QTextOption::IncludeTrailingSpaces);
        o.setTextDirection(p->layoutDirection());
        l->setTextOption(o);
        l->setCacheEnabled(true);
        l->beginLayout();
        QTextLine riga = l->createLine();
        riga.setPosition(QPointF(0, 0));
        l->endLayout();
        m_righe.insert(chiave, l);
    }
    const QTextLine riga = l->lineAt(0);
    // On the baseline y, as drawText puts it; the advance rounded as the font's metrics round it.
    l->draw(p, QPointF(x, y - riga.ascent()));
    return qRound(riga.horizontalAdvance());
}

// Drawn piece by piece with the painter rather than through a rich-text document: the lines hold
// plain text in two weights only, and a document parsed and laid out for every row cost more than
// the search itself at each keystroke.
void DisegnoRisultato::paint(QPainter *p, const QStyleOptionViewItem &opzione, const QModelIndex &indice) const
{
    if (!indice.data(RuoloTitolo).isValid()) {
        QStyledItemDelegate::paint(p, opzione, indice);
        return;
    }
    QStyleOptionViewItem o = opzione;
    initStyleOption(&o, indice);
    o.text.clear();
    const QWidget *w = o.widget;
    QStyle *stile = w ? w->style() : QApplication::style();
    stile->drawControl(QStyle::CE_ItemViewItem, &o, p, w);

    QFont evidente = o.font;
    evidente.setBold(true);
    const QFontMetrics fm(o.font), fe(evidente);
    const QRect r = o.rect.adjusted(Margine, Margine, -Margine, -Margine);

    p->save();
    p->setClipRect(o.rect);
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Each of the two lines as long as it is: what the width cannot hold is cut, not wrapped.
    tratto(p, r.left(), r.top() + fe.ascent(), indice.data(RuoloTitolo).toString(), Evidente, o.font);

    const QString estratto = indice.data(RuoloEstratto).toString();
    const QVariantList evidenze = indice.data(RuoloEvidenze).toList();
    const int y = r.top() + fe.lineSpacing() + fm.ascent();
    int x = r.left();
    const auto pezzo = [&](int da, int a, Peso peso) {
        if (a <= da || x > r.right())
            return;
        x += tratto(p, x, y, estratto.mid(da, a - da), peso, o.font);
    };
    int fatto = 0;
    for (const QVariant &v : evidenze) {
        const QPoint e = v.toPoint();
        const int inizio = std::clamp(e.x(), fatto, int(estratto.size()));
        const int fine = std::clamp(e.x() + e.y(), inizio, int(estratto.size()));
        pezzo(fatto, inizio, Normale);
        pezzo(inizio, fine, Marcato);
        fatto = fine;
    }
    pezzo(fatto, int(estratto.size()), Normale);
    p->restore();
}

QSize DisegnoRisultato::sizeHint(const QStyleOptionViewItem &opzione, const QModelIndex &indice) const
{
    if (!indice.data(RuoloTitolo).isValid()) {
        // Only the height counts for a row (the one column spans the list), and a heading's is one
        // line of its font: worked out once per font, not by laying out every heading's text.
        QStyleOptionViewItem o = opzione;
        initStyleOption(&o, indice);
        if (m_altezzaGruppo < 0 || o.font != m_fontGruppo) {
            m_fontGruppo = o.font;
            m_altezzaGruppo = QStyledItemDelegate::sizeHint(opzione, indice).height();
        }
        return QSize(opzione.rect.width(), m_altezzaGruppo);
    }
    // Two lines of the item's font, whatever the excerpt's length: it is cut to the width.
    const QFontMetrics fm(opzione.font);
    return QSize(opzione.rect.width(), 2 * fm.lineSpacing() + 6);
}
