#include "lettore_access.h"

#include "errore_archivio.h"
#include "limiti_lettore.h"
#include "rimedi.h"
#include "tabelle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>

namespace LettoreAccess {

namespace {

QMutex mutex;
QString impostato;
int tempoImpostato = 0;
qint64 memoriaImpostata = 0;

// An 18 MB archive reads in a quarter of a second: fifteen seconds and half a second per megabyte
// leave a wide margin, yet a damaged file that sends the reader into a loop does not hold the
// caller long; the ceiling is the reader's own (limiti_lettore.h).
constexpr int TempoBase = 15000;
constexpr int TempoPerMB = 500;
constexpr int TempoMassimo = LimitiLettore::TempoMassimo;
// A gigabyte and sixteen times the file for the reader's copy and libmdb, never more than the
// machine's memory nor than the reader's ceiling.
constexpr qint64 MemoriaBase = qint64(1) << 30;
constexpr qint64 MemoriaPerByte = 16;
constexpr qint64 MemoriaMassima = LimitiLettore::MemoriaMassima;

qint64 memoriaDellaMacchina()
{
    const long pagine = sysconf(_SC_PHYS_PAGES), pagina = sysconf(_SC_PAGESIZE);
    return pagine > 0 && pagina > 0 ? qint64(pagine) * pagina : MemoriaMassima;
}

QString trovaEseguibile()
{
    if (!impostato.isEmpty())
        return impostato;
    const QString nome = QStringLiteral("tesmi-mdb2sqlite");
    QString cartella;
    if (QCoreApplication::instance())
        cartella = QCoreApplication::applicationDirPath();
    else
        cartella = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    const QString accanto = QDir(cartella).filePath(nome);
    if (QFileInfo(accanto).isExecutable())
        return accanto;
    const QString installato =
        QDir::cleanPath(QDir(cartella).filePath(QStringLiteral(TESMI_LETTORE_INSTALLATO "/") + nome));
    if (QFileInfo(installato).isExecutable())
        return installato;
    return accanto;
}

} // namespace

Limiti limiti(qint64 dimensione)
{
    QMutexLocker l(&mutex);
    const qint64 soffitto = std::min(MemoriaMassima, memoriaDellaMacchina());
    const qint64 memoria = memoriaImpostata > 0 ? memoriaImpostata
                                                : MemoriaBase + MemoriaPerByte * std::max<qint64>(dimensione, 0);
    const qint64 mb = std::max<qint64>(dimensione, 0) >> 20;
    const int tempo = tempoImpostato > 0 ? tempoImpostato
                                         : int(std::min<qint64>(TempoBase + mb * TempoPerMB, TempoMassimo));
    return {std::min(memoria, soffitto), std::min(tempo, TempoMassimo)};
}

void imposta(const QString &eseguibile, int millisecondi, qint64 byteMemoria)
{
    QMutexLocker l(&mutex);
    impostato = eseguibile;
    tempoImpostato = millisecondi;
    memoriaImpostata = byteMemoria;
}

QString eseguibile()
{
    QMutexLocker l(&mutex);
    return trovaEseguibile();
}

QByteArray leggi(const QString &file, const QString &mostrato, qint64 dimensione)
{
    const QString programma = eseguibile();
    if (!QFileInfo(programma).isExecutable())
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un file Access, ma manca il lettore degli archivi Access "
                                            "(«tesmi-mdb2sqlite», atteso nella cartella «%2»). %3")
                                 .arg(mostrato, QFileInfo(programma).path(), QString::fromUtf8(Rimedi::Reinstallare)));
    QStringList tabelle;
    // The windows' tables only: the reader converts no more than the program reads.
    for (const Tabelle::Tabella &t : Tabelle::Archivio)
        tabelle << QString::fromLatin1(t.nome);

    // Plain names rather than a structured binding: the child's modifier captures them, which clang 14
    // does not allow for a binding.
    const Limiti limite = limiti(dimensione);
    const qint64 memoria = limite.memoria;
    const int tempo = limite.millisecondi;
    QProcess p;
    p.setProgram(programma);
    // The reader's SQLite copy is bounded within the reader too, so running out gives its own
    // message rather than a kill.
    p.setArguments({QStringLiteral("--tabelle"), tabelle.join(QLatin1Char(',')), QStringLiteral("--memoria"),
                    QString::number(memoria), QStringLiteral("--"), file, QStringLiteral("-")});
