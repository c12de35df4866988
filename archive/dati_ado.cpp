#include "dati_ado.h"

#include "archivio.h"
#include "errore_archivio.h"

DatiAdo::DatiAdo(QObject *parent) : QObject(parent) {}

QString DatiAdo::stringaConnessione(const QString &percorsoArchivio)
{
    return QStringLiteral("Provider = Microsoft.Jet.OLEDB.4.0;Data Source = ") + percorsoArchivio
        + QStringLiteral(";Persist Security Info=False");
}

void DatiAdo::setArchivio(const QString &percorsoArchivio)
{
    m_percorso = percorsoArchivio;
    m_connessione = stringaConnessione(percorsoArchivio);
}

void DatiAdo::setRecordSource(const QuerySenzaValore &query)
{
    m_ricerca = Interrogazione::di(query);
}

void DatiAdo::setRecordSource(const QueryConValore &query, const QString &valore)
{
    m_ricerca = Interrogazione::di(query, valore);
}

void DatiAdo::setRecordSource(const QString &sql)
{
    m_ricerca = Interrogazione::di(sql);
}

QString DatiAdo::RecordSource() const
{
    if (!m_ricerca.valore)
        return m_ricerca.testo;
    QString testo = m_ricerca.testo;
    const qsizetype i = testo.indexOf(QLatin1Char('?'));
    return testo.replace(i, 1, QLatin1Char('\'') + *m_ricerca.valore + QLatin1Char('\''));
}

void DatiAdo::Refresh()
{
    try {
        if (m_percorso.isEmpty())
            throw ErroreArchivio(QStringLiteral("Il collegamento all'archivio non indica il file da leggere."));
        if (m_ricerca.testo.isEmpty())
            throw ErroreArchivio(QStringLiteral("Nessuna lettura da eseguire sull'archivio."));
        // The rows of another query go before the new ones are read: the largest grids hold tens
        // of thousands of rows, and holding both at once would be the program's peak of memory.
        // The same query asked again keeps them, for the archive to hand them back.
        const QString ricerca = m_percorso + QChar(0x1f) + m_ricerca.testo
            + (m_ricerca.valore ? QChar(0x1e) + *m_ricerca.valore : QString());
        if (ricerca != m_ricercaLetta)
            m_recordset = Recordset();
        m_ricercaLetta.clear();
        const std::shared_ptr<Archivio> archivio = Archivio::apri(m_percorso);
        m_recordset = archivio->esegui(m_ricerca);
        m_ricercaLetta = ricerca;
    } catch (const ErroreArchivio &) {
        // Bound controls must not go on showing the rows of the previous query.
        m_recordset = Recordset();
        emit aggiornato();
        throw;
    }
    emit aggiornato();
}
