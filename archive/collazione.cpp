#include "collazione.h"

#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>

namespace {

int confronta(void *contesto, int n1, const void *s1, int n2, const void *s2)
{
    auto *collatore = static_cast<UCollator *>(contesto);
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

void chiudi(void *contesto)
{
    ucol_close(static_cast<UCollator *>(contesto));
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
    if (sqlite3_create_collation_v2(db, NomeCollazione, SQLITE_UTF8, collatore, confronta, chiudi) != SQLITE_OK) {
        ucol_close(collatore);   // not handed over when the registration fails
        return false;
    }
    return true;
}
