#pragma once

// The threads a piece of work ahead of the interface runs on (an archive's preparation, the
// glossary's terms after it): each started on a thread of its own, kept until it ends, then joined
// and freed by the next start. Not locked: its owner guards it with the lock its work takes, and
// joins the threads it hands over with cedi() outside that lock, since they end by taking it.

#include <QString>

#include <functional>
#include <vector>

class QThread;

class FiliAvviati
{
public:
    // Starts `lavoro` on a thread named `nome` (as debuggers and profilers show it), after joining
    // the threads that ended.
    void avvia(const QString &nome, std::function<void()> lavoro);
    // Every thread started and not yet joined, handed over: the caller joins them with attendi().
    FiliAvviati cedi();
    // Joins every thread held, each after its work ends, and frees it.
    void attendi();

private:
    std::vector<QThread *> m_fili;
};

// Whether the calling thread is the application's, the one the windows live on: a wait there runs
// the event loop rather than blocking it.
bool threadInterfaccia();
