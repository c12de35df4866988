#pragma once

#include <QString>
#include <stdexcept>

// The one error the archive layer raises. Its message is Italian and names the file, the table
// or the column, because it is shown to the user as it stands.
class ErroreArchivio : public std::runtime_error
{
public:
    explicit ErroreArchivio(const QString &messaggio)
        : std::runtime_error(messaggio.toStdString()), m_messaggio(messaggio) {}

    const QString &messaggio() const { return m_messaggio; }

private:
    QString m_messaggio;
};
