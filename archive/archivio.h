#pragma once

#include "recordset.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <map>
#include <memory>
#include <vector>
#include <optional>

struct sqlite3;

// One archive opened read-only and held as an in-memory SQLite database, shared by every data
// view of the run. The file may be an Access file (Jet 3 or Jet 4), read by the helper process
// tesmi-mdb2sqlite, or a SQLite file; the format is told by the file's first bytes.
class Archivio
{
public:
    // percorso is the path text as the windows form it (backslashes allowed). Cached by resolved
    // path, size and modification time. Throws ErroreArchivio with an Italian message naming the file.
    static std::shared_ptr<Archivio> apri(const QString &percorso);

    // Runs one query; `valore`, when given, is bound to the single parameter "?". Throws
    // ErroreArchivio naming the table or column when the query cannot run.
    Recordset esegui(const QString &sql, const std::optional<QString> &valore = std::nullopt) const;

    QString formato() const { return m_formato; }     // e.g. "Access (Jet 4)", "SQLite"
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
    sqlite3 *db() const { return m_db; }

    ~Archivio();
    Archivio(const Archivio &) = delete;
    Archivio &operator=(const Archivio &) = delete;

private:
    Archivio() = default;
    void confrontaInItaliano();
    void preparaIndici(const QString &tabella, const QString &sql) const;

    sqlite3 *m_db = nullptr;
    // Tables copied into the temporary schema, by name in lower case; the others stay in "main".
    QHash<QString, QString> m_schema;
    // Names the windows read as tables that the archive holds as views, in lower case.
    QSet<QString> m_viste;
    mutable QMutex m_mutex;   // held by every query: the connection, the indexes built, the rows shared
    mutable std::vector<bool> m_costruiti;   // one per index the queries may want
    // The rows of the queries answered so far that some view still holds, by query and value.
    mutable QHash<QString, std::pair<QStringList, std::weak_ptr<const Recordset::Righe>>> m_condivise;
    // Rows no view holds any more, kept until the archive is asked a query it has no rows for: a
    // window closed and opened again asks the same queries and gets them back without reading.
    // Shared with the snapshots' deleters, which may run after the archive is gone.
    struct Lasciate
    {
        QMutex mutex;
        std::map<QString, std::unique_ptr<const Recordset::Righe>> righe;
    };
    std::shared_ptr<Lasciate> m_lasciate = std::make_shared<Lasciate>();
    struct Restituzione;   // the snapshots' deleter that hands rows back to m_lasciate
    QString m_formato;
    QString m_file;
};
