#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>

// One program's command line, read with QCommandLineParser and answered in Italian: --help and
// --version print on standard output and end with status 0; a usage error says what was wrong on
// standard error and ends with ErroreUso, kept apart from the statuses a program gives its results.
class RigaComando
{
public:
    static constexpr int ErroreUso = 64;   // the conventional "command line usage error"

    // `sintassi` follows the program name in the usage line, e.g. "[cartella]".
    RigaComando(const QString &programma, const QString &descrizione, const QString &sintassi);

    void aggiungiOpzione(const QCommandLineOption &opzione) { m_parser.addOption(opzione); }
    void aggiungiArgomento(const QString &nome, const QString &descrizione, const QString &sintassi = QString())
    {
        m_parser.addPositionalArgument(nome, descrizione, sintassi);
    }

    // Reads argv. An empty result: go on with the values below. Otherwise the status to end with,
    // the help, the version or the error already written. Without a running application object a
    // temporary core one is made for writing those, so a graphical program answers --help with no
    // display at all.
    std::optional<int> esamina(int argc, char **argv, int minimoArgomenti, int massimoArgomenti);

    const QCommandLineParser &parser() const { return m_parser; }
    // A usage error found after reading (options that exclude each other, one missing): says it
    // on standard error as esamina() does, and gives ErroreUso.
    // Writes "programma: messaggio." on standard error, the message from its first word on: the
    // one form of every tool's error line.
    static void scriviErrore(const QString &programma, const QString &messaggio);
    int erroreUso(const QString &cosa) const;
    QStringList argomenti() const { return m_parser.positionalArguments(); }

    QString testoAiuto() const;
    static QString versione();

private:
    std::optional<int> esaminaConApplicazione(const QStringList &argv, int minimo, int massimo);
    QString opzioniSconosciute(const QStringList &argv) const;

    QCommandLineParser m_parser;
    QCommandLineOption m_aiuto;
    QCommandLineOption m_versione;
    QString m_programma;
    QString m_sintassi;
};
