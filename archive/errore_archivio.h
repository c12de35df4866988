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

// A read of the archive the user gave up (the reader ended on request): not an error of the
// archive, so no message goes with it; the window that waited for the read goes back to the menu.
class LetturaAnnullata : public std::exception
{
public:
    const char *what() const noexcept override { return "lettura dell'archivio annullata"; }
};
