#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// Reading the drawing parameters of the content files: a value that is missing or of another type
// takes its default, so a species drawn from a sparse entry still gets a sensible picture.
namespace CampiJson {

inline constexpr double Pi = 3.14159265358979323846;

inline QString campo(const QJsonObject &f, const char *k, const char *predefinito)
{
    const QJsonValue v = f.value(QLatin1String(k));
    return v.isString() ? v.toString() : QString::fromLatin1(predefinito);
}

inline double numero(const QJsonObject &f, const char *k, double predefinito)
{
    const QJsonValue v = f.value(QLatin1String(k));
    return v.isDouble() ? v.toDouble() : predefinito;
}

} // namespace CampiJson
