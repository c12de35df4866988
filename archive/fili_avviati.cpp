#include "fili_avviati.h"

#include <QCoreApplication>
#include <QThread>

void FiliAvviati::avvia(const QString &nome, std::function<void()> lavoro)
{
    for (auto it = m_fili.begin(); it != m_fili.end();) {
        if ((*it)->isFinished()) {
            (*it)->wait();
            delete *it;
            it = m_fili.erase(it);
        } else {
            ++it;
        }
    }
    QThread *t = QThread::create(std::move(lavoro));
    t->setObjectName(nome);
    m_fili.push_back(t);
    t->start();
}

FiliAvviati FiliAvviati::cedi()
{
    FiliAvviati ceduti;
    ceduti.m_fili.swap(m_fili);
    return ceduti;
}

void FiliAvviati::attendi()
{
    for (QThread *t : m_fili) {
        t->wait();
        delete t;
    }
    m_fili.clear();
}

bool threadInterfaccia()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
