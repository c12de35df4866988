#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>
#include <optional>

// The demo's content as read from the files under dati/: the classification tree, the species
// with their synonyms and photographs, the glossary and the morphology pages. Pictures are drawn
// from the `aspetto` and `figura` objects, which the drawing code reads with defaults.

struct Nodo
{
    QString nome;
    QString padre;        // the node one level up ("" for a division)
    QString descrizione;
    QString tipo;         // "Genere specie" whose drawing illustrates the node's plate
};

struct FotoSpecie
{
    QString vista;                        // what the illustration shows: pianta, fiore, foglia, ...
    std::optional<QString> didascalia;    // Null: the species description is shown instead
    std::optional<QString> autore;        // Null author allowed
    bool verticale = false;               // portrait
};

struct Sinonimo
{
    QString genere;
    QString specie;
    QString autore;
    QString significato;
};

struct Specie
{
    QString genere;
    QString specie;
    std::optional<QString> autore;
    std::optional<QString> significato;
    QString com;                          // one of the classes, or ""
    std::optional<QString> descrizione;
    QJsonObject aspetto;
    QVector<FotoSpecie> foto;
    QVector<Sinonimo> sinonimi;
    QString file;                         // content file it came from, for messages

    QString chiave() const { return genere + u' ' + specie; }
};

struct Termine
{
    QString nome;
    QString definizione;
    QJsonObject figura;                   // empty: no picture
    QString file;
};

struct Pagina
{
    QString chiave;
    QString titolo;
    QString testo;
    QJsonObject figura;
};

struct Contenuto
{
    QVector<Nodo> divisioni, classi, famiglie, generi;
    QVector<Specie> specie;               // valid species only; synonyms hang below them
    QVector<Termine> glossario;
    QVector<Pagina> morfologia;

    // Reads every file under `cartella` (a resource path such as ":/dati"). Throws
    // std::runtime_error with an Italian message naming the file and the entry at fault.
    static Contenuto carica(const QString &cartella);

    const Nodo *genere(const QString &nome) const;
    const Nodo *famiglia(const QString &nome) const;
    const Nodo *classe(const QString &nome) const;
    const Specie *trovaSpecie(const QString &chiave) const;
};

// The classes the card knows, in order from the most to the least dangerous, then "".
extern const QStringList ClassiCommestibilita;
