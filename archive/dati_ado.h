#pragma once

#include "query.h"
#include "recordset.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Archivio;

// The data view of the archive (the old data control): a connection string, a record source and,
// after Refresh(), a recordset holding every row. Controls bound to it learn of each refresh
// through the signal aggiornato().
class DatiAdo : public QObject
{
    Q_OBJECT
public:
    explicit DatiAdo(QObject *parent = nullptr);

    // "Provider = Microsoft.Jet.OLEDB.4.0;Data Source = " + archive path + ";Persist Security Info=False"
    static QString stringaConnessione(const QString &percorsoArchivio);

    QString ConnectionString;

    // A complete query text, or a query with one value bound as a parameter.
    void setRecordSource(const QString &sql);
    void setRecordSource(const QueryConValore &query, const QString &valore);
    QString RecordSource() const;    // the text as shown; a bound value appears as '...'

    // Runs the record source on the archive named by the connection string. Throws ErroreArchivio.
    void Refresh();

    Recordset &recordset() { return m_recordset; }
    const Recordset &recordset() const { return m_recordset; }

signals:
    void aggiornato();

private:
    QString m_sql;
    std::optional<QString> m_valore;
    Recordset m_recordset;
    QString m_ricercaLetta;   // the connection, query and value m_recordset was read for
};
