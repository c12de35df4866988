#pragma once

#include "connessione.h"
#include "indici.h"
#include "query.h"
#include "recordset.h"
#include "righe_condivise.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>


// One archive opened read-only and held as an in-memory SQLite database, shared by every data
// view of the run. The file may be an Access file (Jet 3 or Jet 4), read by the helper process
// tesmi-mdb2sqlite, or a SQLite file; the format is told by the file's first bytes.
class Archivio
{
public:
    // percorso is the path text as the windows form it (backslashes allowed). Cached by resolved
    // path, size and modification time. Throws ErroreArchivio with an Italian message naming the file.
    static std::shared_ptr<Archivio> apri(const QString &percorso);

    // Runs one query; its value, when given, is bound to the single parameter "?". Its structure,
    // when known, names the indexes it needs built and the table its messages name. Throws
    // ErroreArchivio naming the table or column when the query cannot run.
    Recordset esegui(const Interrogazione &ricerca) const;
    // The same for a text: one of the program's queries is known by its text.
    Recordset esegui(const QString &sql, const std::optional<QString> &valore = std::nullopt) const
    {
        return esegui(Interrogazione::di(sql, valore));
    }

    QString formato() const { return m_formato; }     // e.g. "Access 2000-2003", "SQLite"
    QString file() const { return m_file; }

    // The reader of Access files, with its limits. By default the helper executable next to the
    // running program (or in the build tree), 15 seconds and half a second per megabyte, 1 GiB plus
    // sixteen times the file size; 0 keeps a default.
    // Tests point it to a stand-in that crashes or hangs.
    static void impostaLettoreAccess(const QString &eseguibile, int millisecondi = 0, qint64 byteMemoria = 0);
    static QString lettoreAccess();

    // Forgets the archives read so far (tests that rewrite a file within the same second).
    static void dimenticaCache();

    // The path text as this machine's path (backslashes as separators, doubled ones as one), for messages.
    static QString percorsoLeggibile(const QString &percorso);

    // The prepared copy itself, for the end-to-end benchmark: it steps the windows' statements on
    // the very copy they ran on (same collation, the indexes built so far) to measure their floor.
    sqlite3 *db() const { return m_db.get(); }

    Archivio(const Archivio &) = delete;
    Archivio &operator=(const Archivio &) = delete;

private:
    Archivio() = default;

    Connessione m_db;
    // Tables copied into the temporary schema, by name in lower case; the others stay in "main".
    QHash<QString, QString> m_schemi;
    // Names the windows read as tables that the archive holds as views, in lower case.
    QSet<QString> m_viste;
    mutable QMutex m_mutex;   // held by every query: the connection, the indexes built, the rows shared
    mutable Indici m_indici;
    mutable RigheCondivise m_condivise;
    QString m_formato;
    QString m_file;
};
