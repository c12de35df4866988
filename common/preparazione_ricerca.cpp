#include "preparazione_ricerca.h"

#include "controls/attesa_archivio.h"
#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/file_archivio.h"
#include "archive/fili_avviati.h"
#include "archive/lettura.h"
#include "archive/percorsi.h"
#include "search/indice_ricerca.h"
#include "search/termini_glossario.h"

#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>

#include <atomic>
#include <future>
#include <vector>

namespace PreparazioneRicerca {

namespace {

// How often the build looks at the archive's read it waits for, in milliseconds: a build given
// up meanwhile ends soon after.
constexpr unsigned long Passo = 10;

// One build, for one archive's state. Its end is told through the archive's own kind of read
// (Lettura), so whoever waits on the interface thread waits as for the archive: the event loop
// running, the busy pointer, Annulla. The results are written before the end is told and read
// only after it. The search index is built later, by the first search that asks, under its own
// lock.
struct Costruzione
{
    Costruzione(const QString &c, const QString &p, const QString &k)
        : cartella(c), percorso(p), chiave(k), fineTermini(std::make_shared<Lettura>(k, true)), lettura(Archivio::inCorso(p)) {}

    bool annullata() const { return fineTermini->annullata(); }
    void annulla() { fineTermini->annulla(); }

