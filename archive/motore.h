#pragma once

// What every part of the archive asks of SQLite on the in-memory copy: its reasons told in
// Italian, a statement run with the file named in the message, a table's columns, a quoted name.

#include <QList>
#include <QString>

struct sqlite3;

namespace Motore {

// SQLite's own reasons are English: the user reads the one of its result code in Italian.
QString motivo(int codice);
// The reason of the connection's last error.
QString motivoDi(sqlite3 *db);
// What the user can do about the code's failure, a whole sentence.
QString rimedio(int codice);
// "L'archivio «mostrato» non si può leggere: reason. Remedy"
QString nonLeggibile(const QString &mostrato, int codice);

// Runs statements without rows; throws ErroreArchivio with nonLeggibile's message.
void esegui(sqlite3 *db, const QString &sql, const QString &mostrato);

// A name between double quotes, its own quotes doubled: any text an archive holds is only a name.
QString virgolette(const QString &nome);

// While it lives, the connection's copies of the archive's tables may hold at most `byte` in memory,
// and no single value more than that: a copy of what the file holds needs about the file's size,
// but a generated column can make values of any size from nothing. Past the bound the statement
// running ends with SQLITE_INTERRUPT, which motivo() tells as values larger than the file.
class TettoCopia
{
public:
    TettoCopia(sqlite3 *db, qint64 byte);
    ~TettoCopia();
    TettoCopia(const TettoCopia &) = delete;
    TettoCopia &operator=(const TettoCopia &) = delete;

    struct Stato
    {
        sqlite3 *db;
        qint64 byte;
        qint64 prima;   // SQLite's memory when the bound was set
    };

private:
    Stato m_stato;
    int m_lunghezza;
};

struct Colonna
{
    QString nome;
    QString tipo;
    bool generata = false;
};
// A table's columns in schema ("main", "temp"), a virtual table's hidden ones left out; empty when
// the table is not there.
QList<Colonna> colonneDi(sqlite3 *db, const QString &schema, const QString &tabella);

} // namespace Motore
