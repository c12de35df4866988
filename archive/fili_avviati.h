#pragma once

// The work ahead of the interface (an archive's preparation, the glossary's terms after it): each
// piece queued on one thread kept for the program's life, and followed until it ends. Not locked:
// its owner guards it with the lock its work takes, and waits for the work it hands over with
// cedi() outside that lock, since that work ends by taking it.

#include <QString>

#include <functional>
#include <future>
#include <vector>

class QThreadPool;

class FiliAvviati
{
public:
    // Queues `lavoro` on the thread every preparation runs on (named `nome` while it runs, as
    // debuggers and profilers show it), after forgetting the work that ended. Work queued earlier,
    // by this owner or another, runs first: a piece must never wait for one queued after it.
    void avvia(const QString &nome, std::function<void()> lavoro);
    // Every piece queued and not yet waited for, handed over: the caller waits with attendi().
    FiliAvviati cedi();
    // Waits for every piece held to end.
    void attendi();

private:
    std::vector<std::shared_future<void>> m_lavori;
};

// A new pool of one thread that never expires and is never destroyed: one thread for a kind of
// work keeps that work's memory in one glibc arena, and a pool never destroyed never outlives the
// objects its work waits on at exit.
QThreadPool &filoPermanente();

// Whether the calling thread is the application's, the one the windows live on: a wait there runs
// the event loop rather than blocking it.
bool threadInterfaccia();
