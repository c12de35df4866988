#include "procedure_mfg.h"

#include "controls/casella_elenco.h"
#include "controls/griglia.h"
#include "controls/messaggi.h"

#include <stdexcept>

namespace ProcedureMFG {

qint16 TrovaColonna(const QString &intestazione, Griglia &griglia, qint16 ultimaColonna)
{
    griglia.setRow(0);
    qint16 i = 1;
    bool trovata = false;
    while (i <= ultimaColonna && !trovata) {
        griglia.setCol(i);
        if (griglia.Text() == intestazione) {
            trovata = true;
        } else {
            if (i == 32767)
                throw std::overflow_error("contatore di colonna oltre 32767");
            ++i;
        }
    }
    if (trovata)
        return i;
    // The program cannot go on without the column; the user learns which one before it closes.
    MsgBox(QStringLiteral("Nella griglia «%1» manca la colonna «%2»: il programma verrà chiuso.")
               .arg(griglia.objectName(), intestazione),
           QString::fromUtf8(Messaggi::TitoloErrore));
    FineProgramma();
    return -1;
}

qint16 ContaColonne(Griglia &griglia)
{
    griglia.setRow(0);
    griglia.setCol(1);   // not caught: a grid without column 1 is the caller's failure
    qint16 i = 1;
    for (;;) {
        // Past 32767 the counter overflows, a failure like any other: the last good index is kept.
        if (i == 32767)
            return 32766;
        ++i;
        try {
            griglia.setCol(i);
        } catch (...) {
            return qint16(i - 1);
        }
    }
}

void ElencaFoto(const QString &valoreChiave, const QString &intestazioneChiave, Griglia &griglia, qint16 ultimaColonna,
                qint16 numeroRighe, CasellaElenco &lista)
{
    const qint16 k = TrovaColonna(intestazioneChiave, griglia, ultimaColonna);
    if (k < 0)
        return;
    const qint16 f = TrovaColonna(QStringLiteral("NomeFoto"), griglia, ultimaColonna);
    if (f < 0)
        return;
    lista.Clear();
    for (int r = 1; r <= numeroRighe; ++r) {
        griglia.setCol(k);
        griglia.setRow(r);
        if (griglia.Text() == valoreChiave) {
            griglia.setCol(f);
            lista.AddItem(griglia.Text());
        }
        if (r == 32767)
            throw std::overflow_error("contatore di riga oltre 32767");
    }
}

} // namespace ProcedureMFG
