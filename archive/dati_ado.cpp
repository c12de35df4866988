#include "dati_ado.h"

#include "archivio.h"
#include "errore_archivio.h"

namespace {
const QString PrimaDelPercorso = QStringLiteral("Provider = Microsoft.Jet.OLEDB.4.0;Data Source = ");
const QString DopoIlPercorso = QStringLiteral(";Persist Security Info=False");
}

DatiAdo::DatiAdo(QObject *parent) : QObject(parent) {}

QString DatiAdo::stringaConnessione(const QString &percorsoArchivio)
{
    return PrimaDelPercorso + percorsoArchivio + DopoIlPercorso;
}

void DatiAdo::setRecordSource(const QString &sql)
{
    m_sql = sql;
    m_valore.reset();
}

void DatiAdo::setRecordSource(const QueryConValore &query, const QString &valore)
{
    m_sql = query.testo();
    m_valore = valore;
}

QString DatiAdo::RecordSource() const
{
    if (!m_valore)
        return m_sql;
    QString testo = m_sql;
    const qsizetype i = testo.indexOf(QLatin1Char('?'));
    return testo.replace(i, 1, QLatin1Char('\'') + *m_valore + QLatin1Char('\''));
}

void DatiAdo::Refresh()
{
    try {
        if (!ConnectionString.startsWith(PrimaDelPercorso) || !ConnectionString.endsWith(DopoIlPercorso)
            || ConnectionString.size() == PrimaDelPercorso.size() + DopoIlPercorso.size())
            throw ErroreArchivio(QStringLiteral("Il collegamento all'archivio non indica il file da leggere."));
        if (m_sql.isEmpty())
            throw ErroreArchivio(QStringLiteral("Nessuna ricerca da eseguire sull'archivio."));
        const QString percorso = ConnectionString.mid(PrimaDelPercorso.size(),
                                                      ConnectionString.size() - PrimaDelPercorso.size() - DopoIlPercorso.size());
        // The rows of another query go before the new ones are read: the largest grids hold tens
        // of thousands of rows, and holding both at once would be the program's peak of memory.
        // The same query asked again keeps them, for the archive to hand them back.
        const QString ricerca = ConnectionString + QChar(0x1f) + m_sql + (m_valore ? QChar(0x1e) + *m_valore : QString());
        if (ricerca != m_ricercaLetta)
            m_recordset = Recordset();
        m_ricercaLetta.clear();
        const std::shared_ptr<Archivio> archivio = Archivio::apri(percorso);
        m_recordset = archivio->esegui(m_sql, m_valore);
        m_ricercaLetta = ricerca;
    } catch (const ErroreArchivio &) {
        // Bound controls must not go on showing the rows of the previous query.
        m_recordset = Recordset();
        emit aggiornato();
        throw;
    }
    emit aggiornato();
}
