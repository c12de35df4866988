#include "dichiarazioni.h"

#include "collazione.h"
#include "connessione.h"
#include "errore_archivio.h"
#include "motore.h"
#include "tabelle.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

namespace Dichiarazioni {

namespace {

using Motore::virgolette;

// The type a copied column is declared with: SQLite's own affinity for the archive's declared
// type, never the declared text itself, which the archive's author wrote and could make into
// further statements.
QString affinita(const QString &dichiarato)
{
    const QString t = dichiarato.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Whether a table's text can be compared in Italian by declaring it so, with its rows left as they
// are stored: an ordinary table whose every column is stored in its records (no rowid alias, no
// generated column, no default a short record would take), whose only indexes are ones that can
// be dropped (none behind a UNIQUE or PRIMARY KEY constraint). Gives those indexes, or nullopt.
std::optional<QStringList> indiciDaTogliere(sqlite3 *db, const QString &tabella)
{
    auto righe = [&](const QString &pragma, const std::function<bool(sqlite3_stmt *)> &adatta) {
        const QByteArray sql = QStringLiteral("PRAGMA main.%1(%2)").arg(pragma, virgolette(tabella)).toUtf8();
        Istruzione st(db, sql.constData());
        if (!st.preparata())
            return false;
        bool ok = true;
        int passo = SQLITE_DONE;
        while (ok && (passo = sqlite3_step(st)) == SQLITE_ROW)
            ok = adatta(st);
        return ok && passo == SQLITE_DONE;
    };
    const auto testo = [](sqlite3_stmt *st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
    };
    // An ordinary table has pages of its own, a virtual table none. Not told by PRAGMA table_list,
    // which first works out the columns of every view in the archive: a chain of thousands of views
    // takes hours. A table without rowid has a primary key, which table_xinfo shows.
    bool ordinaria = false;
    {
        Istruzione st(db, "SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
        if (st.preparata()) {
            const QByteArray nome = tabella.toUtf8();
            sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
            ordinaria = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) > 0;
        }
    }
    QStringList indici;
    const bool adatta = ordinaria
        && righe(QStringLiteral("table_xinfo"),
                 [](sqlite3_stmt *st) {
                     // hidden, default value, primary key
                     return sqlite3_column_int(st, 6) == 0 && sqlite3_column_type(st, 4) == SQLITE_NULL
                         && sqlite3_column_int(st, 5) == 0;
                 })
        && righe(QStringLiteral("index_list"), [&](sqlite3_stmt *st) {
               indici << testo(st, 1);
               return testo(st, 3) == QLatin1String("c");   // made by CREATE INDEX, not by a constraint
           });
    return adatta ? std::optional(indici) : std::nullopt;
}

QStringList tabelleDi(sqlite3 *db, const QString &mostrato)
{
    Istruzione st(db, "SELECT name FROM main.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    if (!st.preparata())
        throw ErroreArchivio(Motore::nonLeggibile(mostrato, sqlite3_extended_errcode(db)));
    QStringList r;
    int passo;
    while ((passo = sqlite3_step(st)) == SQLITE_ROW)
        r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    if (passo != SQLITE_DONE)
        throw ErroreArchivio(Motore::nonLeggibile(mostrato, sqlite3_extended_errcode(db)));
    return r;
}

// The declaration changes only how text is compared: the records keep their layout, and the
// schema's new version makes SQLite read the declarations again.
void dichiaraDiNuovo(sqlite3 *db, const QList<QPair<QString, QString>> &dichiarazioni, const QString &mostrato)
{
    int versione = 0;
    {
        Istruzione st(db, "PRAGMA main.schema_version");
        if (st.preparata() && sqlite3_step(st) == SQLITE_ROW)
            versione = sqlite3_column_int(st, 0);
    }
    Motore::esegui(db, QStringLiteral("PRAGMA writable_schema = ON"), mostrato);
    for (const auto &[t, definizione] : dichiarazioni) {
        Istruzione st(db, "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2");
        const QByteArray d = definizione.toUtf8(), n = t.toUtf8();
        sqlite3_bind_text(st, 1, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int rc = st.preparata() ? sqlite3_step(st) : SQLITE_ERROR;
        if (rc != SQLITE_DONE)
            throw ErroreArchivio(Motore::nonLeggibile(mostrato, rc));
    }
    Motore::esegui(db, QStringLiteral("PRAGMA main.schema_version = %1").arg(versione + 1), mostrato);
    Motore::esegui(db, QStringLiteral("PRAGMA writable_schema = OFF"), mostrato);
}

} // namespace

QHash<QString, QString> confrontaInItaliano(sqlite3 *db, const QString &mostrato)
{
    const QStringList tabelle = tabelleDi(db, mostrato);
    QHash<QString, QString> schemi;
    Motore::esegui(db, QStringLiteral("BEGIN"), mostrato);
    QList<QPair<QString, QString>> dichiarazioni;   // table, its new declaration
    for (const QString &t : tabelle) {
        const QList<Motore::Colonna> colonne = Motore::colonneDi(db, QStringLiteral("main"), t);
        if (colonne.isEmpty())
            continue;
        QStringList definizioni, nomi;
        for (const Motore::Colonna &c : colonne) {
            // A generated column's declared type carries its GENERATED clause: its affinity alone is
            // kept, and the copy holds its values as ordinary ones.
            const QString tipo = c.generata ? c.tipo.section(QStringLiteral(" GENERATED"), 0, 0, QString::SectionCaseInsensitiveSeps)
                                            : c.tipo;
            definizioni << virgolette(c.nome) + QLatin1Char(' ') + affinita(tipo) + QStringLiteral(" COLLATE ")
                    + QLatin1String(NomeCollazione);
            nomi << virgolette(c.nome);
        }
        const QString colonneSql = definizioni.join(QStringLiteral(", "));
        if (const auto indici = indiciDaTogliere(db, t)) {
            for (const QString &i : *indici)
                Motore::esegui(db, QStringLiteral("DROP INDEX main.%1").arg(virgolette(i)), mostrato);
            dichiarazioni.append({t, QStringLiteral("CREATE TABLE %1 (%2)").arg(virgolette(t), colonneSql)});
            continue;
        }
        schemi.insert(t.toLower(), QStringLiteral("temp"));
        Motore::esegui(db, QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(virgolette(t), colonneSql), mostrato);
        try {
            Motore::esegui(db,
                           QStringLiteral("INSERT INTO temp.%1 SELECT %2 FROM main.%1").arg(virgolette(t), nomi.join(QLatin1Char(','))),
                           mostrato);
        } catch (const ErroreArchivio &) {
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è danneggiato: la tabella «%2» non si può leggere (%3). %4")
                                     .arg(mostrato, t, Motore::motivoDi(db), Motore::rimedio(sqlite3_extended_errcode(db))));
        }
    }
    if (!dichiarazioni.isEmpty())
        dichiaraDiNuovo(db, dichiarazioni, mostrato);
    Motore::esegui(db, QStringLiteral("COMMIT"), mostrato);
    // From here on the schema cannot be edited by any statement.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return schemi;
}

// The tables the windows read that the archive holds as views instead. A view is a query the
// archive's author wrote, run at every read: it can recurse without end, multiply rows, nest
// thousands of views deep or make huge values, so it is never run, and only its name is looked at.
QSet<QString> vistePerTabelle(sqlite3 *db, const QString &mostrato)
{
    QSet<QString> lette;
    for (const auto &t : Tabelle::Archivio)
        lette.insert(QString::fromLatin1(t.nome).toLower());
    QSet<QString> viste;
    Istruzione st(db, "SELECT name FROM main.sqlite_master WHERE type = 'view'");
    if (!st.preparata())
        throw ErroreArchivio(Motore::nonLeggibile(mostrato, sqlite3_extended_errcode(db)));
    int passo;
    while ((passo = sqlite3_step(st)) == SQLITE_ROW) {
        const QString nome = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toLower();
        if (lette.contains(nome))
            viste.insert(nome);
    }
    if (passo != SQLITE_DONE)
        throw ErroreArchivio(Motore::nonLeggibile(mostrato, sqlite3_extended_errcode(db)));
    return viste;
}

} // namespace Dichiarazioni
