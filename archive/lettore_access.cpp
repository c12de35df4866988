#include "lettore_access.h"

#include "avanzamento.h"
#include "connessione.h"
#include "motore.h"
#include "errore_archivio.h"
#include "limiti_lettore.h"
#include "rimedi.h"
#include "tabelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace LettoreAccess {

namespace {

QMutex mutex;
QString impostato;
int tempoImpostato = 0;
qint64 memoriaImpostata = 0;
int lettoriImpostati = 0;

// An 18 MB archive reads in a quarter of a second: fifteen seconds and half a second per megabyte
// leave a wide margin, yet a damaged file that sends the reader into a loop does not hold the
// caller long; the ceiling is the reader's own (limiti_lettore.h).
constexpr int TempoBase = 15000;
constexpr int TempoPerMB = 500;
constexpr int TempoMassimo = LimitiLettore::TempoMassimo;
// A gigabyte and sixteen times the file for the reader's copy and libmdb, never more than the
// machine's memory nor than the reader's ceiling.
constexpr qint64 MemoriaBase = qint64(1) << 30;
constexpr qint64 MemoriaPerByte = 16;
constexpr qint64 MemoriaMassima = LimitiLettore::MemoriaMassima;
// How often a read that may be given up looks whether it was: short enough that Annulla ends the
// reader at once to the eye.
constexpr int PassoAttesa = 40;

// The table named by the last complete progress line of `coda`, if any.
void leggiAvanzamento(const QByteArray &coda, Avanzamento &avanzamento)
{
    const qsizetype marca = coda.lastIndexOf(MarcaAvanzamento);
    if (marca < 0)
        return;
    const qsizetype fine = coda.indexOf('\n', marca);
    if (fine < 0)
        return;
    avanzamento.setTabella(QString::fromUtf8(coda.mid(marca + 1, fine - marca - 1)));
}

// Standard error without the progress lines: what is left ends with the reason of a failure.
QString senzaAvanzamento(const QByteArray &coda)
{
    QStringList righe;
    for (const QByteArray &r : coda.split('\n'))
        if (!r.startsWith(MarcaAvanzamento))
            righe << QString::fromUtf8(r);
    return righe.join(QLatin1Char('\n')).trimmed();
}

qint64 memoriaDellaMacchina()
{
    const long pagine = sysconf(_SC_PHYS_PAGES), pagina = sysconf(_SC_PAGESIZE);
    return pagine > 0 && pagina > 0 ? qint64(pagine) * pagina : MemoriaMassima;
}

QString trovaEseguibile()
{
    if (!impostato.isEmpty())
        return impostato;
    const QString nome = QStringLiteral("tesmi-mdb2sqlite");
    QString cartella;
    if (QCoreApplication::instance())
        cartella = QCoreApplication::applicationDirPath();
    else
        cartella = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    const QString accanto = QDir(cartella).filePath(nome);
    if (QFileInfo(accanto).isExecutable())
        return accanto;
    const QString installato =
        QDir::cleanPath(QDir(cartella).filePath(QStringLiteral(TESMI_LETTORE_INSTALLATO "/") + nome));
    if (QFileInfo(installato).isExecutable())
        return installato;
    return accanto;
}

} // namespace

Limiti limiti(qint64 dimensione)
{
    QMutexLocker l(&mutex);
    const qint64 soffitto = std::min(MemoriaMassima, memoriaDellaMacchina());
    const qint64 memoria = memoriaImpostata > 0 ? memoriaImpostata
                                                : MemoriaBase + MemoriaPerByte * std::max<qint64>(dimensione, 0);
    const qint64 mb = std::max<qint64>(dimensione, 0) >> 20;
    const int tempo = tempoImpostato > 0 ? tempoImpostato
                                         : int(std::min<qint64>(TempoBase + mb * TempoPerMB, TempoMassimo));
    return {std::min(memoria, soffitto), std::min(tempo, TempoMassimo)};
}

void imposta(const QString &eseguibile, int millisecondi, qint64 byteMemoria)
{
    QMutexLocker l(&mutex);
    impostato = eseguibile;
    tempoImpostato = millisecondi;
    memoriaImpostata = byteMemoria;
}

QString eseguibile()
{
    QMutexLocker l(&mutex);
    return trovaEseguibile();
}

