#pragma once

#include <QRegularExpression>
#include <QString>
#include <QTest>

// The style every text the user reads keeps (README, "Stile dei testi"): no word of the libraries'
// and the system's own messages, no name only a developer knows, «» rather than straight quotes,
// "…" as one character.
namespace StileTesti {

inline const QRegularExpression &paroleEstranee()
{
    static const QRegularExpression r(
        QStringLiteral("\\b(warning|error|errors|failed|failure|invalid|unknown|cannot|denied|such|malformed|"
                       "encoding|database|SQLite|Null|FIFO|ICU|socket|Jet|ACE|errno|mdb_\\w*|seccomp|Landlock|"
                       "stdout|stderr|standard input|standard output|standard error|pipe|exit code|core dumped)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return r;
}

// What in `testo` breaks the style, or nothing.
inline QString difetto(const QString &testo)
{
    if (const QRegularExpressionMatch m = paroleEstranee().match(testo); m.hasMatch())
        return QStringLiteral("parola estranea «%1»").arg(m.captured(1));
    if (testo.contains(QLatin1Char('"')))
        return QStringLiteral("virgolette diritte al posto di «»");
    if (testo.contains(QLatin1String("...")))
        return QStringLiteral("tre punti al posto di «…»");
    return {};
}

} // namespace StileTesti

// A message the user reads keeps the style; the failure names the fault and the message.
#define VERIFICA_STILE(testo)                                                                                  \
    do {                                                                                                      \
        const QString difetto_ = StileTesti::difetto(testo);                                                  \
        QVERIFY2(difetto_.isEmpty(), qPrintable(difetto_ + QStringLiteral(": ") + (testo)));                   \
    } while (false)
