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
#include <functional>
#include <memory>
#include <optional>

class Avanzamento;
class Lettura;
namespace FileArchivio { struct Controllato; }


// One archive opened read-only and held as an in-memory SQLite database, shared by every data
// view of the run. The file may be an Access file (Jet 3 or Jet 4), read by the helper process
// tesmi-mdb2sqlite, or a SQLite file; the format is told by the file's first bytes.
class Archivio
{
public:
    // percorso is the path text as the windows form it (backslashes allowed). Cached by resolved
    // path, size and modification time. Throws ErroreArchivio with an Italian message naming the file.
    // A read of the same file still running (a preparation) is waited for, never repeated, and its
    // error is thrown here; on the interface thread the wait is the one impostaAttesa() set, and
    // throws LetturaAnnullata when the user gives it up.
    static std::shared_ptr<Archivio> apri(const QString &percorso);

    // Starts reading the archive at `percorso` on a thread of its own, then runs the queries the
    // sections send as they open (Query::SenzaValore), which builds their indexes and keeps their
    // rows for them: the section opened later finds everything ready, or waits for this same read.
    // Nothing when the file is read or being read already, or when the path names no file (the
    // opening says so). An error is kept for the opening that asks, which reports it as if it had
    // read the file itself. A preparation of another file still running is given up: one base
    // folder at a time. Returns at once.
    static void prepara(const QString &percorso);
    // The read of `percorso`'s file, as it is now, still running; nullptr when none runs.
    static std::shared_ptr<Lettura> inCorso(const QString &percorso);
    // Gives up every preparation and waits for their threads (the program's end, the tests).
    static void annullaPreparazioni();
    // How an opening on the interface thread waits for a read still running: the function returns
    // when it ends, the event loop running meanwhile, false when the user gave the read up. Without
    // one, the opening blocks until the end (the tools, the archive's tests).
    using FunzioneAttesa = std::function<bool(Lettura &)>;
    static void impostaAttesa(FunzioneAttesa attesa);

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

    // Forgets the archives read so far (tests that rewrite a file within the same second), and
    // gives up the preparations running.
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
    // The file read into memory and made ready for the queries.
    static std::shared_ptr<Archivio> costruisci(const FileArchivio::Controllato &file, Avanzamento *avanzamento);
    // The read behind `lettura`, on the calling thread, to its end.
    static void leggi(Lettura &lettura, const FileArchivio::Controllato &file);
    // The sections' start-up queries run once, their rows kept for the windows.
    void eseguiAvvio(Avanzamento &avanzamento) const;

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