namespace {

// A reader stopped at its time limit: its message stands for every part, a reread would take as long.
struct TempoScaduto : ErroreArchivio
{
    using ErroreArchivio::ErroreArchivio;
};

// One reader process, converting `tabelle` (its part `numero` of `di`), to its end. Ended early,
// with LetturaAnnullata, when the read is given up or `ferma` is set (another part failed).
ImmagineLetta leggiParte(const QString &programma, const QString &file, const QString &mostrato, qint64 dimensione,
                         const QStringList &tabelle, int numero, int di, Avanzamento *avanzamento,
                         const std::atomic<bool> *ferma)
{
    // Plain names rather than a structured binding: the child's modifier captures them, which clang 14
    // does not allow for a binding.
    const Limiti limite = limiti(dimensione);
    const qint64 memoria = limite.memoria;
    const int tempo = limite.millisecondi;
    // The image goes to a file in memory, the reader's standard output; closed on every way out.
    struct Uscita
    {
        int fd = ImmagineLetta::nuovoFile();
        ~Uscita()
        {
            if (fd >= 0)
                close(fd);
        }
    } uscita;
    const int fdUscita = uscita.fd;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProgram(programma);
    // The reader's SQLite copy is bounded within the reader too, so running out gives its own
    // message rather than a kill.
    QStringList argomenti{QStringLiteral("--memoria"), QString::number(memoria)};
    if (!tabelle.isEmpty())
        argomenti << QStringLiteral("--tabelle") << tabelle.join(QLatin1Char(','));
    if (avanzamento)
        argomenti << QStringLiteral("--avanzamento");
    if (di > 1)
        argomenti << QStringLiteral("--parte") << QStringLiteral("%1/%2").arg(numero + 1).arg(di);
    p.setArguments(argomenti << QStringLiteral("--") << file << QStringLiteral("-"));
#ifdef TESMI_SANITIZZATO
    // A sanitized reader reserves terabytes of address space for its shadow memory, and both the
    // address-space and the data limit kill it at start: the sanitizer's allocator bounds each
    // allocation instead (the reader's heap limit bounds the whole copy), and leak checking, which
    // needs a new process, stays off for a confined reader.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    QStringLiteral("detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=%1")
                        .arg(std::max<qint64>(memoria >> 20, 1)));
    p.setProcessEnvironment(ambiente);
#endif
    p.setChildProcessModifier([memoria, tempo, fdUscita]() {
        // Runs in the child before exec, after QProcess set up its channels: only async-signal-safe
        // calls here. The copy of the descriptor survives exec, the original does not.
        if (dup2(fdUscita, STDOUT_FILENO) < 0)
            _exit(127);
        struct rlimit r;
        // A reader that wrote without end would fill memory through the file: its image can be
        // no larger than the memory it may take.
        r.rlim_cur = r.rlim_max = rlim_t(memoria);
        setrlimit(RLIMIT_FSIZE, &r);
#ifndef TESMI_SANITIZZATO
        r.rlim_cur = r.rlim_max = rlim_t(memoria);
        setrlimit(RLIMIT_AS, &r);
#else
        (void)memoria;
#endif
        r.rlim_cur = r.rlim_max = rlim_t(tempo / 1000 + 2);
        setrlimit(RLIMIT_CPU, &r);
        r.rlim_cur = r.rlim_max = 0;   // a crash must not leave a core file behind
        setrlimit(RLIMIT_CORE, &r);
    });
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(10000))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il lettore degli archivi Access "
                                            "«%2» non si avvia (%3). %4")
                                 .arg(mostrato, programma,
                                      p.error() == QProcess::FailedToStart ? QStringLiteral("il file non si può eseguire")
                                                                           : QStringLiteral("il sistema non lo ha avviato"),
                                      QString::fromUtf8(Rimedi::Reinstallare)));
    p.closeWriteChannel();
    // Standard error is taken as it comes and only its tail kept; the image lands in its file.
    QByteArray coda;
    const auto tieniCoda = [&] {
        coda += p.readAllStandardError();
        if (coda.size() > CodaErrori)
            coda.remove(0, coda.size() - CodaErrori);
        if (avanzamento)
            leggiAvanzamento(coda, *avanzamento);
    };
    p.setReadChannel(QProcess::StandardError);
    QElapsedTimer orologio;
    orologio.start();
    while (p.state() != QProcess::NotRunning) {
        const qint64 resto = tempo - orologio.elapsed();
        if (resto <= 0) {
            p.kill();
            p.waitForFinished(5000);
            throw TempoScaduto(QStringLiteral("La lettura dell'archivio Access «%1» ha superato il tempo massimo di %2 "
                                              "secondi ed è stata interrotta: il file è forse danneggiato. %3")
                                   .arg(mostrato, QString::number(tempo / 1000), QString::fromUtf8(Rimedi::RipararAccess)));
        }
        if ((avanzamento && avanzamento->annullata()) || (ferma && ferma->load())) {
            p.kill();
            p.waitForFinished(5000);
            throw LetturaAnnullata();
        }
        p.waitForReadyRead(int(avanzamento || ferma ? std::min<qint64>(resto, PassoAttesa) : resto));
        tieniCoda();
    }
    tieniCoda();
    const QString messaggio = senzaAvanzamento(coda);
    if (p.exitStatus() != QProcess::NormalExit) {
        throw ErroreArchivio(QStringLiteral("La lettura dell'archivio Access «%1» si è interrotta: il lettore degli "
                                            "archivi Access è terminato in modo anomalo (file danneggiato o memoria "
                                            "esaurita). %2 %3")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::LiberareMemoria),
                                      QString::fromUtf8(Rimedi::RipararAccess)));
    }
    if (p.exitCode() != 0) {
        // The helper's last line is its own Italian message, the remedy included, after its name.
        // Any other text (the system's loader, a library) is English: never shown.
        QString ultima = messaggio.section(QLatin1Char('\n'), -1).trimmed();
        const QString nome = QStringLiteral("tesmi-mdb2sqlite: ");
        if (ultima.startsWith(nome) && ultima.size() > nome.size())
            ultima = ultima.mid(nome.size());
        else
            ultima = QStringLiteral("il lettore degli archivi Access si è fermato senza dirne il motivo (codice %1). %2 %3")
                         .arg(QString::number(p.exitCode()), QString::fromUtf8(Rimedi::LiberareMemoria),
                              QString::fromUtf8(Rimedi::RipararAccess));
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: %2").arg(mostrato, ultima));
    }
    ImmagineLetta dati(std::exchange(uscita.fd, -1));
    if (!dati.iniziaCon("SQLite format 3\0", 16))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il lettore degli archivi Access "
                                            "non ha restituito una copia leggibile. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::Reinstallare)));
    return dati;
}

} // namespace

