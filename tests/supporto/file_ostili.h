#pragma once

// Hostile files in a picture's place, each made from its name, for the hostile picture suite and
// the benchmark of the interface thread's longest wait: the same shapes in both.

#include "jpeg_prova.h"

#include <QFile>
#include <QPainter>
#include <QString>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace FileOstili {

using namespace JpegProva;

// A 4000 x 3000 picture busy enough to be slow to decode, drawn almost white.
inline QImage grandeQuasiBianca()
{
    QImage img = trama(QSize(4000, 3000), 9);
    QPainter(&img).fillRect(img.rect(), QColor(255, 255, 255, 245));
    return img;
}

// The hostile file `caso` written as `file`.
inline bool crea(const QString &caso, const QString &file)
{
    const QByteArray f = QFile::encodeName(file);
    if (caso == QLatin1String("fifo"))
        return ::mkfifo(f.constData(), 0600) == 0;
    if (caso == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), file);
    if (caso == QLatin1String("socket")) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        if (s < 0 || size_t(f.size()) >= sizeof a.sun_path)
            return false;
        std::memcpy(a.sun_path, f.constData(), size_t(f.size()));
        const bool ok = ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
        ::close(s);   // the socket file stays in the folder
        return ok;
    }
    QByteArray dati;
    if (caso == QLatin1String("cut body")) {
        const QByteArray intero = codifica(trama(QSize(400, 300), 3));
        dati = intero.left(intero.size() / 2);
    } else if (caso == QLatin1String("progressive bomb")) {
        dati = conDimensioni(codifica(trama(QSize(64, 64), 5), 90, true), QSize(14000, 14000));
    } else if (caso == QLatin1String("baseline claiming 14000x14000")) {
        dati = conDimensioni(codifica(trama(QSize(64, 64), 5)), QSize(14000, 14000));
    } else if (caso == QLatin1String("large 7000x5000")) {
        QImage bianca(7000, 5000, QImage::Format_Grayscale8);
        bianca.fill(Qt::white);
        dati = codifica(bianca);
    } else if (caso == QLatin1String("extraneous bytes")) {
        const QByteArray intero = codifica(tinta(QSize(400, 300), Qt::white));
        dati = intero;
        dati.insert(marcatore(intero, 0xDA), QByteArray("\0\0", 2));
    } else if (caso == QLatin1String("150000 empty APP1 segments")) {
        dati = codifica(tinta(QSize(400, 300), Qt::white));
        dati = dati.left(2) + QByteArray("\xFF\xE1\x00\x02", 4).repeated(150000) + dati.mid(2);
    } else if (caso == QLatin1String("60000 scans")) {
        // A flat grey progressive picture whose last scan is repeated up to 60,000 scans.
        const QByteArray intero = codifica(tinta(QSize(2000, 2000), Qt::gray), 90, true);
        const qsizetype ultima = intero.lastIndexOf(QByteArray("\xFF\xDA", 2));
        dati = intero.left(intero.size() - 2) + intero.mid(ultima, intero.size() - 2 - ultima).repeated(60000 - 10)
               + intero.right(2);
    } else if (caso == QLatin1String("arithmetic bomb")) {
        dati = conDimensioni(codifica(trama(QSize(64, 48), 5), 90, false, JCS_RGB, true), QSize(14000, 14000));
    } else if (caso == QLatin1String("CMYK progressive bomb")) {
        dati = conDimensioni(codifica(trama(QSize(1600, 1200), 5), 90, true, JCS_CMYK), QSize(4000, 4000));
    } else if (caso == QLatin1String("CMYK cut")) {
        const QByteArray intero = codifica(trama(QSize(800, 600), 3), 90, false, JCS_CMYK);
        dati = intero.left(intero.size() / 2);
    } else if (caso == QLatin1String("CMYK")) {
        dati = codifica(tinta(QSize(800, 600), Qt::white), 90, false, JCS_CMYK);
    } else if (caso == QLatin1String("large progressive 4000x3000")) {
        // Sound, but slow to decode: its decode must leave the interface thread.
        dati = codifica(grandeQuasiBianca(), 90, true);
    } else if (caso.endsWith(QLatin1String("later scan naming no component"))) {
        // Its header and first scan are sound, so it is judged readable; libjpeg gives up only on
        // the second scan, which names a component the frame does not have. The large one is slow
        // to decode as well: it fails only once its decode has left the interface thread.
        dati = codifica(caso.startsWith(QLatin1String("large")) ? grandeQuasiBianca() : trama(QSize(400, 300), 3), 90, true);
        const qsizetype seconda = dati.indexOf(QByteArray("\xFF\xDA", 2), marcatore(dati, 0xDA) + 2);
        if (seconda < 0)
            return false;
        dati[seconda + 5] = char(9);
    } else if (caso.contains(QLatin1String(" MB body"))) {
        // "N MB body": a sound header and end, and between them a body of N MB (the picture's own
        // data, then copies of it that the decode passes over), almost white; ", cut": the file's
        // last quarter missing, so only a walk of the whole body finds it cut off.
        const qint64 mb = caso.section(QLatin1Char(' '), 0, 0).toLongLong();
        QImage img = trama(QSize(2000, 1500), 2);
        QPainter(&img).fillRect(img.rect(), QColor(255, 255, 255, 245));
        const QByteArray intero = codifica(img, 95);
        const qsizetype inizio = marcatore(intero, 0xDA);
        const QByteArray corpo = intero.mid(inizio + 100, intero.size() - inizio - 102);
        dati = intero.left(intero.size() - 2);
        while (dati.size() < mb * 1024 * 1024)
            dati += corpo;
        dati += intero.right(2);
        if (caso.endsWith(QLatin1String(", cut")))
            dati.truncate(dati.size() / 4 * 3);
    } else if (caso.startsWith(QLatin1String("wide "))) {
        const int w = caso.mid(5).section(QLatin1Char('x'), 0, 0).toInt();
        dati = codifica(tinta(QSize(w, 1), Qt::white));
    }
    return !dati.isEmpty() && scrivi(file, dati);
}

} // namespace FileOstili
