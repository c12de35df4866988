#include "fili_avviati.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <memory>

namespace {

// The one thread the preparations run on, kept for the program's life (never destroyed, so it
// never outlives the objects its work waits on at exit). glibc gives every thread an arena of its
// own, and an archive's rows (tens of MB of small blocks) come from the arena of the thread that
// reads them. With a new thread for every piece of work, a read of the archive and the glossary's
// terms after it swapped arenas from one read to the next, and each read took most of its pages
// afresh from the system (tens of microseconds each on a virtual machine): one thread keeps the
// reads in one arena.
QThreadPool &filo()
{
    static QThreadPool &p = filoPermanente();
    return p;
}

} // namespace

void FiliAvviati::avvia(const QString &nome, std::function<void()> lavoro)
{
    std::erase_if(m_lavori, [](const std::shared_future<void> &f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    auto fine = std::make_shared<std::promise<void>>();
    m_lavori.push_back(fine->get_future().share());
    filo().start([nome, lavoro = std::move(lavoro), fine] {
        // Told ended however the work leaves: whoever waits for it must not wait forever.
        struct Fine
        {
            std::promise<void> &p;
            ~Fine() { p.set_value(); }
        } f{*fine};
        QThread::currentThread()->setObjectName(nome);
        lavoro();
    });
}

FiliAvviati FiliAvviati::cedi()
{
    FiliAvviati ceduti;
    ceduti.m_lavori.swap(m_lavori);
    return ceduti;
}

void FiliAvviati::attendi()
{
    for (const std::shared_future<void> &f : m_lavori)
        f.wait();
    m_lavori.clear();
}

QThreadPool &filoPermanente()
{
    auto *pool = new QThreadPool;   // never destroyed, on purpose
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    return *pool;
}

bool threadInterfaccia()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