#ifdef TESMI_SANITIZZATO
    // A sanitized reader reserves terabytes of address space for its shadow memory, and both the
    // address-space and the data limit kill it at start: the sanitizer's allocator bounds each
    // allocation instead (the reader's heap limit bounds the whole copy), and leak checking, which
    // needs a new process, stays off for a confined reader.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    QStringLiteral("detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=%1")
                        .arg(std::max<qint64>(memoria >> 20, 1)));
    p.setProcessEnvironment(ambiente);
#endif
    p.setChildProcessModifier([memoria, tempo]() {
        // Runs in the child before exec: only async-signal-safe calls here.
        struct rlimit r;
#ifndef TESMI_SANITIZZATO
        r.rlim_cur = r.rlim_max = rlim_t(memoria);
        setrlimit(RLIMIT_AS, &r);
#else
        (void)memoria;
#endif
        r.rlim_cur = r.rlim_max = rlim_t(tempo / 1000 + 2);
        setrlimit(RLIMIT_CPU, &r);
        r.rlim_cur = r.rlim_max = 0;   // a crash must not leave a core file behind
        setrlimit(RLIMIT_CORE, &r);
    });
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(10000))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il lettore degli archivi Access "
                                            "«%2» non si avvia (%3). %4")
                                 .arg(mostrato, programma,
                                      p.error() == QProcess::FailedToStart ? QStringLiteral("il file non si può eseguire")
                                                                           : QStringLiteral("il sistema non lo ha avviato"),
                                      QString::fromUtf8(Rimedi::Reinstallare)));
    p.closeWriteChannel();
    // Standard error is taken as it comes and only its tail kept; the image on standard output is
    // gathered meanwhile by QProcess itself.
    QByteArray coda;
    const auto tieniCoda = [&] {
        coda += p.readAllStandardError();
        if (coda.size() > CodaErrori)
            coda.remove(0, coda.size() - CodaErrori);
    };
    p.setReadChannel(QProcess::StandardError);
    QElapsedTimer orologio;
    orologio.start();
    while (p.state() != QProcess::NotRunning) {
        const qint64 resto = tempo - orologio.elapsed();
        if (resto <= 0) {
            p.kill();
            p.waitForFinished(5000);
            throw ErroreArchivio(QStringLiteral("La lettura dell'archivio Access «%1» ha superato il tempo massimo di %2 "
                                                "secondi ed è stata interrotta: il file è forse danneggiato. %3")
                                     .arg(mostrato, QString::number(tempo / 1000), QString::fromUtf8(Rimedi::RipararAccess)));
        }
        p.waitForReadyRead(int(resto));
        tieniCoda();
    }
    tieniCoda();
    const QByteArray dati = p.readAllStandardOutput();
    const QString messaggio = QString::fromUtf8(coda).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        throw ErroreArchivio(QStringLiteral("La lettura dell'archivio Access «%1» si è interrotta: il lettore degli "
                                            "archivi Access è terminato in modo anomalo (file danneggiato o memoria "
                                            "esaurita). %2 %3")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::LiberareMemoria),
                                      QString::fromUtf8(Rimedi::RipararAccess)));
    }
    if (p.exitCode() != 0) {
        // The helper's last line is its own Italian message, the remedy included, after its name.
        // Any other text (the system's loader, a library) is English: never shown.
        QString ultima = messaggio.section(QLatin1Char('\n'), -1).trimmed();
        const QString nome = QStringLiteral("tesmi-mdb2sqlite: ");
        if (ultima.startsWith(nome) && ultima.size() > nome.size())
            ultima = ultima.mid(nome.size());
        else
            ultima = QStringLiteral("il lettore degli archivi Access si è fermato senza dirne il motivo (codice %1). %2 %3")
                         .arg(QString::number(p.exitCode()), QString::fromUtf8(Rimedi::LiberareMemoria),
                              QString::fromUtf8(Rimedi::RipararAccess));
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: %2").arg(mostrato, ultima));
    }
    if (!dati.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw ErroreArchivio(QStringLiteral("L'archivio Access «%1» non si può leggere: il lettore degli archivi Access "
                                            "non ha restituito una copia leggibile. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::Reinstallare)));
    return dati;
}

} // namespace LettoreAccess
