#pragma once

// An Access reader behind a script that counts its runs in a file of its own folder: the tests of
// the reads done ahead of the windows say with it how often an archive was really read.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// The script, in `cartella`, that counts a run and then runs `lettore`; with `attesa` seconds it
// first waits that long (a read still running when others ask), with a negative one it never
// runs the reader and just waits (a read that only ends when given up).
inline QString lettoreContato(const QTemporaryDir &cartella, const QString &lettore, double attesa = 0)
{
    const QString script = cartella.filePath(QStringLiteral("lettore.sh"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QString testo = QStringLiteral("#!/bin/sh\necho x >> '%1'\n").arg(cartella.filePath(QStringLiteral("letture")));
    if (attesa < 0)
        testo += QStringLiteral("exec sleep 60\n");
    else if (attesa > 0)
        testo += QStringLiteral("sleep %1\n").arg(attesa);
    if (attesa >= 0)
        testo += QStringLiteral("exec '%1' \"$@\"\n").arg(lettore);
    f.write(testo.toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

// How many times the script of `cartella` ran.
inline int letture(const QTemporaryDir &cartella)
{
    QFile f(cartella.filePath(QStringLiteral("letture")));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
}
