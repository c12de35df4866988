#pragma once

#include <QStyledItemDelegate>

// A result drawn on two lines: its title in bold, then its excerpt with the matched words in bold
// and underlined. A group's heading is drawn as any item is. The item's own text (title and
// excerpt in plain words) stays what assistive technology reads.
class DisegnoRisultato : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The roles a result's item carries.
    static constexpr int RuoloTitolo = Qt::UserRole + 10;
    static constexpr int RuoloEstratto = Qt::UserRole + 11;   // the excerpt, plain text
    static constexpr int RuoloIndice = Qt::UserRole + 12;     // the result's index in the outcome
    static constexpr int RuoloEvidenze = Qt::UserRole + 13;   // the matched words: QPoint(start, length) each

    void paint(QPainter *p, const QStyleOptionViewItem &opzione, const QModelIndex &indice) const override;
    QSize sizeHint(const QStyleOptionViewItem &opzione, const QModelIndex &indice) const override;
};
