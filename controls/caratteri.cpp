/*
 * Maps the layouts' font names to installed families and builds fonts sized in pixels.
 */
#include "caratteri.h"

#include <cmath>

namespace Caratteri {

QString famiglia(const QString &nome)
{
    // Case is ignored; any other name is returned unchanged.
    if (nome.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (nome.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans");
    if (nome.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Comic Neue");
    return nome;
}

QFont font(const QString &nome, double punti, bool grassetto)
{
    QFont f(famiglia(nome));
    // Points become pixels at 96 dpi, rounded: 8 points give 8 × 96 / 72 ≈ 10.67, so 11 pixels.
    f.setPixelSize(int(std::lround(punti * 96.0 / 72.0)));
    f.setBold(grassetto);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

} // namespace Caratteri
