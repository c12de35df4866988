#include "collazione.h"

#include <QtGlobal>
#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uset.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Building the archive's indexes compares millions of short names, nearly all of them plain ASCII;
// ICU's full comparison walks its tables for every pair. For printable ASCII the Italian order is
// fixed by one primary weight per character: each character is its own collation element (no
// expansions, no contraction of two of them, none ignorable, as checked against ICU itself
// below), and at
// secondary strength only case variants share a weight. Two such strings compare as the sequences
// of those weights, a prefix first. The table is ICU's own order of the 95 characters, so the fast
// comparison and ICU agree by construction; any other byte sends the pair to ICU.
struct Contesto
{
    UCollator *collatore = nullptr;
    // 1 + the character's place in the order (equal for case variants); 0 for bytes ICU must see.
    std::array<unsigned char, 256> rango{};
    bool tabella = false;   // false: the collator did not behave as said, every pair goes to ICU
};

bool soloAsciiStampabile(const UChar *s, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        if (s[i] < 0x20 || s[i] > 0x7e)
            return false;
    return true;
}

// The table, or nothing when the collator does not behave as the comment says.
std::optional<std::array<unsigned char, 256>> calcolaRanghi(UCollator *collatore)
{
    UErrorCode e = U_ZERO_ERROR;
    USet *contrazioni = uset_openEmpty();
    USet *espansioni = uset_openEmpty();
    ucol_getContractionsAndExpansions(collatore, contrazioni, espansioni, true, &e);
    bool adatto = U_SUCCESS(e);
    for (USet *insieme : {contrazioni, espansioni}) {
        const int32_t n = adatto ? uset_getItemCount(insieme) : 0;
        for (int32_t i = 0; i < n && adatto; ++i) {
            UChar32 inizio = 0, fine = 0;
            std::array<UChar, 64> testo{};
            UErrorCode ei = U_ZERO_ERROR;
            const int32_t lunghezza = uset_getItem(insieme, i, &inizio, &fine, testo.data(), int32_t(testo.size()), &ei);
            if (U_FAILURE(ei))
                adatto = false;
            else if (lunghezza == 0)
                adatto = fine < 0x20 || inizio > 0x7e;                  // a range of single characters
            else
                // A contraction may start with a plain character ("l" with a middle dot) but not
                // with two: a plain character followed by another is never part of one.
                adatto = !soloAsciiStampabile(testo.data(), std::min<int32_t>(lunghezza, 2));
        }
    }
    uset_close(contrazioni);
    uset_close(espansioni);
    if (!adatto)
        return std::nullopt;

    std::array<char, 95> car{};
    for (int i = 0; i < 95; ++i)
        car[size_t(i)] = char(0x20 + i);
    auto confronto = [&](UCollator *col, char a, char b) {
        UErrorCode ec = U_ZERO_ERROR;
        return ucol_strcollUTF8(col, &a, 1, &b, 1, &ec);
    };
    std::stable_sort(car.begin(), car.end(), [&](char a, char b) { return confronto(collatore, a, b) == UCOL_LESS; });
    // Case variants may share a place only if they share a primary weight; an ignorable character
    // would equal the empty text.
    UErrorCode ec = U_ZERO_ERROR;
    UCollator *primario = ucol_open("it_IT", &ec);
    if (U_FAILURE(ec) || !primario)
        return std::nullopt;
    ucol_setStrength(primario, UCOL_PRIMARY);
    std::array<unsigned char, 256> rango{};
    int posto = 0;
    for (size_t i = 0; i < car.size() && adatto; ++i) {
        UErrorCode ev = U_ZERO_ERROR;
        if (ucol_strcollUTF8(collatore, &car[i], 1, "", 0, &ev) != UCOL_GREATER)
            adatto = false;
        if (i == 0 || confronto(collatore, car[i - 1], car[i]) != UCOL_EQUAL)
            ++posto;
        else if (confronto(primario, car[i - 1], car[i]) != UCOL_EQUAL)
            adatto = false;
        if (i > 0 && confronto(collatore, car[i - 1], car[i]) == UCOL_LESS
            && confronto(primario, car[i - 1], car[i]) != UCOL_LESS)
            adatto = false;   // differing only below the primary level: not a plain sequence order
        rango[size_t((unsigned char)car[i])] = (unsigned char)posto;
    }
    ucol_close(primario);
    if (!adatto)
        return std::nullopt;
    return rango;
}

