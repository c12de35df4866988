/*
 * Writes the SQLite archive used by the search tests and returns the base folder, or an empty
 * string if the archive could not be written. The script is schemaArchivio followed by insert
 * statements for genera, species, photographs and glossary terms. conGlossario false removes the
 * glossary table's CREATE statement and its rows. conTesti false turns every descriptive text into
 * NULL through the helper t, leaving names, synonyms and photographers in place.
 */
#pragma once

// The small written base folder of the search's tests: a few species with the words the queries
// look for (one with a synonym, one whose synonym's valid species is missing, one with nothing but
// its name), photographs with captions and photographers, a plate with a description, a glossary.

#include "supporto/archivio_prova.h"

#include <QDir>

// The archive is written as ArchivioTesmi.mdb directly inside base. mkpath first creates base and
// any missing parents.
inline QString scriviCartellaRicerca(const QString &base, bool conGlossario = true, bool conTesti = true)
{
    // Quotes a text as an SQL literal by doubling its single quotes, so "l'abete" becomes
    // 'l''abete'. With conTesti false it returns NULL whatever the text.
    const auto t = [conTesti](const char *s) {
        return conTesti ? QStringLiteral("'%1'").arg(QString::fromUtf8(s).replace(QLatin1Char('\''), QStringLiteral("''")))
                        : QStringLiteral("NULL");
    };
    QString script = schemaArchivio();
    // The replacement matches only this exact statement text; if the schema spells it otherwise,
    // the table stays.
    if (!conGlossario)
        script.replace(QStringLiteral("CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT, Foto TEXT);"), QString());
    // Potentilla and Rosa both carry the same Rosaceae family description (%1), the text behind
    // the tavola query "petali rose". The other descriptions are NULL.
    script += QStringLiteral(
        "INSERT INTO Tesmi_Generi (IDSAGenere, Divisione, Classe, Famiglia, Genere, CodAlbDivisione, CodAlbClasse,"
        " CodAlbFamiglia, CodAlbGenere, DescrizioneDivisione, DescrizioneClasse, DescrizioneFamiglia, DescrizioneGenere) VALUES"
        " (2, 'Spermatophyta', 'Magnoliopsida', 'Rosaceae', 'Potentilla', '1', '1', '1', '1', NULL, NULL, %1, NULL),"
        " (3, 'Spermatophyta', 'Magnoliopsida', 'Rosaceae', 'Rosa', '1', '1', '1', '2', NULL, NULL, %1, NULL),"
        " (4, 'Spermatophyta', 'Pinopsida', 'Pinaceae', 'Abies', '1', '2', '2', '3', NULL, NULL, NULL, NULL),"
        " (5, 'Spermatophyta', 'Magnoliopsida', 'Asteraceae', 'Bellis', '1', '1', '3', '4', NULL, NULL, NULL, NULL);")
                  .arg(t("Famiglia delle rose: fiori regolari a cinque petali."));
    // Abies pectinata is a synonym of Abies alba. Vecchia specie is a synonym of "Nessuna valida",
    // which has no row, and its genus has no row in Tesmi_Generi. Rosa canina has nothing but its
    // name. The five arguments fill %1 to %5 in order.
    script += QStringLiteral(
        "INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Genere, Specie, Autore, Significato, Sin, GenereValido,"
        " SpecieValida, Com, DescrizioneSpecie, IDSpecie) VALUES"
        " ('Potentilla erecta', 'erecta Potentilla', 'Potentilla', 'erecta', 'L.', %1, '', '', '', '', %2, 1),"
        " ('Bellis perennis', 'perennis Bellis', 'Bellis', 'perennis', 'L.', NULL, '', '', '', '', %3, 2),"
        " ('Abies alba', 'alba Abies', 'Abies', 'alba', 'Mill.', %4, '', '', '', '', %5, 3),"
        " ('Abies pectinata', 'pectinata Abies', 'Abies', 'pectinata', NULL, NULL, 'SIN', 'Abies', 'alba', '', NULL, 4),"
        " ('Rosa canina', 'canina Rosa', 'Rosa', 'canina', NULL, NULL, '', '', '', '', NULL, 5),"
        " ('Vecchia specie', 'specie Vecchia', 'Vecchia', 'specie', NULL, NULL, 'SIN', 'Nessuna', 'valida', '', NULL, 6);")
                  .arg(t("Potentilla: «piccola potente»."),
                       t("Erba perenne con foglie opposte e fiori gialli a quattro petali; fusti ghiandolari."),
                       t("La margherita dei prati, detta così perché fiorisce quasi tutto l'anno, ha capolini bianchi."),
                       t("Abies: l'abete."), t("L'abete bianco è un grande albero dei monti e dell'isola."));
    // The second Bellis photograph has a photographer and a caption, but the first has neither.
    // Potentilla's caption holds "lanceolate", which the caption query finds.
    script += QStringLiteral(
        "INSERT INTO Tesmi_Foto (ListaGeneri, ListaSpecie, Ord, NomeFoto, Genere, AutoreFoto, DescrizioneFoto) VALUES"
        " ('Potentilla erecta', '', 0, 'p0.jpg', 'Potentilla', 'Mario Rossi', %1),"
        " ('Bellis perennis', '', 0, 'b0.jpg', 'Bellis', NULL, NULL),"
        " ('Bellis perennis', '', 1, 'b1.jpg', 'Bellis', 'Anna Verdi', %2);")
                  .arg(t("Foglie lanceolate al sole."), t("Capolino visto da vicino."));
    // Glossary rows are added only when the CREATE statement was kept.
    if (conGlossario)
        script += QStringLiteral("INSERT INTO Tesmi_Glossario VALUES ('Lanceolata', %1, ''), ('Stipola', %2, '');")
                      .arg(t("Foglia a forma di lancia, più lunga che larga."), t("Appendice alla base del picciolo."));
    QDir().mkpath(base);
    return scriviArchivioSQLite(base + QStringLiteral("/ArchivioTesmi.mdb"), script) ? base : QString();
}
