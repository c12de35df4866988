#include "messaggi.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace {
Messaggi::FunzioneMsgBox msgBoxSostituita;
Messaggi::FunzioneFine fineSostituita;
} // namespace

void MsgBox(const QString &testo, const QString &titolo)
{
    if (msgBoxSostituita) {
        msgBoxSostituita(testo, titolo);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, titolo, testo, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void FineProgramma()
{
    if (fineSostituita) {
        fineSostituita();
        return;
    }
    // At once: no destructor, no close event, nothing written. The archive is only ever read.
    std::fflush(nullptr);
    std::_Exit(0);
}

namespace Messaggi {
void sostituisci(FunzioneMsgBox msgBox, FunzioneFine fine)
{
    msgBoxSostituita = std::move(msgBox);
    fineSostituita = std::move(fine);
}

void ripristina()
{
    msgBoxSostituita = nullptr;
    fineSostituita = nullptr;
}
} // namespace Messaggi