int confrontaIcu(UCollator *collatore, int n1, const void *s1, int n2, const void *s2)
{
    UErrorCode errore = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collatore, static_cast<const char *>(s1), n1,
                                                static_cast<const char *>(s2), n2, &errore);
    if (U_FAILURE(errore)) {
        // Malformed UTF-8 cannot come from the readers; fall back to byte order to stay consistent.
        const int n = n1 < n2 ? n1 : n2;
        const int c = __builtin_memcmp(s1, s2, size_t(n));
        return c != 0 ? c : n1 - n2;
    }
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

quint64 parola(const unsigned char *p)
{
    quint64 w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Whether the eight bytes are all ones the table orders (printable ASCII): a byte from 0x80 up, one
// under 0x20 (adding 0x60 leaves its top bit clear) or 0x7f (adding 1 sets it) is not. Carries
// between bytes only happen when a byte from 0x80 up is there, which already answers no.
bool stampabili(quint64 w)
{
    return ((w | ~(w + 0x6060606060606060ULL) | (w + 0x0101010101010101ULL)) & 0x8080808080808080ULL) == 0;
}

bool tuttoNellaTabella(const Contesto &c, const unsigned char *s, int n)
{
    int i = 0;
    for (; i + 8 <= n; i += 8)
        if (!stampabili(parola(s + i)))
            return false;
    for (; i < n; ++i)
        if (c.rango[s[i]] == 0)
            return false;
    return true;
}

// Both texts are checked and compared in one pass, eight bytes at a time while they are equal:
// names that share a long beginning (a genus and its species) are the usual pair. Equal bytes
// have equal places, so the table is asked only where the bytes differ. A difference of place
// settles the order at the primary level whatever follows, unless the differing character starts
// a contraction with the next one: so the character after it must be a plain one too. With no
// difference, what is left of the longer text must be plain all through (an ignorable character
// would make the two equal).
int confronta(void *contesto, int n1, const void *s1, int n2, const void *s2)
{
    const auto *c = static_cast<const Contesto *>(contesto);
    const auto *a = static_cast<const unsigned char *>(s1);
    const auto *b = static_cast<const unsigned char *>(s2);
    if (!c->tabella)
        return confrontaIcu(c->collatore, n1, s1, n2, s2);
    const int n = n1 < n2 ? n1 : n2;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const quint64 pa = parola(a + i), pb = parola(b + i);
        if (!stampabili(pa) || !stampabili(pb))
            return confrontaIcu(c->collatore, n1, s1, n2, s2);
        if (pa != pb)
            break;
    }
    int esito = 0;
    for (; i < n && esito == 0; ++i) {
        const int ra = c->rango[a[i]], rb = c->rango[b[i]];
        if (ra == 0 || rb == 0)
            return confrontaIcu(c->collatore, n1, s1, n2, s2);
        if (ra != rb)
            esito = ra < rb ? -1 : 1;   // case variants share a place and go on
    }
    if (esito != 0) {
        if ((i < n1 && c->rango[a[i]] == 0) || (i < n2 && c->rango[b[i]] == 0))
            return confrontaIcu(c->collatore, n1, s1, n2, s2);
        return esito;
    }
    if (!tuttoNellaTabella(*c, a + i, n1 - i) || !tuttoNellaTabella(*c, b + i, n2 - i))
        return confrontaIcu(c->collatore, n1, s1, n2, s2);
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

void chiudi(void *contesto)
{
    auto *c = static_cast<Contesto *>(contesto);
    ucol_close(c->collatore);
    delete c;
}

} // namespace

bool registraCollazioneItaliana(sqlite3 *db)
{
    UErrorCode errore = U_ZERO_ERROR;
    UCollator *collatore = ucol_open("it_IT", &errore);
    if (U_FAILURE(errore) || !collatore)
        return false;
    ucol_setStrength(collatore, UCOL_SECONDARY);
    // One collator per connection: a UCollator must not be used from two threads at once.
    auto contesto = std::make_unique<Contesto>();
    contesto->collatore = collatore;
    // The same for every connection, and a few milliseconds of ICU's time to work out: once.
    static const std::optional<std::array<unsigned char, 256>> ranghi = calcolaRanghi(collatore);
    if (ranghi) {
        contesto->rango = *ranghi;
        contesto->tabella = true;
    }
    if (sqlite3_create_collation_v2(db, NomeCollazione, SQLITE_UTF8, contesto.get(), confronta, chiudi) != SQLITE_OK) {
        ucol_close(collatore);   // not handed over when the registration fails
        return false;
    }
    contesto.release();
    return true;
}
