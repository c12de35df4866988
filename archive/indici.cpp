#include "indici.h"

#include "errore_archivio.h"
#include "motore.h"

#include <sqlite3.h>

// Indexes for the filter, key and order columns of the queries the windows send: a filtered query
// reads only its rows through an index and sorts no more than those; a key lookup is one index probe;
// the whole-table orders come from an index too. Every text key is compared with the Italian
// collation, which makes building an index the bulk of opening a large archive, so there are no more
// of them than that needs.
const std::vector<Indici::Voce> &Indici::voci()
{
    static const std::vector<Voce> v = {
        {"Tesmi_Generi", "Divisione,Classe,Famiglia,Genere"},
        {"Tesmi_Specie", "ListaGeneri"},
        {"Tesmi_Specie", "ListaSpecie"},
        {"Tesmi_Specie", "Divisione"},
        {"Tesmi_Specie", "Classe"},
        {"Tesmi_Specie", "Famiglia"},
        {"Tesmi_Specie", "Genere"},
        {"Tesmi_Foto", "ListaGeneri,Ord"},
        {"Tesmi_Foto", "NomeFoto"},
        {"Tesmi_Foto", "Divisione"},
        {"Tesmi_Foto", "Classe"},
        {"Tesmi_Foto", "Famiglia"},
        // The genus photograph query orders by ListaGeneri alone; read from this index, a species'
        // photographs still come in their Ord order, the main one first.
        {"Tesmi_Foto", "Genere,ListaGeneri,Ord"},
        {"SASpecie", "ListaGeneri"},
        {"SASpecie", "IdValido"},
        {"SAFotoTesmi", "NomeFoto"},
        {"Tesmi_Glossario", "Nome"},
    };
    return v;
}

Indici::Indici() : m_costruiti(voci().size(), false) {}

void Indici::prepara(sqlite3 *db, const QHash<QString, QString> &schemi, const QString &mostrato,
                     const QString &tabella, const QStringList &primeColonne)
{
    if (tabella.isEmpty())
        return;
    const std::vector<Voce> &v = voci();
    for (size_t n = 0; n < v.size(); ++n) {
        const Voce &i = v[n];
        if (m_costruiti[n] || tabella.compare(QLatin1String(i.tabella), Qt::CaseInsensitive) != 0)
            continue;
        const QStringList volute = QString::fromLatin1(i.colonne).split(QLatin1Char(','));
        if (!primeColonne.contains(volute.first(), Qt::CaseInsensitive))
            continue;
        m_costruiti[n] = true;
        const QString schema = schemi.value(tabella.toLower(), QStringLiteral("main"));
        const QList<Motore::Colonna> colonne = Motore::colonneDi(db, schema, QString::fromLatin1(i.tabella));
        bool tutte = !colonne.isEmpty();
        for (const QString &c : volute) {
            bool trovata = false;
            for (const Motore::Colonna &col : colonne)
                trovata = trovata || col.nome.compare(c, Qt::CaseInsensitive) == 0;
            tutte = tutte && trovata;
        }
        if (!tutte)
            continue;
        Motore::esegui(db, QStringLiteral("PRAGMA query_only = 0"), mostrato);
        const int rc = sqlite3_exec(db,
                                    QStringLiteral("CREATE INDEX %1.indice_%2 ON %3 (%4)")
                                        .arg(schema)
                                        .arg(n + 1)
                                        .arg(Motore::virgolette(QString::fromLatin1(i.tabella)), QString::fromLatin1(i.colonne))
                                        .toUtf8()
                                        .constData(),
                                    nullptr, nullptr, nullptr);
        Motore::esegui(db, QStringLiteral("PRAGMA query_only = 1"), mostrato);
        // The image has no room left for this index (an archive whose indexed columns are most of
        // it): the queries sort their rows without it, with the same result.
        if (rc == SQLITE_FULL)
            continue;
        if (rc != SQLITE_OK)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è danneggiato: la tabella «%2» non si può leggere (%3). %4")
                                     .arg(mostrato, QString::fromLatin1(i.tabella), Motore::motivo(rc), Motore::rimedio(rc)));
    }
}
