#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The rows of the six tables, ready to be written. std::nullopt is written as Null, which the
// archive keeps apart from the empty text ("" in Com means "no class", Null in Autore one blank).
using Testo = std::optional<QString>;

struct PianoArchivio
{
    struct Genere
    {
        int id = 0;
        QString divisione, classe, famiglia, genere;
        QString codDivisione, codClasse, codFamiglia, codGenere;
        int idDivisione = 0, idClasse = 0, idFamiglia = 0;
        QString fotoDivisione, fotoClasse, fotoFamiglia, fotoGenere;
        Testo descDivisione, descClasse, descFamiglia, descGenere;
    };
    struct Specie
    {
        QString listaGeneri, listaSpecie, divisione, classe, famiglia, genere, specie;
        Testo autore, significato, sin, genereValido, specieValida;
        QString com;
        Testo descrizione, atlante, zubra, mivol;
        int id = 0;
        Testo idValido;
    };
    struct Foto
    {
        QString divisione, classe, listaGeneri, famiglia, genere, nomeFoto, listaSpecie;
        int ord = 0;
        Testo autore, didascalia;
    };
    struct Voce
    {
        QString nome, descrizione, nomeFoto;
    };

    QVector<Genere> generi;
    QVector<Specie> specie;     // Tesmi_Specie and SASpecie hold the same entries
    QVector<Foto> foto;         // Tesmi_Foto and SAFotoTesmi hold the same photographs
    QVector<Voce> glossario;
};

// Writes a new SQLite file at `percorso` (replacing it) with the six tables, their columns in the
// order and with the types an Access archive of the atlas has. Returns an Italian message on
// failure, otherwise the empty text.
QString scriviArchivio(const QString &percorso, const PianoArchivio &piano);
