#pragma once

#include <QString>
#include <QVariant>

// Codes kept as text in the archive ("6", "06", " 6", "6a") are read as numbers by one rule: blanks
// are skipped, the leading number is taken and reading stops at the first character that cannot
// continue it; a text with no leading number gives 0. Numbers stored as numbers are taken as they are,
// Null gives 0.
double valoreNumerico(const QString &testo);
double valoreNumerico(const QVariant &valore);

// A value converted to a 16-bit signed integer the way the old windows did: rounded to nearest with
// halves to even. Returns false when the value does not fit (-32768 .. 32767).
bool interoCorto(double valore, qint16 &risultato);
