#include "termini_glossario.h"

#include "parole_italiane.h"

#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstdlib>

namespace {

// Columns of the glossary query, by position, as the glossary window reads them: the table's own
// names for them vary.
constexpr int ColTermine = 0;
constexpr int ColSignificato = 1;
constexpr int ColFoto = 2;

struct Parola
{
    int inizio;          // bytes of the text
    int fine;
    std::string piegata;
    bool troncata;       // longer than the word analysis keeps: never a term's word
};

// What may stand between two words of one term: spaces and line ends, and the apostrophe of an
// elided word ("foglia dell'ovario"). A comma, a full stop or a bracket ends the run.
bool unisce(const char *s, int da, int a)
{
    using namespace ParoleItalianeDettagli;
    const auto *u = reinterpret_cast<const unsigned char *>(s);
    for (int i = da; i < a;) {
        const char32_t c = leggi(u, a, i);
        switch (c) {
        case U' ': case U'\t': case U'\r': case U'\n': case 0x00A0:   // no-break space
        case U'\'': case 0x2019: case 0x2018:                          // apostrophes
            continue;
        default:
            return false;
        }
    }
    return true;
}

std::vector<Parola> paroleDi(const QByteArray &utf8)
{
    std::vector<Parola> r;
    ParoleItaliane::perOgniParolaIn(utf8.constData(), int(utf8.size()), [&](int inizio, int fine, std::string_view piegata) {
        r.push_back({inizio, fine, std::string(piegata), int(piegata.size()) >= ParoleItaliane::ParolaMassima - 3});
        return true;
    });
    return r;
}

int caratteri(std::string_view piegata)
{
    int n = 0;
    for (const char c : piegata)
        n += (uchar(c) & 0xC0) != 0x80;
    return n;
}

// The stemmer also joins words made from a term ("fogliare" and "foglia", "stipolato" and
// "stipola"), which are other words; an Italian inflection changes a word's ending by a letter at
// most (foglia, foglie; ovario, ovari; fungo, funghi; glabro, glabre).
bool flessione(std::string_view parola, std::string_view termine)
{
    return std::abs(caratteri(parola) - caratteri(termine)) <= 1;
}

// Italian's function words, folded: articles, prepositions (simple and joined), conjunctions,
// pronouns and the commonest forms of "essere" and "avere". The stemmer takes some of them to a
// term's stem ("con" and "cono", "come" and "coma"), so one of them is a term's word only as it is
// written. Written here: no Debian library offers an Italian list to C++.
bool funzionale(std::string_view p)
{
    static constexpr std::string_view Parole[] = {
        "a", "ad", "agli", "ai", "al", "all", "alla", "alle", "allo", "anche", "che", "chi", "ci", "coi", "col", "come",
        "con", "cui", "d", "da", "dagli", "dai", "dal", "dall", "dalla", "dalle", "dallo", "de", "degli", "dei", "del",
        "dell", "della", "delle", "dello", "di", "dove", "e", "ed", "era", "fra", "gli", "ha", "hanno", "i", "il", "in",
        "l", "la", "le", "li", "lo", "ma", "mi", "ne", "negli", "nei", "nel", "nell", "nella", "nelle", "nello", "non",
        "o", "od", "per", "piu", "poi", "quale", "quali", "quando", "se", "si", "sia", "sono", "su", "sugli", "sui",
        "sul", "sull", "sulla", "sulle", "sullo", "tra", "tu", "un", "una", "uno", "vi"};
    return std::binary_search(std::begin(Parole), std::end(Parole), p);
}

// Whether the word of the text is the term's word: the same stem, an inflection of it, and a
// function word only as written.
bool stessaParola(std::string_view parola, std::string_view termine)
{
    return flessione(parola, termine) && (parola == termine || !funzionale(parola));
}

} // namespace

TerminiGlossario::TerminiGlossario(std::vector<Termine> termini)
    : m_termini(std::move(termini)), m_parole(std::make_unique<ParoleItaliane>())
{
    for (int t = 0; t < int(m_termini.size()); ++t) {
        const Termine &termine = m_termini[size_t(t)];
        // A term with nothing to say is not offered to the reader.
        if (termine.significato.trimmed().isEmpty())
            continue;
        const std::vector<Parola> parole = paroleDi(termine.nome.toUtf8());
        if (parole.empty() || int(parole.size()) > ParoleMassime)
            continue;
        // A term of one letter would be every article and conjunction of the text.
        if (parole.size() == 1 && caratteri(parole.front().piegata) < 2)
            continue;
        if (std::any_of(parole.begin(), parole.end(), [](const Parola &p) { return p.troncata; }))
            continue;
        Candidato c;
        c.termine = t;
        for (size_t i = 0; i < parole.size(); ++i) {
            c.piegate.push_back(parole[i].piegata);
            if (i > 0)
                c.radici.emplace_back(m_parole->radice(parole[i].piegata));
        }
        m_perRadice[std::string(m_parole->radice(parole.front().piegata))].push_back(std::move(c));
        ++m_collegabili;
    }
    // Longest first; among terms of one length the glossary's order, so the first one written wins
    // where two terms are the same words (singular and plural both in the glossary).
    for (auto &[radice, candidati] : m_perRadice)
        std::stable_sort(candidati.begin(), candidati.end(),
                         [](const Candidato &a, const Candidato &b) { return a.radici.size() > b.radici.size(); });
}

