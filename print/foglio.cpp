#include "foglio.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

Foglio::Foglio(QPagedPaintDevice &dispositivo, QPainter &painter)
    : m_d(dispositivo), m_p(painter), m_perMm(dispositivo.logicalDpiX() / 25.4)
{
    const double m = mm(MargineMm);
    m_area = QRectF(m, m, dispositivo.width() - 2 * m, dispositivo.height() - 2 * m - mm(PiedeMm));
    m_y = m_area.top();
}

QRectF Foglio::piede() const
{
    return QRectF(m_area.left(), m_area.bottom(), m_area.width(), mm(PiedeMm));
}

void Foglio::nuovaPagina()
{
    if (disegnaPiede)
        disegnaPiede(*this);
    m_d.newPage();
    ++m_pagina;
    m_y = m_area.top();
    if (disegnaTestata)
        disegnaTestata(*this);
}

void Foglio::chiudi()
{
    if (disegnaPiede)
        disegnaPiede(*this);
}

void Foglio::assicura(double altezza)
{
    if (altezza > restante() && m_y > m_area.top())
        nuovaPagina();
}

QFont Foglio::carattere(double punti, bool grassetto, bool corsivo)
{
    // Arial's metrics, as the windows' captions: Liberation Sans where Arial itself is missing.
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    f.setItalic(corsivo);
    return f;
}

double Foglio::altezzaRiga(const QFont &font) const
{
    return QFontMetricsF(font, &m_d).lineSpacing();
}

QString Foglio::taglia(const QString &testo, const QFont &font, double larghezza) const
{
    return QFontMetricsF(font, &m_d).elidedText(testo, Qt::ElideRight, larghezza);
}

void Foglio::riga(const QString &testo, const QFont &font, const QColor &colore, double x, double y, double larghezza,
                  Qt::Alignment allineamento) const
{
    if (testo.isEmpty())
        return;
    // Placed by hand on its baseline: the painter's boxed text lays every line out as a paragraph,
    // which a checklist of thousands of lines pays for line by line.
    const QFontMetricsF fm(font, &m_d);
    const QString t = fm.elidedText(testo, Qt::ElideRight, larghezza);
    const double w = fm.horizontalAdvance(t);
    if (allineamento & Qt::AlignRight)
        x += larghezza - w;
    else if (allineamento & Qt::AlignHCenter)
        x += (larghezza - w) / 2;
    m_p.setFont(font);
    m_p.setPen(colore);
    m_p.drawText(QPointF(x, y + (fm.lineSpacing() - fm.height()) / 2 + fm.ascent()), t);
}

void Foglio::scorri(const QString &testo, const QFont &font, const QColor &colore, double x, double larghezza,
                    bool giustificato)
{
    if (testo.trimmed().isEmpty())
        return;
    // Line breaks of any system become the layout's own, so a paragraph's last line is left as it
    // is while the others are justified.
    QString t = testo;
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    QTextLayout layout(t, font, &m_d);
    QTextOption opzione(giustificato ? Qt::AlignJustify : Qt::AlignLeft);
    opzione.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opzione);
    layout.setCacheEnabled(true);
    const double interlinea = altezzaRiga(font);
    layout.beginLayout();
    double alto = 0;
    for (QTextLine riga = layout.createLine(); riga.isValid(); riga = layout.createLine()) {
        riga.setLineWidth(larghezza);
        riga.setPosition(QPointF(0, alto));
        alto += interlinea;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine riga = layout.lineAt(i);
        assicura(interlinea);
        // Each line where it lands: on this sheet or at the top of the next.
        m_p.setPen(colore);
        m_p.setFont(font);
        riga.draw(&m_p, QPointF(x, m_y - riga.y()));
        m_y += interlinea;
    }
}
