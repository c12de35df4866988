// The archives read and the reads running: each file is read once, by whoever asks first (a
// preparation started while the menu shows, or an opening), and whoever asks meanwhile waits for
// that same read; its archive is kept by path, size and modification time, its error kept for the
// opening that takes it. The archive itself, built from the file's image, is archivio.cpp's.

#include "archivio.h"

#include "errore_archivio.h"
#include "file_archivio.h"
#include "fili_avviati.h"
#include "lettura.h"
#include "query.h"

#include <QHash>
#include <QMutex>

#include <vector>

#include <malloc.h>
#include <sqlite3.h>


namespace {

// The archives read, by key (path, size, modification time), and the reads running or ended with
// an error no opening has taken yet. mutexCache guards both and the preparations' threads; it is
// never held while a file is read.
QMutex mutexCache;
QHash<QString, std::shared_ptr<Archivio>> cache;
QHash<QString, std::shared_ptr<Lettura>> letture;
FiliAvviati fili;
Archivio::FunzioneAttesa attesa;
// The size from which a block is mapped from the system on its own, and unmapped when freed.
constexpr int SogliaBlocchiGrandi = 1 << 20;

// The resolved path a key begins with.
QString fileDellaChiave(const QString &chiave)
{
    return chiave.left(chiave.lastIndexOf(QLatin1Char('|'), chiave.lastIndexOf(QLatin1Char('|')) - 1));
}

// A preparation still running when the program ends is given up and waited for, whoever forgot
// to: its work uses this file's caches, destroyed right after. Declared last, so destroyed first.
struct Chiusura
{
    ~Chiusura() { Archivio::annullaPreparazioni(); }
} chiusura;

} // namespace

void Archivio::impostaAttesa(FunzioneAttesa f)
{
    QMutexLocker l(&mutexCache);
    attesa = std::move(f);
}

void Archivio::annullaPreparazioni()
{
    FiliAvviati daAttendere;
    {
        QMutexLocker l(&mutexCache);
        for (const std::shared_ptr<Lettura> &lettura : std::as_const(letture))
            if (lettura->preparazione())
                lettura->annulla();
        daAttendere = fili.cedi();
    }
    daAttendere.attendi();
}

void Archivio::dimenticaCache()
{
    annullaPreparazioni();
    QMutexLocker l(&mutexCache);
    cache.clear();
    letture.clear();
}

std::shared_ptr<Lettura> Archivio::inCorso(const QString &percorso)
{
    try {
        const FileArchivio::Controllato file = FileArchivio::controlla(percorso);
        QMutexLocker l(&mutexCache);
        const std::shared_ptr<Lettura> lettura = letture.value(file.chiave);
        return lettura && !lettura->finita() ? lettura : nullptr;
    } catch (const ErroreArchivio &) {
        return nullptr;
    }
}

void Archivio::prepara(const QString &percorso)
{
    FileArchivio::Controllato file;
    try {
        file = FileArchivio::controlla(percorso);
    } catch (const ErroreArchivio &) {
        return;   // told at the opening, by the same check
    }
    QMutexLocker l(&mutexCache);
    // One base folder at a time: another file's preparation is given up, and an error kept for
    // the opening of a folder left behind goes.
    for (auto it = letture.begin(); it != letture.end();) {
        if (it.key() != file.chiave && it.value()->preparazione()) {
            it.value()->annulla();
            if (it.value()->finita()) {
                it = letture.erase(it);
                continue;
            }
        }
        ++it;
    }
    // A read of this file being given up is not waited for: a new one starts.
    if (cache.contains(file.chiave) || (letture.contains(file.chiave) && !letture.value(file.chiave)->annullata()))
        return;
    auto lettura = std::make_shared<Lettura>(file.chiave, true);
    letture.insert(file.chiave, lettura);
    fili.avvia(QStringLiteral("preparazione archivio"), [lettura, file] { leggi(*lettura, file); });
}

