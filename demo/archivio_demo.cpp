#include "archivio_demo.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// Column order and types as in an Access archive of the atlas: Text columns as TEXT, Memo columns
// as TEXT too, Long Integer columns as INTEGER. Tesmi_Foto keeps ListaGeneri third and NomeFoto
// sixth, which the thumbnail pages read by position.
const char *const Schema = R"(
CREATE TABLE Tesmi_Generi (
  IDSAGenere INTEGER, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT,
  CodAlbDivisione TEXT, CodAlbClasse TEXT, CodAlbFamiglia TEXT, CodAlbGenere TEXT,
  IDDivisione INTEGER, IDClasse INTEGER, IDFamiglia INTEGER,
  NomeFotoDivisione TEXT, NomeFotoClasse TEXT, NomeFotoFamiglia TEXT, NomeFotoGenere TEXT,
  DescrizioneDivisione TEXT, DescrizioneClasse TEXT, DescrizioneFamiglia TEXT, DescrizioneGenere TEXT
);
CREATE TABLE Tesmi_Specie (
  ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT,
  Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT, GenereValido TEXT, SpecieValida TEXT,
  Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER
);
CREATE TABLE Tesmi_Foto (
  Divisione TEXT, Classe TEXT, ListaGeneri TEXT, Famiglia TEXT, Genere TEXT, NomeFoto TEXT,
  ListaSpecie TEXT, Ord INTEGER, AutoreFoto TEXT, DescrizioneFoto TEXT
);
CREATE TABLE SASpecie (
  ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT,
  Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT, GenereValido TEXT, SpecieValida TEXT,
  Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER,
  IdValido TEXT
);
CREATE TABLE SAFotoTesmi (
  NomeFoto TEXT, AutoreFoto TEXT, DescrizioneFoto TEXT, ListaGeneri TEXT
);
CREATE TABLE Tesmi_Glossario (
  Nome TEXT, Descrizione TEXT, NomeFoto TEXT
);
)";

