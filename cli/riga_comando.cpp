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

int RigaComando::erroreUso(const QString &cosa) const
{
    scrivi(stderr, QStringLiteral("%1: %2\nPer l'aiuto: %1 --help\n").arg(m_programma, cosa));
    return ErroreUso;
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
        return errore(m_parser.errorText());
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
