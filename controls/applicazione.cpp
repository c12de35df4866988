#include "applicazione.h"

#include "finestra.h"
#include "traduzioni.h"

#include <QByteArray>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// What Qt says while the application object is being built, held back until it is known whether
// a display was reached: then it is passed on as it would have been; if not, only the Italian
// sentence is written.
struct Rinviato
{
    QtMsgType tipo;
    QByteArray categoria;
    QString testo;
};
QList<Rinviato> rinviati;
QtMessageHandler precedente = nullptr;

void sorvegliaAvvio(QtMsgType tipo, const QMessageLogContext &contesto, const QString &testo)
{
    if (tipo == QtFatalMsg) {
        std::fputs("tesmi: nessuna finestra si può aprire perché non c'è uno schermo grafico raggiungibile. "
                   "Avviare il programma da una sessione grafica (con DISPLAY o WAYLAND_DISPLAY impostata).\n",
                   stderr);
        std::fflush(nullptr);
        std::_Exit(Applicazione::SenzaSchermo);
    }
    rinviati.append({tipo, QByteArray(contesto.category ? contesto.category : ""), testo});
}

int &inizioSorveglianza(int &argc)
{
    rinviati.clear();
    precedente = qInstallMessageHandler(sorvegliaAvvio);
    return argc;
}

void fineSorveglianza()
{
    qInstallMessageHandler(precedente);
    const auto messaggi = std::exchange(rinviati, {});
    for (const Rinviato &m : messaggi) {
        const QMessageLogContext contesto(nullptr, 0, nullptr, m.categoria.constData());
        if (precedente)
            precedente(m.tipo, contesto, m.testo);
        else
            qt_message_output(m.tipo, contesto, m.testo);
    }
}

} // namespace

Applicazione::Applicazione(int &argc, char **argv)
    : QApplication(inizioSorveglianza(argc), argv)
{
    fineSorveglianza();
    Traduzioni::caricaQt();
}

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (...) {
        FinestraBase::mostraEccezione();
        return false;
    }
}
