#pragma once

// A folder's fingerprint: every file's and folder's name, time and bytes, so a test can say that a
// run wrote, touched or removed nothing in a base folder.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

inline QByteArray impronta(const QString &cartella)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    QDirIterator it(cartella, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList voci;
    while (it.hasNext())
        voci << it.next();
    voci.sort();
    for (const QString &v : voci) {
        h.addData(v.toUtf8());
        h.addData(QByteArray::number(QFileInfo(v).lastModified().toMSecsSinceEpoch()));
        QFile f(v);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    return h.result();
}
