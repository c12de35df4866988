#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// One printed document's sheets on a paged device (a PDF writer or a printer): millimetres to the
// device's units, the text area inside the margins, the fonts and colours of the printed pages,
// text that flows on to the next sheet, and the page break with what every sheet repeats.
class Foglio
{
public:
    // The device's page must be A4 portrait with no margins of its own: the margins are these.
    static constexpr double MargineMm = 15.0;
    static constexpr double PiedeMm = 10.0;        // the footer's band under the text area
    // Pictures are decoded for this resolution at their printed size, whatever the device's own.
    static constexpr int DpiImmagini = 300;

    Foglio(QPagedPaintDevice &dispositivo, QPainter &painter);

    QPainter &painter() const { return m_p; }
    double mm(double v) const { return v * m_perMm; }
    double inMm(double unita) const { return unita / m_perMm; }
    // The pixels a picture printed `mm` millimetres wide has at DpiImmagini.
    static int pixelImmagine(double mm) { return int(mm / 25.4 * DpiImmagini + 0.5); }

    QRectF area() const { return m_area; }          // the text area, device units
    QRectF piede() const;                            // the footer band
    double y() const { return m_y; }
    void setY(double y) { m_y = y; }
    double restante() const { return m_area.bottom() - m_y; }
    int pagina() const { return m_pagina; }          // 1-based

    // What every sheet repeats: `piede` draws the footer of the sheet that ends, `testata` the top
    // of the new one (from area().top(), moving y()).
    std::function<void(Foglio &)> disegnaPiede;
    std::function<void(Foglio &)> disegnaTestata;

    // Ends the sheet (its footer) and starts the next (its top).
    void nuovaPagina();
    // Ends the last sheet: its footer.
    void chiudi();
    // A new sheet unless `altezza` still fits under y().
    void assicura(double altezza);

    static QFont carattere(double punti, bool grassetto = false, bool corsivo = false);
    // The line height of `font` on this device.
    double altezzaRiga(const QFont &font) const;
    // `testo` cut with an ellipsis to `larghezza` on this device.
    QString taglia(const QString &testo, const QFont &font, double larghezza) const;

    // Draws `testo` on one line of `font` whose top is at y, cut with an ellipsis to `larghezza`,
    // aligned left, right or centred in it.
    void riga(const QString &testo, const QFont &font, const QColor &colore, double x, double y, double larghezza,
              Qt::Alignment allineamento = Qt::AlignLeft) const;

    // Draws `testo` wrapped in `larghezza` from (x, y()), paragraph breaks kept, going on to a new
    // sheet wherever this one ends; y() ends under the last line.
    void scorri(const QString &testo, const QFont &font, const QColor &colore, double x, double larghezza,
                bool giustificato = false);

private:
    QPagedPaintDevice &m_d;
    QPainter &m_p;
    double m_perMm;
    QRectF m_area;
    double m_y;
    int m_pagina = 1;
};
