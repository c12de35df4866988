#include "termini.h"
#include "uscita.h"

#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/percorsi.h"
#include "archive/query.h"
#include "search/termini_glossario.h"

#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace {

// A text longer than this on standard input is cut here: no input makes the tool hold an unbounded
// amount of it. A species description is a few thousand characters.
constexpr qint64 TestoMassimo = 16 * 1024 * 1024;

void riga(FILE *f, const QString &testo)
{
    std::fprintf(f, "%s\n", testo.toUtf8().constData());
}

QString colonna(const Recordset &rs, const char *nome)
{
    const QStringList &c = rs.colonne();
    for (int i = 0; i < c.size(); ++i)
        if (c.at(i).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return rs.testoCella(0, i);
    return QString();
}

// The description the atlas shows for the name: a synonym's is its valid species', as a click on
// it in the lists leads there. The name is bound as the query's parameter.
std::optional<QString> descrizione(const Archivio &archivio, const QString &nome)
{
    Recordset rs = archivio.esegui(Query::SpeciePerListaGeneri.testo(), nome);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    if (colonna(rs, "Sin") == QLatin1String("SIN")) {
        Recordset valida = archivio.esegui(Query::SpeciePerListaGeneri.testo(),
                                           colonna(rs, "GenereValido") + QLatin1Char(' ') + colonna(rs, "SpecieValida"));
        if (valida.RecordCount() > 0)
            rs = valida;
    }
    return colonna(rs, "DescrizioneSpecie");
}

} // namespace

namespace Termini {

int scrivi(const QString &cartellaBase, const std::optional<QString> &specie)
{
    std::shared_ptr<Archivio> archivio;
    try {
        archivio = Archivio::apri(Percorsi::archivio(cartellaBase));
    } catch (const ErroreArchivio &e) {
        Uscita::errore(e.messaggio());
        return 2;
    }
    QString testo;
    if (specie) {
        std::optional<QString> d;
        try {
            d = descrizione(*archivio, specie->simplified());
        } catch (const ErroreArchivio &e) {
            Uscita::errore(e.messaggio());
            return 2;
        }
        if (!d) {
            Uscita::errore(QStringLiteral("la specie «%1» non è nell'archivio: scriverne il genere e la specie come nella "
                                          "lista dell'atlante").arg(specie->simplified()));
            return 1;
        }
        testo = *d;
    } else {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            Uscita::errore(QStringLiteral("il testo non si può leggere dall'ingresso standard: passarlo con «<» o «|», "
                                          "oppure indicare una specie con --specie"));
            return 2;
        }
        QByteArray byte = in.read(TestoMassimo + 1);
        if (byte.size() > TestoMassimo) {
            byte.truncate(TestoMassimo);
            Uscita::errore(QStringLiteral("il testo è troppo lungo, se ne leggono solo i primi %1 MB").arg(TestoMassimo >> 20));
        }
        testo = QString::fromUtf8(byte);
    }

    const auto termini = TerminiGlossario::perCartella(cartellaBase);
    const auto trovati = termini->trova(testo);
    static const QRegularExpression spazi(QStringLiteral("\\s+"));
    for (const TerminiGlossario::Occorrenza &o : trovati) {
        // One line each: a term written over two lines of the text is shown on one.
        const QString scritto = testo.mid(o.inizio, o.lunghezza).replace(spazi, QStringLiteral(" "));
        riga(stdout, QStringLiteral("%1\t%2\t%3\t%4").arg(scritto).arg(o.inizio).arg(o.lunghezza).arg(termini->termini()[size_t(o.termine)].nome));
    }
    return trovati.empty() ? 1 : 0;
}

} // namespace Termini
