#include "applicazione.h"

#include "finestra.h"

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    try {
        return QApplication::notify(destinatario, evento);
    } catch (...) {
        FinestraBase::mostraEccezione();
        return false;
    }
}