TerminiGlossario::~TerminiGlossario() = default;

std::vector<TerminiGlossario::Termine> TerminiGlossario::leggi(const Archivio &archivio)
{
    std::vector<Termine> termini;
    const Recordset rs = archivio.esegui(Query::Glossario.testo());
    const int colonne = rs.numeroColonne();
    if (colonne <= ColTermine)
        return termini;
    termini.reserve(size_t(rs.RecordCount()));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        Termine t;
        t.nome = rs.testoCella(r, ColTermine);
        if (colonne > ColSignificato)
            t.significato = rs.testoCella(r, ColSignificato);
        if (colonne > ColFoto)
            t.foto = rs.testoCella(r, ColFoto).trimmed();
        t.riga = r;
        termini.push_back(std::move(t));
    }
    return termini;
}

std::shared_ptr<TerminiGlossario> TerminiGlossario::perCartella(const QString &cartellaBase)
{
    // One set per archive opened: the archive's cache says when the file is another (path, size,
    // time), and a new archive object makes a new set.
    static QMutex mutex;
    static std::weak_ptr<Archivio> ultimoArchivio;
    static std::shared_ptr<TerminiGlossario> ultimi;
    std::shared_ptr<Archivio> archivio;
    try {
        archivio = Archivio::apri(Percorsi::archivio(cartellaBase));
    } catch (const ErroreArchivio &) {
        return std::make_shared<TerminiGlossario>(std::vector<Termine>{});
    }
    QMutexLocker lock(&mutex);
    if (ultimi && ultimoArchivio.lock() == archivio)
        return ultimi;
    std::vector<Termine> termini;
    try {
        termini = leggi(*archivio);
    } catch (const ErroreArchivio &) {
        // No glossary table, or one that cannot be read: no terms, and nothing else changes.
    }
    ultimi = std::make_shared<TerminiGlossario>(std::move(termini));
    ultimoArchivio = archivio;
    return ultimi;
}

std::vector<TerminiGlossario::Occorrenza> TerminiGlossario::trova(const QString &testo, int escluso) const
{
    std::vector<Occorrenza> trovate;
    if (m_perRadice.empty() || testo.isEmpty())
        return trovate;
    const QByteArray utf8 = testo.toUtf8();
    const std::vector<Parola> parole = paroleDi(utf8);
    // Each word's stem, worked out when a term first asks for it.
    std::vector<std::string_view> radici(parole.size());
    std::vector<std::string> tenute(parole.size());
    const auto radice = [&](size_t i) -> std::string_view {
        if (radici[i].data() == nullptr) {
            tenute[i].assign(m_parole->radice(parole[i].piegata));
            radici[i] = tenute[i];
        }
        return radici[i];
    };

    // Byte offsets back to UTF-16 positions, counted as the matches come (they come in order).
    int byteVisti = 0, unitaVisti = 0;
    const auto aUnita = [&](int b) {
        while (byteVisti < b) {
            const uchar c = uchar(utf8[byteVisti]);
            const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
            unitaVisti += n == 4 ? 2 : 1;
            byteVisti += n;
        }
        return unitaVisti;
    };

    for (size_t i = 0; i < parole.size();) {
        if (parole[i].troncata) {
            ++i;
            continue;
        }
        const auto trovati = m_perRadice.find(std::string(radice(i)));
        const Candidato *scelto = nullptr;
        bool esatto = false;
        if (trovati != m_perRadice.end()) {
            for (const Candidato &c : trovati->second) {
                const size_t n = c.radici.size() + 1;
                if (scelto && n < scelto->radici.size() + 1)
                    break;   // every longer term has been tried
                if (c.termine == escluso || i + n > parole.size() || !stessaParola(parole[i].piegata, c.piegate[0]))
                    continue;
                bool regge = true;
                for (size_t k = 1; k < n && regge; ++k)
                    regge = !parole[i + k].troncata && unisce(utf8.constData(), parole[i + k - 1].fine, parole[i + k].inizio)
                        && radice(i + k) == c.radici[k - 1] && stessaParola(parole[i + k].piegata, c.piegate[k]);
                if (!regge)
                    continue;
                // Of two terms that are the same words, the one written as the text writes them.
                bool uguale = true;
                for (size_t k = 0; k < n && uguale; ++k)
                    uguale = parole[i + k].piegata == c.piegate[k];
                if (!scelto || (uguale && !esatto)) {
                    scelto = &c;
                    esatto = uguale;
                }
                if (esatto)
                    break;
            }
        }
        if (!scelto) {
            ++i;
            continue;
        }
        const size_t n = scelto->radici.size() + 1;
        const int da = aUnita(parole[i].inizio);
        const int a = aUnita(parole[i + n - 1].fine);
        trovate.push_back({da, a - da, scelto->termine});
        i += n;
    }
    return trovate;
}
