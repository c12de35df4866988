#include "percorsi.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace Percorsi {

QString cartellaBase()
{
    return QDir::currentPath();
}

QString archivio(const QString &base) { return base + QStringLiteral("\\ArchivioTesmi.mdb"); }
QString foto(const QString &base) { return base + QStringLiteral("\\FotoTesmi\\"); }
QString tavole(const QString &base) { return base + QStringLiteral("\\Tavole\\"); }
QString morfologia(const QString &base) { return base + QStringLiteral("\\Morfologia\\"); }
QString glossario(const QString &base) { return base + QStringLiteral("\\Glossario\\"); }

namespace {

// Folder listings, read once per folder (and again only when the folder changes): a page of
// thumbnails must not list the photographs folder eighteen times.
struct Elenco
{
    bool letto = false;
    QDateTime modificato;
    QHash<QString, QString> perMinuscole;   // lower-case name -> name on disk (first found)
};

QMutex mutexElenchi;
QHash<QString, Elenco> elenchi;
int elenchiLetti = 0;

QStringList componenti(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The entry `nome` of the folder `cartella`: the exact name, or else the one differing only in case.
std::optional<QString> voce(const QString &cartella, const QString &nome, bool cartellaAttesa)
{
    const QString esatto = cartella.endsWith(QLatin1Char('/')) ? cartella + nome : cartella + QLatin1Char('/') + nome;
    QFileInfo fi(esatto);
    if (fi.exists() && (cartellaAttesa ? fi.isDir() : !fi.isDir()))
        return esatto;

    QFileInfo infoCartella(cartella);
    if (!infoCartella.isDir())
        return std::nullopt;
    QMutexLocker lock(&mutexElenchi);
    Elenco &e = elenchi[cartella];
    const QDateTime modificato = infoCartella.lastModified();
    if (!e.letto || e.modificato != modificato) {
        e.perMinuscole.clear();
        e.letto = true;
        e.modificato = modificato;
        ++elenchiLetti;
        // In name order, letter case counted (capitals first), and the first of several names that
        // differ only in case wins: the same one on every run, whatever order the disk lists them in.
        const QStringList nomi = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                          QDir::Name);
        for (const QString &n : nomi)
            if (!e.perMinuscole.contains(n.toLower()))
                e.perMinuscole.insert(n.toLower(), n);
    }
    const auto it = e.perMinuscole.constFind(nome.toLower());
    if (it == e.perMinuscole.constEnd())
        return std::nullopt;
    const QString trovato = cartella.endsWith(QLatin1Char('/')) ? cartella + *it : cartella + QLatin1Char('/') + *it;
    QFileInfo ft(trovato);
    if (cartellaAttesa ? !ft.isDir() : ft.isDir())
        return std::nullopt;
    return trovato;
}

// The folder text as a folder on disk, each step found by exact name or by letter case.
std::optional<QString> cartellaSuDisco(const QString &testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool assoluto = t.startsWith(QLatin1Char('/'));
    const QStringList parti = componenti(t);
    QString corrente = assoluto ? QStringLiteral("/") : QDir::currentPath();
    const QString pulito = QDir::cleanPath(QDir(corrente).filePath(parti.join(QLatin1Char('/'))));
    if (QFileInfo(pulito).isDir())
        return pulito;
    for (const QString &p : parti) {
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) { corrente = QFileInfo(corrente).path(); continue; }
        auto v = voce(corrente, p, true);
        if (!v) return std::nullopt;
        corrente = *v;
    }
    return QDir::cleanPath(corrente);
}

bool nomeFuoriCartella(const QStringList &parti)
{
    // A drive letter ("C:...", also after a separator), or a ".." that climbs above the folder.
    int profondita = 0;
    for (const QString &p : parti) {
        if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter())
            return true;
        if (p == QLatin1String("..")) {
            if (--profondita < 0) return true;
        } else if (p != QLatin1String(".")) {
            ++profondita;
        }
    }
    return false;
}

} // namespace

std::optional<QString> risolvi(const QString &cartella, const QString &nome)
{
    const QStringList parti = componenti(nome);
    if (parti.isEmpty() || nomeFuoriCartella(parti))
        return std::nullopt;
    auto dir = cartellaSuDisco(cartella);
    if (!dir)
        return std::nullopt;
    QString corrente = *dir;
    for (int i = 0; i < parti.size(); ++i) {
        const QString &p = parti.at(i);
        if (p == QLatin1String(".")) continue;
        if (p == QLatin1String("..")) { corrente = QFileInfo(corrente).path(); continue; }
        auto v = voce(corrente, p, i + 1 < parti.size());
        if (!v) return std::nullopt;
        corrente = *v;
    }
    return corrente;
}

std::optional<QString> risolviPercorso(const QString &percorso)
{
    QString t = percorso;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (t.endsWith(QLatin1Char('/')) && t.size() > 1)
        t.chop(1);
    const int i = t.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return risolvi(QDir::currentPath(), t);
    return risolvi(i == 0 ? QStringLiteral("/") : t.left(i), t.mid(i + 1));
}

void dimenticaElenchi()
{
    QMutexLocker lock(&mutexElenchi);
    elenchi.clear();
}

int elenchiLettiFinora()
{
    QMutexLocker lock(&mutexElenchi);
    return elenchiLetti;
}

} // namespace Percorsi
