#include "disegno_risultato.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace {
QString html(const QModelIndex &i)
{
    return QStringLiteral("<b>%1</b><br>%2").arg(i.data(DisegnoRisultato::RuoloTitolo).toString().toHtmlEscaped(),
                                                 i.data(DisegnoRisultato::RuoloEstratto).toString());
}
} // namespace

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

    QTextDocument doc;
    doc.setDefaultFont(o.font);
    doc.setDocumentMargin(2);
    // Each of the two lines as long as it is: what the width cannot hold is cut, not wrapped.
    doc.setTextWidth(-1);
    doc.setHtml(html(indice));
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette = o.palette;
    if (o.state & QStyle::State_Selected)
        ctx.palette.setColor(QPalette::Text, o.palette.color(QPalette::HighlightedText));
    p->save();
    p->translate(o.rect.topLeft());
    p->setClipRect(o.rect.translated(-o.rect.topLeft()));
    doc.documentLayout()->draw(p, ctx);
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