// Wraps one prepared statement whose parameters are bound left to right by <<, counting from 1.
// esegui runs it, then resets it and clears the bindings, so the next row starts again from
// parameter 1. A statement that failed to prepare leaves m_st null and valido false.
class Comando
{
public:
    Comando(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) != SQLITE_OK)
            m_st = nullptr;
    }
    ~Comando() { sqlite3_finalize(m_st); }
    bool valido() const { return m_st != nullptr; }

    Comando &operator<<(const Testo &t)
    {
        ++m_n;
        // An empty optional binds SQL NULL, which stays distinct from the empty string, bound as
        // empty text.
        if (!t) {
            sqlite3_bind_null(m_st, m_n);
        } else {
            const QByteArray u = t->toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because u is destroyed at the end of
            // this block.
            sqlite3_bind_text(m_st, m_n, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Comando &operator<<(const QString &t) { return *this << Testo(t); }
    Comando &operator<<(int v)
    {
        sqlite3_bind_int(m_st, ++m_n, v);
        return *this;
    }
    bool esegui()
    {
        // Only DONE counts as success; any other result, SQLITE_ROW included, counts as failure.
        const bool ok = sqlite3_step(m_st) == SQLITE_DONE;
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        m_n = 0;
        return ok;
    }

private:
    sqlite3_stmt *m_st = nullptr;
    int m_n = 0;
};

QString erroreDb(sqlite3 *db, const QString &percorso)
{
    // SQLite's reason is English: the user reads the Italian one of its code.
    const int codice = sqlite3_errcode(db) & 0xff;
    const QString motivo = codice == SQLITE_FULL  ? QStringLiteral("il disco è pieno")
        : codice == SQLITE_NOMEM                  ? QStringLiteral("la memoria non basta")
        : codice == SQLITE_CANTOPEN || codice == SQLITE_READONLY || codice == SQLITE_PERM
            ? QStringLiteral("non si hanno i permessi per scriverlo")
            : QStringLiteral("la scrittura non è riuscita (codice interno %1)").arg(codice);
    return QStringLiteral("L'archivio «%1» non si è potuto scrivere: %2. Indicare un'altra cartella.").arg(percorso, motivo);
}

} // namespace

QString scriviArchivio(const QString &percorso, const PianoArchivio &p)
{
    // Any old file is removed first, so the new archive starts empty.
    QFile::remove(percorso);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(percorso.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString e = erroreDb(db, percorso);
        // sqlite3_open_v2 may hand back a handle even on failure; the message is taken from it
        // before it is closed.
        sqlite3_close(db);
        return e;
    }
    // No journal left behind and no timestamps: the same rows give the same bytes.
    QString errore;
    auto esegui = [&](const char *sql) {
        if (errore.isEmpty() && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            errore = erroreDb(db, percorso);
    };
    esegui("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA encoding='UTF-8';");
    esegui("BEGIN");
    esegui(Schema);
    if (errore.isEmpty()) {
        Comando g(db, "INSERT INTO Tesmi_Generi VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Comando s(db, "INSERT INTO Tesmi_Specie VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Comando sa(db, "INSERT INTO SASpecie VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        Comando f(db, "INSERT INTO Tesmi_Foto VALUES (?,?,?,?,?,?,?,?,?,?)");
        Comando sf(db, "INSERT INTO SAFotoTesmi VALUES (?,?,?,?)");
        Comando v(db, "INSERT INTO Tesmi_Glossario VALUES (?,?,?)");
        // If any statement failed to prepare, ok starts false, so no row is written and the error
        // message is recorded.
        bool ok = g.valido() && s.valido() && sa.valido() && f.valido() && sf.valido() && v.valido();
        for (const auto &r : p.generi) {
            if (!ok)
                break;
            g << r.id << r.divisione << r.classe << r.famiglia << r.genere << r.codDivisione << r.codClasse
              << r.codFamiglia << r.codGenere << r.idDivisione << r.idClasse << r.idFamiglia << r.fotoDivisione
              << r.fotoClasse << r.fotoFamiglia << r.fotoGenere << r.descDivisione << r.descClasse
              << r.descFamiglia << r.descGenere;
            ok = g.esegui();
        }
        for (const auto &r : p.specie) {
            // Each species goes to both tables in turn, and SASpecie receives idValido as its
            // nineteenth parameter.
            for (Comando *c : {&s, &sa}) {
                if (!ok)
                    break;
                *c << r.listaGeneri << r.listaSpecie << r.divisione << r.classe << r.famiglia << r.genere
                   << r.specie << r.autore << r.significato << r.sin << r.genereValido << r.specieValida
                   << r.com << r.descrizione << r.atlante << r.zubra << r.mivol << r.id;
                if (c == &sa)
                    *c << r.idValido;
                ok = c->esegui();
            }
        }
        for (const auto &r : p.foto) {
            if (!ok)
                break;
            f << r.divisione << r.classe << r.listaGeneri << r.famiglia << r.genere << r.nomeFoto
              << r.listaSpecie << r.ord << r.autore << r.didascalia;
            ok = f.esegui();
            // The SAFotoTesmi row is written only after its Tesmi_Foto row succeeded, which keeps
            // the two tables in step.
            if (ok) {
                sf << r.nomeFoto << r.autore << r.didascalia << r.listaGeneri;
                ok = sf.esegui();
            }
        }
        for (const auto &r : p.glossario) {
            if (!ok)
                break;
            v << r.nome << r.descrizione << r.nomeFoto;
            ok = v.esegui();
        }
        if (!ok)
            errore = erroreDb(db, percorso);
    }
    // COMMIT and VACUUM run only when nothing has failed; otherwise the transaction stays open and
    // closing the connection rolls it back.
    esegui("COMMIT");
    esegui("VACUUM");
    // A failed close is reported only when no earlier error was recorded.
    if (sqlite3_close(db) != SQLITE_OK && errore.isEmpty())
        errore = QStringLiteral("L'archivio «%1» non si è potuto chiudere: forse il disco è pieno. Liberare spazio o "
                                 "indicare un'altra cartella.").arg(percorso);
    return errore;
}