    const QString cartella;
    const QString percorso;
    const QString chiave;
    const std::shared_ptr<Lettura> fineTermini;
    // The archive's read running when the build was asked for, taken by the build when it starts:
    // the build runs after it on the same thread, and must see it given up rather than read the
    // file again when the user's Annulla ended it.
    std::shared_ptr<Lettura> lettura;
    QMutex mutexIndice;   // held while the search index is built, and over `ricerca` and `errore`
    // The archive's preparation ended with an error or was given up: the openings read the file
    // themselves, as they did before any preparation, and report its error in their own place.
    bool rinviata = false;
    // The archive the build read: forgotten by the archive's cache (the tests rewrite a file
    // within the same second), it makes the build stale.
    std::weak_ptr<Archivio> archivio;
    std::shared_ptr<TerminiGlossario> glossario;
    std::shared_ptr<Ricerca::Indice> ricerca;
    std::exception_ptr errore;   // the search index's own failure, for the search window
};

QMutex mutex;
std::shared_ptr<Costruzione> attuale;
FiliAvviati fili;
std::atomic<int> contate{0};
std::atomic<int> indiciContati{0};

// The thread every search index is built on, kept for the program's life (never destroyed, so
// it never outlives the objects it waits on at exit). An index is tens of MB of small blocks, and
// glibc keeps what a thread frees in that thread's own arena: built on whichever thread asked, a
// new index took fresh memory beside the blocks the last one left in another thread's arena
// (+56 MB of peak over nine builds on the largest folder).
QThreadPool &filoIndice()
{
    static QThreadPool &filo = filoPermanente();
    return filo;
}

void costruisci(Costruzione &c)
{
    std::shared_ptr<Archivio> archivio;
    try {
        // The preparation's own read, waited for without taking its result away: an error stays
        // for the section that reports it.
        if (const std::shared_ptr<Lettura> lettura = c.lettura ? std::move(c.lettura) : Archivio::inCorso(c.percorso)) {
            while (!lettura->finita() && !c.annullata())
                QThread::msleep(Passo);
            if (!c.annullata())
                archivio = lettura->risultato();
        } else if (!c.annullata()) {
            archivio = Archivio::apri(c.percorso);
        }
    } catch (const LetturaAnnullata &) {
        // The read given up (another folder prepared, the user's Annulla): so is the build, and
        // whoever waits for it is told so rather than reading the file again.
        c.annulla();
    } catch (...) {
        c.rinviata = true;
    }
    c.archivio = archivio;
    if (archivio && !c.annullata()) {
        std::vector<TerminiGlossario::Termine> termini;
        try {
            termini = TerminiGlossario::leggi(*archivio);
        } catch (const ErroreArchivio &) {
            // No glossary table, or one that cannot be read: no terms, and nothing else changes.
        }
        c.glossario = std::make_shared<TerminiGlossario>(std::move(termini));
    }
    c.fineTermini->concludi(nullptr, nullptr);
}

// The build for the folder's archive as it is now, started when none runs or ran for it; nullptr
// when the path names no file (the opening says so).
std::shared_ptr<Costruzione> costruzione(const QString &cartellaBase)
{
    const QString percorso = Percorsi::archivio(cartellaBase);
    QString chiave;
    try {
        chiave = FileArchivio::controlla(percorso).chiave;
    } catch (const ErroreArchivio &) {
        return nullptr;
    }
    QMutexLocker l(&mutex);
    const bool dimenticata = attuale && attuale->fineTermini->finita() && !attuale->rinviata && attuale->archivio.expired();
    if (attuale && attuale->chiave == chiave && attuale->cartella == cartellaBase && !attuale->annullata() && !dimenticata)
        return attuale;
    if (attuale)
        attuale->annulla();
    attuale = std::make_shared<Costruzione>(cartellaBase, percorso, chiave);
    ++contate;
    fili.avvia(QStringLiteral("preparazione ricerca"), [c = attuale] { costruisci(*c); });
    return attuale;
}

// Waits for one end of the build: false when the user gave the wait up.
bool attendi(Lettura &fine)
{
    if (threadInterfaccia())
        return AttesaArchivio::attendi(fine);
    fine.attendi();
    return !fine.annullata();
}

} // namespace

void avvia(const QString &cartellaBase)
{
    costruzione(cartellaBase);
}

std::shared_ptr<TerminiGlossario> termini(const QString &cartellaBase)
{
    const std::shared_ptr<Costruzione> c = costruzione(cartellaBase);
    if (!c)
        return TerminiGlossario::perCartella(cartellaBase);
    if (!attendi(*c->fineTermini) || c->annullata())
        return std::make_shared<TerminiGlossario>(std::vector<TerminiGlossario::Termine>{});
    if (c->rinviata)
        return TerminiGlossario::perCartella(cartellaBase);
    return c->glossario;
}

std::shared_ptr<Ricerca::Indice> indice(const QString &cartellaBase)
{
    const std::shared_ptr<Costruzione> c = costruzione(cartellaBase);
    if (!c)
        return Ricerca::Indice::costruisci(cartellaBase);   // the missing file's message
    if (!attendi(*c->fineTermini) || c->annullata())
        throw LetturaAnnullata();
    if (c->rinviata)
        return Ricerca::Indice::costruisci(cartellaBase);
    // Built by the first search that asks, on its thread: an index held from the menu on would
    // cost every visit its memory (tens of MB on the largest folder) whether it searches or not.
    // A search asking meanwhile waits for this same build.
    QMutexLocker l(&c->mutexIndice);
    if (!c->ricerca && !c->errore) {
        ++indiciContati;
        std::exception_ptr annullata;
        std::promise<void> fatta;
        filoIndice().start([&] {
            // Freed memory handed back to the system before and after a build: glibc keeps freed
            // pieces in its pools, and a build frees tens of MB (the last index, the rows it read)
            // in pieces that would stay resident beside the new index (about 10 MB of the road's
            // peak on the largest folder).
            malloc_trim(0);
            try {
                c->ricerca = Ricerca::Indice::costruisci(c->cartella, [&c] { return c->annullata(); });
            } catch (const LetturaAnnullata &) {
                annullata = std::current_exception();
            } catch (...) {
                c->errore = std::current_exception();
            }
            malloc_trim(0);
            fatta.set_value();
        });
        fatta.get_future().wait();
        if (annullata)
            std::rethrow_exception(annullata);
    }
    if (c->errore)
        std::rethrow_exception(c->errore);
    return c->ricerca;
}

void annulla()
{
    FiliAvviati daAttendere;
    {
        QMutexLocker l(&mutex);
        if (attuale)
            attuale->annulla();
        daAttendere = fili.cedi();
    }
    daAttendere.attendi();
}

int costruzioni()
{
    return contate.load();
}

int indici()
{
    return indiciContati.load();
}

} // namespace PreparazioneRicerca
