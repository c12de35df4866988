/*
 * Turns genus rows, already sorted by division, class, family and genus, into a flat list of tree
 * nodes plus a per-row map of the nodes each row added. A row adds a node at the first level whose
 * code differs from the last one seen at that level, and at every level below it in the same row.
 * All column lookups run before the loop, so a missing column fails before any row is read; every
 * fault throws through difetto.
 */
#include "albero_sistematico.h"

#include "errore_archivio.h"
#include "numeri.h"
#include "rimedi.h"

namespace {

// A fault of the table's rows or columns, with what the archive's author can do about it.
[[noreturn]] void difetto(const QString &cosa)
{
    // Every message gets the same remedy text appended after a space.
    throw ErroreArchivio(cosa + QLatin1Char(' ') + QString::fromUtf8(Rimedi::CorreggereConAccess));
}

// Position of the first column whose name matches case-insensitively; when none does, control
// falls through to difetto, which never returns.
int colonna(const Recordset &r, const char *nome)
{
    for (int i = 0; i < r.numeroColonne(); ++i)
        if (r.colonne().at(i).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
    difetto(QStringLiteral("Nella tabella «Tesmi_Generi» manca la colonna «%1».").arg(QLatin1String(nome)));
}

} // namespace

AlberoSistematico costruisciAlbero(const Recordset &generi)
{
    const int cId = colonna(generi, "IDSAGenere");
    const int cNome[4] = {colonna(generi, "Divisione"), colonna(generi, "Classe"), colonna(generi, "Famiglia"),
                          colonna(generi, "Genere")};
    const int cCodice[4] = {colonna(generi, "CodAlbDivisione"), colonna(generi, "CodAlbClasse"),
                            colonna(generi, "CodAlbFamiglia"), colonna(generi, "CodAlbGenere")};
    static const char *const NomiCodice[4] = {"CodAlbDivisione", "CodAlbClasse", "CodAlbFamiglia", "CodAlbGenere"};
    static const char *const NomiNome[4] = {"Divisione", "Classe", "Famiglia", "Genere"};

    AlberoSistematico albero;
    // One zeroed entry per row, so IndiceNodo answers 0 for skipped rows and levels too.
    albero.indiceNodo.assign(size_t(generi.RecordCount()), {0, 0, 0, 0});
    double ultimoCodice[3] = {0, 0, 0};
    qint16 ultimoCodiceGenere = 0;
    int ultimoNodo[4] = {0, 0, 0, 0};
    bool nuovoRamo = false;

    // r is 1-based for the messages and NodoAlbero::riga; i indexes the recordset.
    for (int r = 1; r <= generi.RecordCount(); ++r) {
        const int i = r - 1;
        const QVariant id = generi.valore(i, cId);
        if (id.isValid() && valoreNumerico(id) != 0) {
            auto genereDellaRiga = [&]() {
                const QVariant g = generi.valore(i, cNome[3]);
                return g.isValid() ? QStringLiteral("«%1»").arg(g.toString()) : QStringLiteral("senza nome");
            };
            for (int l = 0; l < 4; ++l) {
                const QVariant codice = generi.valore(i, cCodice[l]);
                if (!codice.isValid())
                    difetto(QStringLiteral("Nella tabella «Tesmi_Generi» la riga %1 (genere %2) non ha il "
                                           "codice «%3».")
                                .arg(r)
                                .arg(genereDellaRiga(), QLatin1String(NomiCodice[l])));
                const double valore = valoreNumerico(codice);
                // The genus's last code is kept in ultimoCodiceGenere, which the range check below
                // fills; ultimoCodice holds only the first three levels.
                const bool diverso = l < 3 ? valore != ultimoCodice[l] : valore != double(ultimoCodiceGenere);
                // Example, codes (1,1,1,1), (1,1,1,2), (1,2,1,1): the first row adds nodes 1 to 4;
                // the second adds only genus 5 under family 3; the third adds class 6 under
                // division 1, then family 7 and genus 8, although its family code repeats.
                if (!(nuovoRamo || diverso))
                    continue;
                const QVariant nome = generi.valore(i, cNome[l]);
                if (!nome.isValid())
                    difetto(QStringLiteral("Nella tabella «Tesmi_Generi» la riga %1 (genere %2) non ha il "
                                           "nome «%3».")
                                .arg(r)
                                .arg(genereDellaRiga(), QLatin1String(NomiNome[l])));
                // A first row with division code 0 and class code 5 lands here: the division
                // matches the starting 0 and is skipped, leaving the class without a parent.
                if (l > 0 && ultimoNodo[l - 1] == 0)
                    difetto(QStringLiteral("Nella tabella «Tesmi_Generi» la riga %1 (genere %2) aggiunge "
                                           "«%3» all'albero prima che esista un livello superiore: controllare "
                                           "il codice «%4».")
                                .arg(r)
                                .arg(genereDellaRiga(), nome.toString(), QLatin1String(NomiCodice[l - 1])));
                if (l < 3) {
                    ultimoCodice[l] = valore;
                } else if (!interoCorto(valore, ultimoCodiceGenere)) {
                    difetto(QStringLiteral("Nella tabella «Tesmi_Generi» la riga %1 (genere %2) ha il codice "
                                           "«CodAlbGenere» «%3», fuori dall'intervallo da -32.768 a 32.767.")
                                .arg(r)
                                .arg(genereDellaRiga(), codice.toString()));
                }
                const int indice = int(albero.nodi.size()) + 1;
                albero.nodi.push_back({indice, l > 0 ? ultimoNodo[l - 1] : 0, l + 1, testo(nome), r});
                ultimoNodo[l] = indice;
                albero.indiceNodo[size_t(i)][size_t(l)] = indice;
                nuovoRamo = true;
            }
        }
        // Reset for every row, skipped ones included, so a new branch cascades only within its own
        // row.
        nuovoRamo = false;
    }
    return albero;
}
