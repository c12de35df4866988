#include "indice_ricerca.h"

#include "estratto.h"
#include "lettura_voci.h"
#include "parole_italiane.h"
#include "tokenizzatore.h"
#include "vocabolario.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"

#include <QScopeGuard>
#include <QStringBuilder>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Ricerca {
namespace {

// The marks the excerpt puts around a matched word: characters of the private use area, which the
// texts are cleared of before indexing, so a mark is never the archive's own.
constexpr char16_t InizioEvidenza = 0xE000;
constexpr char16_t FineEvidenza = 0xE001;
constexpr int ParoleEstratto = 14;

// Control characters and runs of blanks as one blank: a heading is one line.
QString inUnaRiga(QString t)
{
    for (QChar &c : t)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char(' ');
    return t.simplified();
}

QString pulito(const QString &t)
{
    if (!t.contains(QChar(InizioEvidenza)) && !t.contains(QChar(FineEvidenza)))
        return t;
    QString r = t;
    r.replace(QChar(InizioEvidenza), QLatin1Char(' '));
    r.replace(QChar(FineEvidenza), QLatin1Char(' '));
    return r;
}

// The index's rank: bm25 with the columns' weights, what ORDER BY rank sorts by.
std::string rango()
{
    std::string s = "INSERT INTO voci(voci, rank) VALUES ('rank', 'bm25(";
    for (int c = 0; c < NumeroColonne; ++c)
        s += (c ? ", " : "") + std::to_string(Pesi[c]);
    return s + ")')";
}

// What the SQL function tenuta(scelta, rowid) decides for each match, in the order of rank: it
// counts the match for its kind, and keeps it (true) while its kind is wanted and not yet full.
// The state comes bound as a pointer of its own type, so no text of a query can reach it.
constexpr const char *TipoScelta = "tesmi_scelta";
struct Scelta
{
    const std::vector<Voce> *voci;
    std::optional<Tipo> tipo;
    int limite;
    std::array<int, NumeroTipi> conteggi;
};

void tenuta(sqlite3_context *ctx, int, sqlite3_value **argomenti)
{
    auto *s = static_cast<Scelta *>(sqlite3_value_pointer(argomenti[0], TipoScelta));
    const sqlite3_int64 id = sqlite3_value_int64(argomenti[1]);
    if (!s || id < 1 || size_t(id) > s->voci->size()) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const Tipo t = (*s->voci)[size_t(id - 1)].tipo;
    int &n = s->conteggi[size_t(t)];
    sqlite3_result_int(ctx, (!s->tipo || *s->tipo == t) && n < s->limite);
    ++n;
}

// A term of the query, always between double quotes: a string there is only ever a string.
std::string frase(const std::string &termine)
{
    std::string r = "\"";
    for (char c : termine) {
        if (c == '"')
            r += '"';
        r += c;
    }
    return r + "\"";
}

// The terms that begin with the word's stem and that the word itself begins with, shorter than the
// word: the stems of other inflections of it ("ghiandolare", stem "ghiandol", and the term
// "ghiandolar" of "ghiandolari").
std::vector<std::string> flessioni(const Vocabolario &v, const std::string &radice, const std::string &piegata)
{
    std::vector<std::string> r;
    if (piegata.compare(0, radice.size(), radice) != 0)
        return r;
    for (size_t n = radice.size() + 1; n < piegata.size(); ++n)
        if (v.contiene(std::string_view(piegata).substr(0, n)))
            r.push_back(piegata.substr(0, n));
    return r;
}

// The stems of the word's other endings of gender and number, its last vowel changed, that the
// index holds: "ghiandolari" is "ghiandolar" to the stemmer, but its singular "ghiandolare" is
// "ghiandol", as "ghiandole" is, so the plural typed finds the noun's family as the singular does.
std::vector<std::string> altreDesinenze(ParoleItaliane &parole, const Vocabolario &v, const std::string &piegata,
                                        const std::string &radice)
{
    static constexpr char Vocali[] = {'a', 'e', 'i', 'o'};
    std::vector<std::string> r;
    if (piegata.size() < 2 || std::find(std::begin(Vocali), std::end(Vocali), piegata.back()) == std::end(Vocali))
        return r;
    std::string altra = piegata;
    for (char c : Vocali) {
        if (c == piegata.back())
            continue;
        altra.back() = c;
        const std::string_view s = parole.radice(altra);
        if (s != radice && v.contiene(s) && std::find(r.begin(), r.end(), s) == r.end())
            r.emplace_back(s);
    }
    return r;
}

int lettere(const std::string &utf8)
{
    return int(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uchar(c) & 0xC0) != 0x80; }));
}

} // namespace