qint64 unisci(std::vector<ImmagineLetta> &parti, unsigned char *immagine, qint64 usati, qint64 capienza,
              const QString &mostrato)
{
    const auto errore = [&](sqlite3 *db) {
        return ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il lettore degli archivi Access non ha "
                                             "restituito dati validi (%2). %3")
                                  .arg(mostrato, Motore::motivoDi(db), QString::fromUtf8(Rimedi::RipararAccess)));
    };
    Connessione db;
    if (db.apri(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) != SQLITE_OK)
        throw std::bad_alloc();
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The caller's buffer is the database: SQLite writes the joined pages straight into it, within
    // its room, and neither moves nor frees it. No copy of the whole is ever made.
    if (sqlite3_deserialize(db, "main", immagine, usati, capienza, 0) != SQLITE_OK)
        throw errore(db);
    for (size_t k = 1; k < parti.size(); ++k) {
        // Attached outside the transaction, which SQLite requires.
        Motore::esegui(db, QStringLiteral("ATTACH ':memory:' AS parte"), mostrato);
        ImmagineLetta &parte = parti[k];
        // Read-only: SQLite never writes into the map, which refuses writes.
        unsigned char *pagine = parte.mappa();
        if (!pagine)
            throw std::bad_alloc();
        if (sqlite3_deserialize(db, "parte", pagine, parte.size(), parte.size(),
                                SQLITE_DESERIALIZE_READONLY)
            != SQLITE_OK)
            throw errore(db);
        Motore::esegui(db, QStringLiteral("BEGIN"), mostrato);
        std::vector<std::pair<QByteArray, QByteArray>> tabelle;
        {
            Istruzione elenco(db, "SELECT name, sql FROM parte.sqlite_schema WHERE type = 'table' ORDER BY rowid");
            if (!elenco.preparata())
                throw errore(db);
            while (sqlite3_step(elenco) == SQLITE_ROW)
                tabelle.emplace_back(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(elenco, 0))),
                                     QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(elenco, 1))));
        }
        for (const auto &[nome, crea] : tabelle) {
            const char *resto = nullptr;
            const Istruzione definizione(db, crea.constData(), int(crea.size()), &resto);
            if (!crea.startsWith("CREATE TABLE ") || !definizione.preparata() || !resto || *resto != '\0'
                || sqlite3_step(definizione) != SQLITE_DONE)
                throw errore(db);
            const QString tabella = Motore::virgolette(QString::fromUtf8(nome));
            Motore::esegui(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM parte.%1").arg(tabella), mostrato);
        }
        Motore::esegui(db, QStringLiteral("COMMIT"), mostrato);
        Motore::esegui(db, QStringLiteral("DETACH parte"), mostrato);
        parte.libera();
    }
    sqlite3_int64 dimensione = 0;
    if (sqlite3_serialize(db, "main", &dimensione, SQLITE_SERIALIZE_NOCOPY) != immagine)
        throw errore(db);
    return dimensione;
}

