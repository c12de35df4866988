#pragma once

#include "query.h"
#include "recordset.h"

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class Archivio;

// The data view of the archive (the old data control): the archive it reads, a record source and,
// after Refresh(), a recordset holding every row. Controls bound to it learn of each refresh
// through the signal aggiornato().
class DatiAdo : public QObject
{
    Q_OBJECT
public:
    explicit DatiAdo(QObject *parent = nullptr);

    // "Provider = Microsoft.Jet.OLEDB.4.0;Data Source = " + archive path + ";Persist Security Info=False"
    static QString stringaConnessione(const QString &percorsoArchivio);

    // The archive read, as the windows form its path (backslashes allowed); its connection string
    // is the control's documented property, made from it.
    void setArchivio(const QString &percorsoArchivio);
    QString ConnectionString() const { return m_connessione; }

    // One of the program's queries, with its value bound as a parameter where it has one, or a
    // text of the caller's own.
    void setRecordSource(const QuerySenzaValore &query);
    void setRecordSource(const QueryConValore &query, const QString &valore);
    void setRecordSource(const QString &sql);
    QString RecordSource() const;    // the text as shown; a bound value appears as '...'

    // Runs the record source on the archive. Throws ErroreArchivio.
    void Refresh();

    Recordset &recordset() { return m_recordset; }
    const Recordset &recordset() const { return m_recordset; }

signals:
    void aggiornato();

private:
    QString m_percorso;
    QString m_connessione;
    Interrogazione m_ricerca;
    Recordset m_recordset;
    QString m_ricercaLetta;   // the archive, query and value m_recordset was read for
};