std::shared_ptr<Archivio> Archivio::apri(const QString &percorso)
{
    const FileArchivio::Controllato file = FileArchivio::controlla(percorso);

    std::shared_ptr<Lettura> lettura;
    bool propria = false;
    FunzioneAttesa comeAttendere;
    {
        QMutexLocker l(&mutexCache);
        if (auto it = cache.constFind(file.chiave); it != cache.constEnd())
            return *it;
        lettura = letture.value(file.chiave);
        if (!lettura || lettura->annullata()) {
            lettura = std::make_shared<Lettura>(file.chiave, false);
            letture.insert(file.chiave, lettura);
            propria = true;
        }
        comeAttendere = attesa;
    }
    if (propria) {
        leggi(*lettura, file);
    } else if (!lettura->finita() && comeAttendere && threadInterfaccia()) {
        if (!comeAttendere(*lettura)) {
            lettura->annulla();
            lettura->attendi();
        }
    } else {
        lettura->attendi();
    }
    try {
        return lettura->risultato();
    } catch (...) {
        // Reported once, here: the next opening reads the file again, as it always has.
        QMutexLocker l(&mutexCache);
        if (letture.value(file.chiave) == lettura)
            letture.remove(file.chiave);
        throw;
    }
}

void Archivio::leggi(Lettura &lettura, const FileArchivio::Controllato &file)
{
    Avanzamento &avanzamento = lettura.avanzamento();
    std::shared_ptr<Archivio> a;
    std::exception_ptr errore;
    static const bool sogliaFissa = [] {
        // A read's passing buffers (the readers' parts, their output, the image's copies) are
        // megabytes each, freed on other threads than the next read's. Left to itself, glibc raises
        // its threshold for blocks taken straight from the system after the first such free, and
        // the next reads' buffers then stay in the arenas of threads that no longer read: every
        // read of an archive would add its size to the program's memory. Fixed, a block of a
        // megabyte or more goes back to the system when freed (a few page faults per picture).
        mallopt(M_MMAP_THRESHOLD, SogliaBlocchiGrandi);
        return true;
    }();
    (void)sogliaFissa;
    try {
        a = costruisci(file, &avanzamento);
        if (lettura.preparazione())
            a->eseguiAvvio(avanzamento);
        avanzamento.verifica();
        // The reading is over: the archive outlives this read and its progress.
        sqlite3_progress_handler(a->m_db, 0, nullptr, nullptr);
    } catch (...) {
        // A read given up may end with SQLite's interruption or the reader's kill: told as given up.
        errore = avanzamento.annullata() ? std::make_exception_ptr(LetturaAnnullata()) : std::current_exception();
        a.reset();
    }
    {
        QMutexLocker l(&mutexCache);
        const bool attuale = letture.value(file.chiave).get() == &lettura;
        if (a) {
            // The copy of an older state of the same file goes: nothing opens it again.
            const QString nome = fileDellaChiave(file.chiave);
            for (auto it = cache.begin(); it != cache.end();)
                it = fileDellaChiave(it.key()) == nome ? cache.erase(it) : std::next(it);
            cache.insert(file.chiave, a);
        }
        // An error stays for the opening that takes it; a read given up is forgotten at once.
        if (attuale && (a || avanzamento.annullata()))
            letture.remove(file.chiave);
    }
    lettura.concludi(std::move(a), errore);
}

void Archivio::eseguiAvvio(Avanzamento &avanzamento) const
{
    // The rows stay held until every query ran: an archive lets go of the rows no view holds when
    // it is asked something new, and these are kept for the sections to come.
    std::vector<Recordset> tenute;
    for (const QuerySenzaValore &q : Query::SenzaValore) {
        avanzamento.verifica();
        avanzamento.setTabella(QString::fromLatin1(q.struttura.tabella));
        try {
            tenute.push_back(esegui(Interrogazione::di(q)));
        } catch (const ErroreArchivio &) {
            // The section that sends this query reports it, with the same message, when it opens.
        }
    }
}