void impostaLettori(int lettori)
{
    QMutexLocker l(&mutex);
    lettoriImpostati = lettori;
}

int lettori()
{
    QMutexLocker l(&mutex);
    return lettoriImpostati > 0 ? lettoriImpostati : std::clamp(QThread::idealThreadCount(), 1, LettoriMassimi);
}

std::vector<ImmagineLetta> leggiParti(const QString &file, const QString &mostrato, qint64 dimensione,
                                      const QStringList &tabelle, int quanti, Avanzamento *avanzamento)
{
    const QString programma = eseguibile();
    if (!QFileInfo(programma).isExecutable())
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un file Access, ma manca il lettore degli archivi Access "
                                            "(«tesmi-mdb2sqlite», atteso nella cartella «%2»). %3")
                                 .arg(mostrato, QFileInfo(programma).path(), QString::fromUtf8(Rimedi::Reinstallare)));
    const auto unoSolo = [&] {
        std::vector<ImmagineLetta> r;
        r.push_back(leggiParte(programma, file, mostrato, dimensione, tabelle, 0, 1, avanzamento, nullptr));
        return r;
    };
    if (quanti <= 1)
        return unoSolo();

    // The parts side by side, the first on this thread. A part that fails stops the others; its
    // message is given as the serial reader gives it (the first table in the archive's order that
    // fails names it), so a damaged file is read once more, by one reader: every message stays
    // the one a single reader gives. A reader stopped at its time limit is the exception: the
    // others would reach it too, and a second run would take as long.
    std::atomic<bool> ferma{false};
    std::vector<ImmagineLetta> parti(static_cast<size_t>(quanti));
    std::vector<std::exception_ptr> errori(static_cast<size_t>(quanti));
    bool tempoScaduto = false;
    QMutex mutexTempo;
    auto parte = [&](int k) {
        try {
            parti[size_t(k)] = leggiParte(programma, file, mostrato, dimensione, tabelle, k, quanti, avanzamento, &ferma);
        } catch (const TempoScaduto &) {
            QMutexLocker l(&mutexTempo);
            tempoScaduto = true;
            errori[size_t(k)] = std::current_exception();
            ferma = true;
        } catch (...) {
            errori[size_t(k)] = std::current_exception();
            ferma = true;
        }
    };
    std::vector<QThread *> fili;
    for (int k = 1; k < quanti; ++k) {
        fili.push_back(QThread::create(parte, k));
        fili.back()->start();
    }
    parte(0);
    for (QThread *t : fili) {
        t->wait();
        delete t;
    }
    if (avanzamento && avanzamento->annullata())
        throw LetturaAnnullata();
    if (tempoScaduto)
        for (const std::exception_ptr &e : errori)
            if (e)
                try {
                    std::rethrow_exception(e);
                } catch (const TempoScaduto &) {
                    throw;
                } catch (...) {
                }
    for (const std::exception_ptr &e : errori)
        if (e) {
            parti.clear();
            return unoSolo();
        }
    return parti;
}

QByteArray leggiTabelle(const QString &file, const QString &mostrato, qint64 dimensione, const QStringList &tabelle,
                        int quanti, Avanzamento *avanzamento)
{
    std::vector<ImmagineLetta> parti = leggiParti(file, mostrato, dimensione, tabelle, quanti, avanzamento);
    if (parti.size() == 1) {
        QByteArray intera(parti[0].size(), Qt::Uninitialized);
        if (!parti[0].copiaIn(reinterpret_cast<unsigned char *>(intera.data())))
            throw std::bad_alloc();
        return intera;
    }
    qint64 totale = 0;
    for (const ImmagineLetta &p : parti)
        totale += p.size();
    // A joined table takes about the pages it took in its part: half again covers any slack.
    QByteArray immagine(totale + totale / 2 + (qint64(1) << 20), Qt::Uninitialized);
    const qint64 primo = parti[0].size();
    if (!parti[0].copiaIn(reinterpret_cast<unsigned char *>(immagine.data())))
        throw std::bad_alloc();
    parti[0].libera();
    immagine.truncate(unisci(parti, reinterpret_cast<unsigned char *>(immagine.data()), primo, immagine.size(), mostrato));
    return immagine;
}

std::vector<ImmagineLetta> leggi(const QString &file, const QString &mostrato, qint64 dimensione, Avanzamento *avanzamento)
{
    QStringList tabelle;
    // The windows' tables only: the reader converts no more than the program reads.
    for (const Tabelle::Tabella &t : Tabelle::Archivio)
        tabelle << QString::fromLatin1(t.nome);
    return leggiParti(file, mostrato, dimensione, tabelle, lettori(), avanzamento);
}

} // namespace LettoreAccess
