#pragma once

// A PDF file read back with poppler's own tools, as a reader would: the text in reading order,
// the page count and size, the images embedded with their encoding and resolution.

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace PdfProva {

inline QString esegui(const QString &programma, const QStringList &argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the pages `prima` to `ultima` (all with 0), line by line as printed: what stands
// on one line (a name and its mark at the margin) comes out on one line.
inline QString testo(const QString &file, int prima = 0, int ultima = 0)
{
    QStringList a{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (prima > 0)
        a << QStringLiteral("-f") << QString::number(prima);
    if (ultima > 0)
        a << QStringLiteral("-l") << QString::number(ultima);
    return esegui(QStringLiteral("pdftotext"), a << file << QStringLiteral("-"));
}

// The first of `attesi` missing from `t` or found before the one preceding it; empty when every
// one is there in order.
inline QString fuoriOrdine(const QString &t, const QStringList &attesi)
{
    qsizetype da = 0;
    for (const QString &a : attesi) {
        const qsizetype i = t.indexOf(a, da);
        if (i < 0)
            return a;
        da = i + a.size();
    }
    return QString();
}

struct Info
{
    int pagine = -1;
    QSizeF pagina;   // points
};

inline Info info(const QString &file)
{
    Info i;
    const QString t = esegui(QStringLiteral("pdfinfo"), {file});
    const auto p = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(t);
    if (p.hasMatch())
        i.pagine = p.captured(1).toInt();
    const auto s = QRegularExpression(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                      QRegularExpression::MultilineOption).match(t);
    if (s.hasMatch())
        i.pagina = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    return i;
}

struct Immagine
{
    int pagina;
    QString tipo;        // "image", "smask", ...
    int larghezza, altezza;
    QString codifica;    // "jpeg", "image" (raw), "jbig2", ...
    int ppiX, ppiY;
};

inline std::vector<Immagine> immagini(const QString &file)
{
    std::vector<Immagine> v;
    const QStringList righe = esegui(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file}).split(QLatin1Char('\n'));
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (qsizetype r = 2; r < righe.size(); ++r) {
        const QStringList c = righe[r].simplified().split(QLatin1Char(' '));
        if (c.size() < 14)
            continue;
        v.push_back({c[0].toInt(), c[2], c[3].toInt(), c[4].toInt(), c[8], c[12].toInt(), c[13].toInt()});
    }
    return v;
}

} // namespace PdfProva
