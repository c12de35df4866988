#pragma once

// Small archives written by the tests themselves, in the SQLite format the demo uses.

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <sqlite3.h>

// Writes a SQLite file at `percorso` from a script of statements; fails the test on a bad script.
inline bool scriviArchivioSQLite(const QString &percorso, const QString &script)
{
    QFile::remove(percorso);
    sqlite3 *db = nullptr;
    if (sqlite3_open(percorso.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, ("BEGIN;" + script + ";COMMIT;").toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK)
        qWarning("script: %s", msg);
    sqlite3_free(msg);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

// The six tables with their columns in the archive's order (Tesmi_Foto: ListaGeneri third,
// NomeFoto sixth), empty.
inline QString schemaArchivio()
{
    return QStringLiteral(
        "CREATE TABLE Tesmi_Generi (IDSAGenere INTEGER, Divisione TEXT, Classe TEXT, Famiglia TEXT, Genere TEXT,"
        " CodAlbDivisione TEXT, CodAlbClasse TEXT, CodAlbFamiglia TEXT, CodAlbGenere TEXT,"
        " IDDivisione INTEGER, IDClasse INTEGER, IDFamiglia INTEGER,"
        " NomeFotoDivisione TEXT, NomeFotoClasse TEXT, NomeFotoFamiglia TEXT, NomeFotoGenere TEXT,"
        " DescrizioneDivisione TEXT, DescrizioneClasse TEXT, DescrizioneFamiglia TEXT, DescrizioneGenere TEXT);"
        "CREATE TABLE Tesmi_Specie (ListaGeneri TEXT, ListaSpecie TEXT, Divisione TEXT, Classe TEXT, Famiglia TEXT,"
        " Genere TEXT, Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT, GenereValido TEXT, SpecieValida TEXT,"
        " Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER);"
        "CREATE TABLE Tesmi_Foto (Divisione TEXT, Classe TEXT, ListaGeneri TEXT, ListaSpecie TEXT, Ord INTEGER,"
        " NomeFoto TEXT, Famiglia TEXT, Genere TEXT, AutoreFoto TEXT, DescrizioneFoto TEXT);"
        "CREATE TABLE SASpecie (ListaGeneri TEXT, Genere TEXT, Specie TEXT, Autore TEXT, Significato TEXT, Sin TEXT,"
        " Com TEXT, DescrizioneSpecie TEXT, Atlante TEXT, Zubra TEXT, Mivol TEXT, IDSpecie INTEGER, IdValido TEXT);"
        "CREATE TABLE SAFotoTesmi (NomeFoto TEXT, AutoreFoto TEXT, DescrizioneFoto TEXT);"
        "CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT, Foto TEXT);");
}
