#include "disegno_risultato.h"

#include <QApplication>
#include <QPoint>
#include <QPainter>

#include <algorithm>

namespace {
// The space around the two lines, in pixels.
constexpr int Margine = 2;
} // namespace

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

    QFont normale = o.font;
    QFont evidente = o.font;
    evidente.setBold(true);
    QFont marcato = evidente;
    marcato.setUnderline(true);
    const QFontMetrics fm(normale), fe(evidente);
    const QRect r = o.rect.adjusted(Margine, Margine, -Margine, -Margine);

    p->save();
    p->setClipRect(o.rect);
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // Each of the two lines as long as it is: what the width cannot hold is cut, not wrapped.
    p->setFont(evidente);
    p->drawText(QPoint(r.left(), r.top() + fe.ascent()), indice.data(RuoloTitolo).toString());

    const QString estratto = indice.data(RuoloEstratto).toString();
    const QVariantList evidenze = indice.data(RuoloEvidenze).toList();
    const int y = r.top() + fe.lineSpacing() + fm.ascent();
    int x = r.left();
    const auto tratto = [&](int da, int a, const QFont &f) {
        if (a <= da || x > r.right())
            return;
        const QString t = estratto.mid(da, a - da);
        p->setFont(f);
        p->drawText(QPoint(x, y), t);
        x += QFontMetrics(f).horizontalAdvance(t);
    };
    int fatto = 0;
    for (const QVariant &v : evidenze) {
        const QPoint e = v.toPoint();
        const int inizio = std::clamp(e.x(), fatto, int(estratto.size()));
        const int fine = std::clamp(e.x() + e.y(), inizio, int(estratto.size()));
        tratto(fatto, inizio, normale);
        tratto(inizio, fine, marcato);
        fatto = fine;
    }
    tratto(fatto, int(estratto.size()), normale);
    p->restore();
}

QSize DisegnoRisultato::sizeHint(const QStyleOptionViewItem &opzione, const QModelIndex &indice) const
{
    if (!indice.data(RuoloTitolo).isValid())
        return QStyledItemDelegate::sizeHint(opzione, indice);
    // Two lines of the item's font, whatever the excerpt's length: it is cut to the width.
    const QFontMetrics fm(opzione.font);
    return QSize(opzione.rect.width(), 2 * fm.lineSpacing() + 6);
}
