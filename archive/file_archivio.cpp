#include "file_archivio.h"

#include "avanzamento.h"
#include "errore_archivio.h"
#include "lettore_access.h"
#include "percorsi.h"
#include "rimedi.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace FileArchivio {

namespace {

// The system's reason, in Italian (strerror follows the locale, which may be English or absent).
QString motivoSistema(int e)
{
    switch (e) {
    case EACCES:
    case EPERM:
        return QStringLiteral("non si hanno i permessi per leggerlo");
    case ENOENT:
        return QStringLiteral("il file non esiste");
    case ENOTDIR:
        return QStringLiteral("una parte del percorso non è una cartella");
    case ENAMETOOLONG:
        return QStringLiteral("il percorso è troppo lungo");
    case ELOOP:
        return QStringLiteral("il percorso contiene collegamenti in un ciclo senza fine");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("il sistema ha troppi file aperti");
    case ENOMEM:
        return QStringLiteral("memoria insufficiente");
    default:
        // The number only helps whoever looks into it: after the Italian reason.
        return QStringLiteral("il disco non ha restituito i dati (codice di sistema %1)").arg(e);
    }
}

QString tipoDiFile(mode_t modo)
{
    if (S_ISFIFO(modo))
        return QStringLiteral("un canale tra programmi");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("un dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("un punto di collegamento tra programmi");
    return QStringLiteral("un file speciale");
}

enum class Formato { Sconosciuto, SQLite, Jet3, Jet4, Ace };

Formato formatoDa(const QByteArray &inizio)
{
    if (inizio.startsWith(QByteArray("SQLite format 3\0", 16)))
        return Formato::SQLite;
    if (inizio.size() >= 21 && (inizio.mid(4, 15) == "Standard Jet DB" || inizio.mid(4, 15) == "Standard ACE DB")) {
        const int versione = quint8(inizio.at(0x14));
        if (inizio.mid(4, 15) == "Standard ACE DB" || versione >= 2)
            return Formato::Ace;
        return versione == 0 ? Formato::Jet3 : Formato::Jet4;
    }
    return Formato::Sconosciuto;
}

// Reading tens of megabytes into fresh memory costs one fault per 4 KB page, more than the copy
// itself; asking for 2 MB pages where the system grants them on request takes that away.
void pagineGrandi(void *inizio, qint64 n)
{
    constexpr quintptr Grande = quintptr(2) << 20;
    const quintptr a = (quintptr(inizio) + Grande - 1) & ~(Grande - 1);
    const quintptr b = (quintptr(inizio) + quintptr(n)) & ~(Grande - 1);
    if (b > a)
        (void)::madvise(reinterpret_cast<void *>(a), b - a, MADV_HUGEPAGE);   // only advice: refused is fine
}

} // namespace

QString percorsoLeggibile(const QString &percorso)
{
    QString t;
    t.reserve(percorso.size());
    for (QChar c : percorso) {
        if (c == QLatin1Char('\\'))
            c = QLatin1Char('/');
        if (c == QLatin1Char('/') && t.endsWith(QLatin1Char('/')))
            continue;
        t += c;
    }
    return t;
}

Controllato controlla(const QString &percorso)
{
    const QString mostrato = percorsoLeggibile(percorso);
    const std::optional<QString> trovato = Percorsi::risolviPercorso(percorso);
    if (!trovato) {
        if (QFileInfo(mostrato).isDir())
            throw ErroreArchivio(QStringLiteral("Al posto dell'archivio «%1» c'è una cartella. %2")
                                     .arg(mostrato, QString::fromUtf8(Rimedi::AltraCartella)));
        if (QFileInfo(mostrato).isSymLink())
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento a un file che non esiste o che "
                                                "rimanda a sé stesso. %2")
                                     .arg(mostrato, QString::fromUtf8(Rimedi::AltraCartella)));
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non esiste. %2").arg(mostrato, QString::fromUtf8(Rimedi::AltraCartella)));
    }
    const QFileInfo info(*trovato);
    if (info.isDir())
        throw ErroreArchivio(QStringLiteral("Al posto dell'archivio «%1» c'è una cartella. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::AltraCartella)));
    // The kind of file is told before opening it: opening a FIFO for reading waits for a writer.
    struct stat st {};
    if (::stat(QFile::encodeName(*trovato).constData(), &st) != 0) {
        const int e = errno;
        if (e == ELOOP)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento che rimanda a sé stesso in un ciclo "
                                                "senza fine. %2")
                                     .arg(mostrato, QString::fromUtf8(Rimedi::AltraCartella)));
        if (info.isSymLink())
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» è un collegamento a un file che non esiste («%2»). %3")
                                     .arg(mostrato, percorsoLeggibile(info.symLinkTarget()),
                                          QString::fromUtf8(Rimedi::AltraCartella)));
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2. %3")
                                 .arg(mostrato, motivoSistema(e), QString::fromUtf8(Rimedi::AltraCartella)));
    }
    if (!S_ISREG(st.st_mode))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non è un file ordinario (è %2): non si può leggere come "
                                            "archivio. %3")
                                 .arg(mostrato, tipoDiFile(st.st_mode), QString::fromUtf8(Rimedi::AltraCartella)));
    Controllato c;
    c.file = info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    c.mostrato = mostrato;
    c.dimensione = qint64(st.st_size);
    c.chiave = c.file + QLatin1Char('|') + QString::number(c.dimensione) + QLatin1Char('|')
        + QString::number(info.lastModified().toMSecsSinceEpoch());
    return c;
}