QString Esito::intestazione() const
{
    switch (stato) {
    case Vuota: return QStringLiteral("Nessuna parola da cercare: scrivere almeno una parola.");
    case Nessuno: return QStringLiteral("Nessun risultato per «%1»").arg(scritto);
    case Trovato: break;
    }
    QString t = QStringLiteral("Risultati per «%1»").arg(cercato);
    if (corretto)
        t += QStringLiteral(" (al posto di «%1»)").arg(scritto);
    return t;
}

int Esito::totale() const
{
    int n = 0;
    for (int c : conteggi)
        n += c;
    return n;
}

std::shared_ptr<Indice> Indice::costruisci(const QString &cartellaBase, const std::function<bool()> &annullata)
{
    std::shared_ptr<Indice> indice(new Indice);
    indice->m_cartella = cartellaBase;
    {
        // Each entry indexed as it is read: the texts live in the index alone, never all at once
        // beside it. The archive is held only while it is read.
        const std::shared_ptr<Archivio> archivio = Archivio::apri(Percorsi::archivio(cartellaBase));
        leggiVoci(*archivio, [&](VoceLetta &&v) {
            if (annullata && annullata())
                throw LetturaAnnullata();
            indice->aggiungi(std::move(v));
        });
    }
    indice->concludi();
    return indice;
}

Indice::Indice(std::vector<VoceLetta> voci) : Indice()
{
    m_voci.reserve(voci.size());
    for (VoceLetta &v : voci)
        aggiungi(std::move(v));
    concludi();
}

Indice::Indice()
    : m_fonte([this](long long id, int colonna) { return m_testiVoci.testo(size_t(id - 1), colonna); }),
      m_parole(std::make_unique<ParoleItaliane>()), m_db(apriInMemoria())
{
    sqlite3 *db = m_db.get();
    Tokenizzatore::registra(db, m_parole.get());
    Estratto::registra(db, &m_fonte);
    // Contentless: the texts are kept once, in m_testiVoci (rowid n is the entry n - 1).
    eseguiSql(db, "CREATE VIRTUAL TABLE voci USING fts5(nome, sinonimi, significato, autore, testo, "
                  "tokenize='tesmi_italiano', content='')");
    eseguiSql(db, "BEGIN");
    m_inserimento = std::make_unique<IstruzioneIndice>(
        db, "INSERT INTO voci(rowid, nome, sinonimi, significato, autore, testo) VALUES (?, ?, ?, ?, ?, ?)");
}

void Indice::aggiungi(VoceLetta &&v)
{
    IstruzioneIndice &ins = *m_inserimento;
    ins.leghi(1, sqlite3_int64(m_voci.size() + 1));
    std::array<QByteArray, NumeroColonne> testi;
    std::array<std::string_view, NumeroColonne> colonne;
    for (int c = 0; c < NumeroColonne; ++c) {
        testi[size_t(c)] = pulito(v.testi[size_t(c)]).toUtf8();
        colonne[size_t(c)] = std::string_view(testi[size_t(c)].constData(), size_t(testi[size_t(c)].size()));
        ins.leghiSenzaCopia(c + 2, testi[size_t(c)].constData(), int(testi[size_t(c)].size()));
    }
    ins.passo();
    ins.azzera();
    m_testiVoci.aggiungi(colonne.data());
    // The texts are the index's now; the entry keeps what its result shows and opens.
    m_voci.push_back(std::move(static_cast<Voce &>(v)));
}

