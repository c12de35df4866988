#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A picture file's bytes, read so that nothing in its place can block the interface thread: a
// FIFO, a device or a socket named like a picture is unreadable without ever being opened for a
// read that could wait.
namespace LetturaFile {

// Past this a file is not taken for a picture: the largest camera files are a few tens of MB.
inline constexpr qint64 ByteMassimi = 128LL * 1024 * 1024;

// Identity of a file as it is now, for caches: a file replaced under the same name is another.
struct Identita
{
    qint64 dimensione = 0;
    qint64 modificaNs = 0;
    bool operator==(const Identita &) const = default;
};

// The identity of a regular file, or nullopt for anything else (missing, FIFO, device, socket, folder).
std::optional<Identita> identita(const QString &percorso);

// The content of a regular file up to ByteMassimi, or nullopt (not regular, empty, too large, a
// read error); with `primi` >= 0, only its first `primi` bytes. `identitaLetta`, when given,
// receives the identity of the file actually read.
std::optional<QByteArray> leggi(const QString &percorso, Identita *identitaLetta = nullptr, qint64 primi = -1);

} // namespace LetturaFile
