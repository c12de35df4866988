#include "riga_comando.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <cstdio>
#include <memory>

namespace {

// QCommandLineParser writes its headings and errors through the translation system; Qt's own
// Italian catalogue is a separate package the program does not need otherwise, so the few texts
// are given here.
class TestiParser : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *contesto, const char *testo, const char *, int) const override
    {
        if (qstrcmp(contesto, "QCommandLineParser") != 0)
            return QString();
        static const QHash<QByteArray, QString> testi{
            {"Usage: %1", QStringLiteral("Uso: %1")},
            {"Options:", QStringLiteral("Opzioni:")},
            {"Arguments:", QStringLiteral("Argomenti:")},
            {"[options]", QStringLiteral("[opzioni]")},
            {"Unknown option '%1'.", QStringLiteral("opzione sconosciuta «%1»")},
            {"Unknown options: %1.", QStringLiteral("opzioni sconosciute: %1")},
            {"Missing value after '%1'.", QStringLiteral("manca il valore dopo «%1»")},
            {"Unexpected value after '%1'.", QStringLiteral("valore inatteso dopo «%1»")},
        };
        return testi.value(QByteArray(testo));
    }
};

void scrivi(FILE *f, const QString &testo)
{
    std::fputs(testo.toUtf8().constData(), f);
    std::fflush(f);
}

} // namespace

RigaComando::RigaComando(const QString &programma, const QString &descrizione, const QString &sintassi)
    : m_aiuto({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra questo aiuto ed esce."))
    , m_versione({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Mostra la versione ed esce."))
    , m_programma(programma)
    , m_sintassi(sintassi)
{
    m_parser.setApplicationDescription(descrizione);
    m_parser.addOption(m_aiuto);
    m_parser.addOption(m_versione);
}

QString RigaComando::versione()
{
    return QStringLiteral(TESMI_VERSIONE);
}

QString RigaComando::testoAiuto() const
{
    // The usage line names the program as the user calls it, whatever path started it.
    const QString t = m_parser.helpText();
    return QStringLiteral("Uso: %1 [opzioni] %2").arg(m_programma, m_sintassi).trimmed() + t.mid(t.indexOf(QLatin1Char('\n')));
}

std::optional<int> RigaComando::esamina(int argc, char **argv, int minimo, int massimo)
{
    QStringList lista;
    for (int i = 0; i < argc; ++i)
        lista << QString::fromLocal8Bit(argv[i]);
    if (QCoreApplication::instance())
        return esaminaConApplicazione(lista, minimo, massimo);
    // A well-formed command line, the usual case for a tool started by the program, is read with
    // no application object at all; only help, version and errors need one for their texts.
    if (m_parser.parse(lista) && !m_parser.isSet(m_aiuto) && !m_parser.isSet(m_versione)
        && m_parser.positionalArguments().size() >= minimo && m_parser.positionalArguments().size() <= massimo)
        return std::nullopt;
    int n = argc;
    QCoreApplication temporanea(n, argv);
    return esaminaConApplicazione(lista, minimo, massimo);
}

void RigaComando::scriviErrore(const QString &programma, const QString &messaggio)
{
    QString t = messaggio.trimmed();
    // "L'archivio …" becomes "l'archivio …"; a name at the start ("ArchivioTesmi.mdb") stays.
    if (t.size() > 1 && t.at(0).isUpper() && (t.at(1).isLower() || t.at(1) == QLatin1Char('\'')))
        t[0] = t.at(0).toLower();
    if (!t.endsWith(QLatin1Char('.')))
        t += QLatin1Char('.');
    scrivi(stderr, QStringLiteral("%1: %2\n").arg(programma, t));
}

int RigaComando::erroreUso(const QString &cosa) const
{
    // One line in the tools' form: "program: message." and where the help is.
    QString t = cosa.trimmed();
    while (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    scrivi(stderr, QStringLiteral("%1: %2. Per l'aiuto: «%1 --help».\n").arg(m_programma, t));
    return ErroreUso;
}

QString RigaComando::opzioniSconosciute(const QStringList &argv) const
{
    // Qt names an unknown option without its dashes: the user reads it as written.
    QStringList scritte;
    for (const QString &nome : m_parser.unknownOptionNames()) {
        QString scritta = (nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + nome;
        for (const QString &a : argv.mid(1)) {
            if (a == QLatin1String("--"))
                break;
            const QString testa = a.section(QLatin1Char('='), 0, 0);
            if (testa.startsWith(QLatin1Char('-')) && testa.mid(testa.startsWith(QLatin1String("--")) ? 2 : 1) == nome)
                scritta = testa;
        }
        scritte << QStringLiteral("«%1»").arg(scritta);
    }
    return (scritte.size() == 1 ? QStringLiteral("opzione sconosciuta ") : QStringLiteral("opzioni sconosciute: "))
        + scritte.join(QStringLiteral(", "));
}

std::optional<int> RigaComando::esaminaConApplicazione(const QStringList &argv, int minimo, int massimo)
{
    TestiParser testi;
    QCoreApplication::installTranslator(&testi);
    struct Rimuovi
    {
        QTranslator *t;
        ~Rimuovi() { QCoreApplication::removeTranslator(t); }
    } rimuovi{&testi};

    auto errore = [this](const QString &cosa) { return erroreUso(cosa); };
    if (!m_parser.parse(argv))
        return errore(m_parser.unknownOptionNames().isEmpty() ? m_parser.errorText() : opzioniSconosciute(argv));
    if (m_parser.isSet(m_aiuto)) {
        scrivi(stdout, testoAiuto());
        return 0;
    }
    if (m_parser.isSet(m_versione)) {
        scrivi(stdout, QStringLiteral("%1 %2\n").arg(m_programma, versione()));
        return 0;
    }
    const QStringList argomenti = m_parser.positionalArguments();
    if (argomenti.size() < minimo)
        return errore(QStringLiteral("manca un argomento (uso: %1 %2)").arg(m_programma, m_sintassi));
    if (argomenti.size() > massimo)
        return errore(QStringLiteral("troppi argomenti (uso: %1 %2): «%3»")
                          .arg(m_programma, m_sintassi, argomenti.mid(massimo).join(QStringLiteral("», «"))));
    return std::nullopt;
}
