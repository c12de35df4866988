#include "procedure_mfg.h"

#include "controls/casella_elenco.h"
#include "controls/griglia.h"
#include "controls/messaggi.h"

namespace ProcedureMFG {

namespace {

// The user knows the archive's tables, not the window's grids: each grid is named by the table it shows.
QString tabellaDi(const Griglia &griglia)
{
    const QString nome = griglia.objectName();
    if (nome.startsWith(QLatin1String("mshListaFoto")))
        return QStringLiteral("Tesmi_Foto");
    if (nome == QLatin1String("mshSASpecie"))
        return QStringLiteral("Tesmi_Specie");
    return nome;
}

} // namespace

int TrovaColonna(const QString &intestazione, Griglia &griglia, int ultimaColonna)
{
    griglia.setRow(0);
    int i = 1;
    bool trovata = false;
    while (i <= ultimaColonna && !trovata) {
        griglia.setCol(i);
        if (griglia.Text() == intestazione)
            trovata = true;
        else
            ++i;
    }
    if (trovata)
        return i;
    // The program cannot go on without the column; the user learns which one before it closes.
    MsgBox(QStringLiteral("Nella tabella «%1» dell'archivio manca la colonna «%2»: il programma verrà chiuso. "
                          "«tesmi-verifica» controlla l'archivio senza modificarlo.")
               .arg(tabellaDi(griglia), intestazione),
           QString::fromUtf8(Messaggi::TitoloErrore));
    FineProgramma();
    return -1;
}

int ContaColonne(Griglia &griglia)
{
    griglia.setRow(0);
    griglia.setCol(1);   // not caught: a grid without column 1 is the caller's failure
    int i = 1;
    for (;;) {
        ++i;
        try {
            griglia.setCol(i);
        } catch (...) {
            // Any failure past the first column is taken as the end of the columns.
            return i - 1;
        }
    }
}

void ElencaFoto(const QString &valoreChiave, const QString &intestazioneChiave, Griglia &griglia, int ultimaColonna,
                int numeroRighe, CasellaElenco &lista)
{
    const int k = TrovaColonna(intestazioneChiave, griglia, ultimaColonna);
    if (k < 0)
        return;
    const int f = TrovaColonna(QStringLiteral("NomeFoto"), griglia, ultimaColonna);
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
    }
}

} // namespace ProcedureMFG
