#include "parole_italiane.h"

#include <QChar>
#include <libstemmer.h>

#include <array>
#include <new>

namespace ParoleItalianeDettagli {
namespace {

char32_t piegaLento(char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return Separatore;
    const auto cat = QChar::category(c);
    if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
        return Segno;
    if (!QChar::isLetterOrNumber(c))
        return Separatore;
    // The canonical decomposition's first character is the base letter ("é" -> "e"); repeated, for
    // letters that decompose in steps.
    char32_t base = c;
    for (int passi = 0; passi < 4; ++passi) {
        if (QChar::decompositionTag(base) != QChar::Canonical)
            break;
        const QString d = QChar::decomposition(base);
        if (d.isEmpty())
            break;
        const char32_t primo = d.at(0).isHighSurrogate() && d.size() > 1 ? QChar::surrogateToUcs4(d.at(0), d.at(1)) : d.at(0).unicode();
        if (primo == base)
            break;
        base = primo;
    }
    return QChar::toLower(base);
}

// The Latin, Greek and Cyrillic blocks looked up in a table made once (the texts are Italian:
// nearly every character falls here); anything beyond is worked out each time.
constexpr char32_t Tabellati = 0x0530;

const std::array<char32_t, Tabellati> &tabella()
{
    static const std::array<char32_t, Tabellati> t = [] {
        std::array<char32_t, Tabellati> a{};
        for (char32_t c = 0; c < Tabellati; ++c)
            a[c] = piegaLento(c);
        return a;
    }();
    return t;
}

} // namespace

char32_t piega(char32_t c)
{
    if (c < 0x80) {
        if (c >= 'A' && c <= 'Z')
            return c + 32;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return c;
        return Separatore;
    }
    return c < Tabellati ? tabella()[c] : piegaLento(c);
}

// One code point from UTF-8; an invalid or cut-off sequence is one byte of U+FFFD, a separator.
char32_t leggi(const unsigned char *s, int n, int &i)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int seguono = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        seguono = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        seguono = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        seguono = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + seguono >= n) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= seguono; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static const char32_t minimo[4] = {0, 0x80, 0x800, 0x10000};
    if (c < minimo[seguono] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += seguono + 1;
    return c;
}

void scrivi(std::string &s, char32_t c)
{
    if (c < 0x80) {
        s.push_back(char(c));
    } else if (c < 0x800) {
        s.push_back(char(0xC0 | (c >> 6)));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(char(0xE0 | (c >> 12)));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    } else {
        s.push_back(char(0xF0 | (c >> 18)));
        s.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(char(0x80 | (c & 0x3F)));
    }
}

} // namespace ParoleItalianeDettagli

namespace {

// The stemmer reads a word ending in "-andola", "-endole" (and -li, -lo) as a gerund with its
// pronoun joined, "facendole", and takes both off. For "ghiandola" and "ghiandole" that leaves
// "ghi", which nothing else the user types of the word reaches ("ghiandolare" and "ghiandolosa"
// are "ghiandol"), so a search for them was corrected to «ghianda». Where that reading leaves three
// letters or fewer, the word is taken as a noun (in a flora far commoner than such a gerund): only
// its last vowel goes, as it goes from any noun. Longer gerunds, "sostituendole", keep their stem.
std::string comeNome(std::string_view piegata, std::string stem)
{
    static constexpr std::string_view Finali[] = {"andola", "andole", "andoli", "andolo",
                                                  "endola", "endole", "endoli", "endolo"};
    constexpr size_t LettereMinime = 3;
    if (stem.size() > LettereMinime)
        return stem;
    for (std::string_view f : Finali)
        if (piegata.size() > f.size() && piegata.substr(piegata.size() - f.size()) == f
            && stem.size() + f.size() <= piegata.size())
            return std::string(piegata.substr(0, piegata.size() - 1));
    return stem;
}

} // namespace

ParoleItaliane::ParoleItaliane()
    : m_stemmer(sb_stemmer_new("italian", "UTF_8"))
{
    if (!m_stemmer)
        throw std::bad_alloc();
}

ParoleItaliane::~ParoleItaliane()
{
    sb_stemmer_delete(m_stemmer);
}

void ParoleItaliane::perOgniParola(const char *utf8, int byte, const Visitatore &parola)
{
    perOgniParolaIn(utf8, byte, parola);
}

std::string_view ParoleItaliane::radice(std::string_view piegata)
{
    // FNV-1a over the word's bytes picks its slot.
    quint32 h = 2166136261u;
    for (char c : piegata)
        h = (h ^ quint8(c)) * 16777619u;
    Recente &recente = m_recenti[h & (Recenti - 1)];
    if (recente.parola == piegata && !recente.radice.empty())
        return recente.radice;
    auto trovata = m_radici.find(piegata);
    if (trovata == m_radici.end()) {
        const sb_symbol *r = sb_stemmer_stem(m_stemmer, reinterpret_cast<const sb_symbol *>(piegata.data()), int(piegata.size()));
        if (!r)
            throw std::bad_alloc();
        std::string stem(reinterpret_cast<const char *>(r), size_t(sb_stemmer_length(m_stemmer)));
        stem = comeNome(piegata, std::move(stem));
        // A word the stemmer takes to nothing keeps itself: an empty term would match nothing.
        if (stem.empty())
            stem = std::string(piegata);
        if (m_radici.size() >= RadiciMassime)
            m_radici.clear();
        trovata = m_radici.emplace(std::string(piegata), std::move(stem)).first;
    }
    recente.parola.assign(piegata);
    recente.radice = trovata->second;
    return recente.radice;
}

void ParoleItaliane::dimentica()
{
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>>().swap(m_radici);
    std::vector<Recente>(Recenti).swap(m_recenti);
}

std::vector<ParoleItaliane::Parola> ParoleItaliane::parole(const QString &testo)
{
    const QByteArray utf8 = testo.toUtf8();
    std::vector<Parola> r;
    // Byte offsets back to UTF-16 positions, counted as the words come (they come in order).
    int byteVisti = 0, unitaVisti = 0;
    const auto aUnita = [&](int b) {
        while (byteVisti < b) {
            const unsigned char c = uchar(utf8[byteVisti]);
            const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
            unitaVisti += n == 4 ? 2 : 1;
            byteVisti += n;
        }
        return unitaVisti;
    };
    perOgniParola(utf8.constData(), int(utf8.size()), [&](int inizio, int fine, std::string_view piegata) {
        const int da = aUnita(inizio);
        const int a = aUnita(fine);
        r.push_back({da, a - da, testo.mid(da, a - da), std::string(piegata), std::string(radice(piegata))});
        return true;
    });
    return r;
}
