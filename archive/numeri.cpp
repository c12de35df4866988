/*
 * Turns archive values into numbers. The text overload copies the leading number as ASCII,
 * skipping blanks, and hands it to strtod. The QVariant overload takes numeric types as they are
 * and sends every other type through the text path. interoCorto rounds a double to 16 bits or
 * refuses it.
 */
#include "numeri.h"

#include <cstdlib>

#include <cmath>
#include <string>

namespace {

// Only these four ASCII characters are skipped; any other character that cannot continue the
// number ends it.
bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

double valoreNumerico(const QString &testo)
{
    // Blanks may stand anywhere inside the number ("1 2" reads 12), as the old rule had it.
    std::string numero;
    bool cifre = false, punto = false, esponente = false, cifreEsponente = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (blank(c))
            continue;
        // isDigit also accepts other scripts' digits, which strtod cannot read, so only ASCII ones
        // count.
        if (c.isDigit() && c.unicode() < 128) {
            numero += char(c.unicode());
            (esponente ? cifreEsponente : cifre) = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && numero.empty()) {
            // A sign counts only before anything else, so "- 5" reads -5 but "5-" stops at 5.
            numero += char(c.unicode());
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && esponente && !cifreEsponente
                   && (numero.back() == 'e')) {
            numero += char(c.unicode());
        } else if (c == QLatin1Char('.') && !punto && !esponente) {
            numero += '.';
            punto = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D'))
                   && cifre && !esponente) {
            // 'd' and 'D' are stored as 'e' for strtod, which does not take them: "1d3" reads
            // 1000.
            numero += 'e';
            esponente = true;
        } else {
            break;
        }
    }
    if (!cifre)
        return 0;
    // An exponent marker with no digits after it is not part of the number.
    if (esponente && !cifreEsponente) {
        // "12e+" is trimmed to "12" and reads 12.
        while (!numero.empty() && (numero.back() == 'e' || numero.back() == '+' || numero.back() == '-'))
            numero.pop_back();
    }
    // strtod gives the nearest double: ±HUGE_VAL past the range, about 0 below it ("1e-400").
    return std::strtod(numero.c_str(), nullptr);
}

double valoreNumerico(const QVariant &valore)
{
    if (!valore.isValid() || valore.isNull())
        return 0;
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return valore.toDouble();
    default:
        return valoreNumerico(valore.toString());
    }
}

bool interoCorto(double valore, qint16 &risultato)
{
    if (!std::isfinite(valore))
        return false;
    const double arrotondato = std::nearbyint(valore);   // default rounding mode: halves to even
    // 32767.5 rounds to 32768 and is refused.
    if (arrotondato < -32768.0 || arrotondato > 32767.0)
        return false;
    risultato = qint16(arrotondato);
    return true;
}