Immagine::~Immagine()
{
    sqlite3_free(m_dati);
}

Immagine::Immagine(Immagine &&altra) noexcept
    : formato(std::move(altra.formato)), m_dati(std::exchange(altra.m_dati, nullptr)), m_usati(altra.m_usati),
      m_capienza(altra.m_capienza)
{
}

unsigned char *Immagine::cedi()
{
    return std::exchange(m_dati, nullptr);
}

void Immagine::usa(qint64 n)
{
    m_usati = std::min(n, m_capienza);
}

void Immagine::riserva(qint64 n, const QString &mostrato)
{
    m_usati = n;
    // Room for the indexes: half the image again and a few megabytes. Pages never written to
    // are never given memory by the system.
    m_capienza = n + n / 2 + (qint64(8) << 20);
    m_dati = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(m_capienza)));
    if (!m_dati)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: memoria insufficiente. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::LiberareMemoria)));
    pagineGrandi(m_dati, m_capienza);
}

Immagine leggi(const Controllato &c, Avanzamento *avanzamento)
{
    const QString &mostrato = c.mostrato;
    if (c.dimensione == 0)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è vuoto (0 byte). %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::SostituireArchivio)));
    if (c.dimensione > DimensioneMassima)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» è troppo grande (%2 MB): un archivio non può superare i "
                                            "%3 MB. %4")
                                 .arg(mostrato, QLocale(QLocale::Italian).toString(c.dimensione >> 20),
                                      QLocale(QLocale::Italian).toString(DimensioneMassima >> 20),
                                      QString::fromUtf8(Rimedi::SostituireArchivio)));
    if (::access(QFile::encodeName(c.file).constData(), R_OK) != 0)
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2. %3")
                                 .arg(mostrato, motivoSistema(errno), QString::fromUtf8(Rimedi::AltraCartella)));
    QFile f(c.file);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può aprire: %2. %3")
                                 .arg(mostrato, motivoSistema(EIO), QString::fromUtf8(Rimedi::AltraCartella)));
    const Formato formato = formatoDa(f.peek(64));

    // The file is read straight into the image, the Access reader's result copied once.
    Immagine immagine;
    switch (formato) {
    case Formato::SQLite: {
        const qint64 dimensione = c.dimensione;
        immagine.riserva(dimensione, mostrato);
        // In slices, so that a read given up (a slow disk, a large file) stops between two of them.
        constexpr qint64 Fetta = qint64(8) << 20;
        qint64 letti = 0;
        while (letti < dimensione) {
            if (avanzamento)
                avanzamento->verifica();
            const qint64 r = f.read(reinterpret_cast<char *>(immagine.dati()) + letti, std::min(Fetta, dimensione - letti));
            if (r <= 0)
                break;
            letti += r;
        }
        f.close();
        if (letti != dimensione)
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere per intero: il file è cambiato durante la "
                                                "lettura o il disco non ha restituito tutti i dati. %2")
                                     .arg(mostrato, QString::fromUtf8(Rimedi::SostituireArchivio)));
        immagine.formato = QStringLiteral("SQLite");
        // A file last written in WAL mode says so in its header, and SQLite would then look for a
        // write-ahead log beside a database that only exists in memory: read it as an ordinary
        // file. Only the copy in memory is changed.
        if (dimensione >= 20)
            immagine.dati()[18] = immagine.dati()[19] = 1;
        break;
    }
    case Formato::Jet3:
    case Formato::Jet4:
    case Formato::Ace: {
        f.close();
        std::vector<ImmagineLetta> parti = LettoreAccess::leggi(c.file, mostrato, c.dimensione, avanzamento);
        // The parts are joined inside the image itself, each freed once it is in: at no time is
        // the whole held twice.
        qint64 totale = 0;
        for (const ImmagineLetta &p : parti)
            totale += p.size();
        immagine.riserva(totale, mostrato);
        const qint64 primo = parti[0].size();
        if (!parti[0].copiaIn(immagine.dati()))
            throw ErroreArchivio(QStringLiteral("L'archivio «%1» non si può leggere: memoria insufficiente. %2")
                                     .arg(mostrato, QString::fromUtf8(Rimedi::LiberareMemoria)));
        parti[0].libera();
        if (parti.size() > 1)
            immagine.usa(LettoreAccess::unisci(parti, immagine.dati(), primo, immagine.capienza(), mostrato));
        else
            immagine.usa(primo);
        // Named by the versions of Access that write each format, as the user knows them.
        immagine.formato = formato == Formato::Jet3 ? QStringLiteral("Access 97")
            : formato == Formato::Jet4              ? QStringLiteral("Access 2000-2003")
                                                    : QStringLiteral("Access 2007 o successivo");
        break;
    }
    case Formato::Sconosciuto:
        throw ErroreArchivio(QStringLiteral("Il file «%1» non è un archivio leggibile: non è stato scritto da Access né "
                                            "da Tesmi. %2")
                                 .arg(mostrato, QString::fromUtf8(Rimedi::SostituireArchivio)));
    }
    return immagine;
}

} // namespace FileArchivio
