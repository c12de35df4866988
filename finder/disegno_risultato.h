#pragma once

#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>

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

private:
    enum Peso : char { Normale = 'n', Evidente = 'e', Marcato = 'm' };
    // A piece of a line drawn at x on the baseline y, in one of the three weights; returns its
    // advance.
    int tratto(QPainter *p, int x, int y, const QString &testo, Peso peso, const QFont &base) const;

    // Pieces of text laid out once and drawn again as they are: consecutive keystrokes mostly show
    // the same titles and excerpts, and laying out a line (its shaping) is most of drawing it.
    // Valid for one font and one resolution; either changing empties it. A few screens of rows (a
    // row is a title and up to a handful of pieces, a piece a few kB laid out).
    mutable QCache<QString, QTextLayout> m_righe{200};
    mutable QFont m_fontRighe;
    mutable int m_dpiRighe = 0;
    // A group heading's height: one line of its font, whatever its words.
    mutable QFont m_fontGruppo;
    mutable int m_altezzaGruppo = -1;
};