void Indice::concludi()
{
    sqlite3 *db = m_db.get();
    m_inserimento.reset();
    eseguiSql(db, "COMMIT");
    m_voci.shrink_to_fit();
    m_testiVoci.concludi();
    // The stems of every word of the archive, which only the build needed.
    m_parole->dimentica();
    eseguiSql(db, rango().c_str());
    if (sqlite3_create_function(db, "tenuta", 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, tenuta, nullptr, nullptr) != SQLITE_OK)
        throw std::bad_alloc();

    std::vector<Vocabolario::Termine> termini;
    eseguiSql(db, "CREATE VIRTUAL TABLE temp.vocabolario USING fts5vocab(main, voci, row)");
    {
        IstruzioneIndice st(db, "SELECT term, doc FROM temp.vocabolario");
        while (st.passo())
            termini.push_back({reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_int(st, 1)});
    }
    eseguiSql(db, "DROP TABLE temp.vocabolario");
    m_vocabolario = std::make_unique<Vocabolario>(std::move(termini));
}

Indice::~Indice() = default;

std::array<QString, NumeroColonne> Indice::testi(const Voce &voce) const
{
    std::array<QString, NumeroColonne> r;
    const size_t n = size_t(&voce - m_voci.data());
    for (int c = 0; c < NumeroColonne; ++c) {
        const std::string_view t = m_testiVoci.testo(n, c);
        r[size_t(c)] = QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    return r;
}

size_t Indice::termini() const
{
    return m_vocabolario->size();
}

struct Indice::Analisi
{
    std::vector<ParoleItaliane::Parola> parole;
    std::vector<std::string> correzioni;   // per word: its nearest term, empty when not corrected
    std::string espressione;
};

Indice::Analisi Indice::analizza(const QString &testo) const
{
    Analisi a;
    a.parole = m_parole->parole(testo.left(TestoMassimo));
    if (a.parole.size() > size_t(ParoleMassime))
        a.parole.resize(size_t(ParoleMassime));
    // Each word stands for: its stem (every inflection of it), itself as the beginning of a longer
    // word ("bel" for "bellis"), and the terms between the two, stems of other inflections that the
    // word begins with ("ghiandolar" of "ghiandolari" for "ghiandolare"). A word that none of these
    // finds stands for the stems of its other endings the index holds, and failing those, for its
    // nearest term. The stem alone as a beginning would be too wide:
    // "perche", stem "perc", would find "percorrono".
    a.correzioni.resize(a.parole.size());
    for (size_t i = 0; i < a.parole.size(); ++i) {
        const auto &p = a.parole[i];
        std::vector<std::string> alternative;
        if (p.radice != p.piegata)
            alternative.push_back(frase(p.radice));
        alternative.push_back(frase(p.piegata) + "*");
        for (const std::string &t : flessioni(*m_vocabolario, p.radice, p.piegata))
            alternative.push_back(frase(t));
        bool noto = m_vocabolario->contiene(p.radice) || m_vocabolario->haPrefisso(p.piegata)
            || alternative.size() > (p.radice != p.piegata ? 2u : 1u);
        // Before a correction, the same word with another ending: its stem meeting a term is no typo.
        if (!noto)
            for (const std::string &t : altreDesinenze(*m_parole, *m_vocabolario, p.piegata, p.radice)) {
                alternative.push_back(frase(t));
                noto = true;
            }
        if (!noto) {
            a.correzioni[i] = m_vocabolario->piuVicino(p.radice, Vocabolario::distanzaAmmessa(lettere(p.piegata)));
            if (!a.correzioni[i].empty())
                alternative.push_back(frase(a.correzioni[i]));
        }
        std::string parte;
        for (const std::string &x : alternative)
            parte += (parte.empty() ? "" : " OR ") + x;
        if (alternative.size() > 1)
            parte = "(" + parte + ")";
        if (!a.espressione.empty())
            a.espressione += " AND ";
        a.espressione += parte;
    }
    return a;
}

std::string Indice::espressione(const QString &testo) const
{
    return analizza(testo).espressione;
}

Esito Indice::cerca(const QString &testo, const Opzioni &opzioni) const
{
    Esito e;
    Analisi a = analizza(testo);
    const auto &parole = a.parole;
    const auto &correzioni = a.correzioni;
    const std::string &espressione = a.espressione;
    // The words as typed, from the first to the last one taken, in one line.
    const QString scritto = parole.empty() ? QString()
        : testo.mid(parole.front().inizio, parole.back().inizio + parole.back().lunghezza - parole.front().inizio);
    e.scritto = inUnaRiga(scritto);
    if (parole.empty())
        return e;

    // One pass over the matches, best first (the index sorts them by its rank, bm25 with the
    // columns' weights): each is counted for its kind, and only those kept get their excerpt, so a
    // common word costs its ranking, not thousands of excerpts.
    sqlite3 *db = m_db.get();
    Scelta scelta{&m_voci, opzioni.tipo, opzioni.limite, {}};
    const std::string inizio = QString(QChar(InizioEvidenza)).toStdString();
    const std::string fine = QString(QChar(FineEvidenza)).toStdString();
    std::array<std::vector<std::pair<sqlite3_int64, QString>>, NumeroTipi> tenute;
    {
        if (!m_ricerca)
            m_ricerca = std::make_unique<IstruzioneIndice>(db, "SELECT rowid, estratto(voci, ?2, ?3, '…', ?4) FROM voci "
                                                                "WHERE voci MATCH ?1 AND tenuta(?5, rowid) ORDER BY rank");
        IstruzioneIndice &st = *m_ricerca;
        // Reset before and after: a search left half-way by an exception leaves nothing behind,
        // and the pointer bound to this call's state is never kept past it.
        st.azzera();
        const auto azzerata = qScopeGuard([&st] { st.azzera(); });
        st.leghi(1, espressione);
        st.leghi(2, inizio);
        st.leghi(3, fine);
        st.leghi(4, sqlite3_int64(ParoleEstratto));
        sqlite3_bind_pointer(st, 5, &scelta, TipoScelta, nullptr);
        while (st.passo()) {
            const sqlite3_int64 id = sqlite3_column_int64(st, 0);
            tenute[size_t(m_voci[size_t(id - 1)].tipo)].emplace_back(
                id, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        }
    }
    e.conteggi = scelta.conteggi;
    for (const auto &righe : tenute) {
        for (const auto &[id, s] : righe) {
            Risultato r;
            r.voce = &m_voci[size_t(id - 1)];
            int da = -1;
            for (QChar c : s) {
                if (c == QChar(InizioEvidenza)) {
                    da = int(r.estratto.size());
                } else if (c == QChar(FineEvidenza)) {
                    if (da >= 0)
                        r.evidenziate.append({da, int(r.estratto.size()) - da});
                    da = -1;
                } else {
                    r.estratto += c.isSpace() || c.category() == QChar::Other_Control ? QChar(u' ') : c;
                }
            }
            e.risultati.push_back(std::move(r));
        }
    }

    e.stato = e.totale() > 0 ? Esito::Trovato : Esito::Nessuno;
    // A corrected word is shown as an entry that matched writes it, in its place in the text typed.
    QString cercato = scritto;
    for (size_t i = parole.size(); i-- > 0;) {
        if (correzioni[i].empty())
            continue;
        QString scritta;
        for (const Risultato &r : e.risultati) {
            for (const QString &t : testi(*r.voce)) {
                for (const auto &p : m_parole->parole(t))
                    if (p.radice == correzioni[i]) {
                        scritta = p.scritta.toLower();
                        break;
                    }
                if (!scritta.isEmpty())
                    break;
            }
            if (!scritta.isEmpty())
                break;
        }
        if (scritta.isEmpty())
            scritta = QString::fromStdString(correzioni[i]);
        if (scritta.compare(parole[i].scritta, Qt::CaseInsensitive) != 0) {
            cercato.replace(parole[i].inizio - parole.front().inizio, parole[i].lunghezza, scritta);
            e.corretto = true;
        }
    }
    e.cercato = inUnaRiga(cercato);
    return e;
}

} // namespace Ricerca
