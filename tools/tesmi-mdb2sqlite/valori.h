#pragma once

// The texts of stored Access values, decoded from their bytes as Access writes and shows them:
// kept apart from the row reading so that each rule has one home.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace Valori {

// A Jet 4 / ACE text (UTF-16LE, or "compressed" when it starts with FF FE) as UTF-8: a surrogate
// pair is one character, a lone surrogate U+FFFD.
std::string testoUnicode(const unsigned char *p, size_t n);

// A Date/Time (days since 1899-12-30; before it the day counts back and the time of day forward
// from midnight) as "YYYY-MM-DD HH:MM:SS", rounded to the second; none outside years 100 to 9999.
std::optional<std::string> dataOra(double giorni);

// A Date/Time Extended (the 42 ASCII bytes "days since 0001-01-01:100 ns since midnight:7") as
// "YYYY-MM-DD HH:MM:SS.fffffff"; none when the bytes are not that.
std::optional<std::string> dataOraEstesa(const unsigned char *p, size_t n);

// A GUID's 16 bytes as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string guid(const unsigned char *p);

// Currency (a count of ten-thousandths) and Decimal (sign byte, 96-bit magnitude in four
// little-endian words, most significant first; the column's scale) as their exact decimal texts.
std::string decimaleValuta(int64_t decimillesimi);
std::string decimaleNumerico(const unsigned char *p, int scala);
// A calculated Decimal result: 16 bytes laid out as .NET's decimal (flags with the scale in byte 2
// and the sign in bit 7 of byte 3, then the high, low and middle words of the magnitude).
std::string decimaleCalcolato(const unsigned char *p);

// Whether a double keeps every digit of the decimal text, so that it may stand for it: at most 15
// significant digits, which a double gives back exactly and the windows show whole.
bool numeroEsatto(const std::string &decimale);

} // namespace Valori
