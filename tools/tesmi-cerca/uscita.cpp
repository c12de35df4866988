/*
 * Turns a search result into the tool's output: `testo` builds lines for a reader, `json` builds
 * one indented object for a program, and `errore` writes a failure to standard error. `testo`
 * walks the results in the order of `Ricerca::Tipi` and moves forward only while the current
 * result is of the kind being written, so it needs the results grouped by kind in that order. Both
 * formats take each entry's target from `Ricerca::apertura`.
 */
#include "uscita.h"

#include "archive/rimedi.h"
#include "cli/riga_comando.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Uscita {

namespace {
// Each highlight is a (start, length) pair in the excerpt. They are applied from last to first so
// that the brackets already inserted do not shift the offsets still to come, provided the pairs
// are in ascending order. Example: "la rosa canina" with (3,4) and (8,6) inserts ']' at 14 and '['
// at 8, then ']' at 7 and '[' at 3, giving "la [rosa] [canina]".
QString conParentesi(const Ricerca::Risultato &r)
{
    QString s = r.estratto;
    for (auto it = r.evidenziate.crbegin(); it != r.evidenziate.crend(); ++it) {
        s.insert(it->first + it->second, QLatin1Char(']'));
        s.insert(it->first, QLatin1Char('['));
    }
    return s;
}
} // namespace

QString testo(const Ricerca::Esito &e)
{
    QString t = e.intestazione();
    // Shared across the kinds: each inner loop continues from where the previous kind stopped.
    size_t i = 0;
    for (Ricerca::Tipo tipo : Ricerca::Tipi) {
        // `n` is the kind's count from `conteggi`, not the number of results written below it.
        const int n = e.conteggi[size_t(tipo)];
        bool intestato = false;
        for (; i < e.risultati.size() && e.risultati[i].voce->tipo == tipo; ++i) {
            const Ricerca::Risultato &r = e.risultati[i];
            // A kind's heading is written only when at least one of its results is present, so
            // kinds with nothing found leave no trace in the text.
            if (!intestato) {
                t += QStringLiteral("\n\n%1 (%2)").arg(Ricerca::nomeGruppo(tipo)).arg(n);
                intestato = true;
            }
            t += QStringLiteral("\n  %1 -> %2").arg(r.voce->titolo, Ricerca::apertura(*r.voce));
            if (!r.estratto.isEmpty())
                t += QStringLiteral("\n    %1").arg(conParentesi(r));
        }
    }
    return t;
}

QString json(const Ricerca::Esito &e)
{
    QJsonObject o;
    o.insert(QStringLiteral("intestazione"), e.intestazione());
    o.insert(QStringLiteral("cercato"), e.cercato);
    o.insert(QStringLiteral("scritto"), e.scritto);
    o.insert(QStringLiteral("corretto"), e.corretto);
    QJsonObject conteggi;
    // Every kind gets a key in `conteggi`, including those at zero.
    for (Ricerca::Tipo tipo : Ricerca::Tipi)
        conteggi.insert(Ricerca::parolaTipo(tipo), e.conteggi[size_t(tipo)]);
    o.insert(QStringLiteral("conteggi"), conteggi);
    QJsonArray risultati;
    for (const Ricerca::Risultato &r : e.risultati) {
        QJsonObject v;
        v.insert(QStringLiteral("tipo"), Ricerca::parolaTipo(r.voce->tipo));
        v.insert(QStringLiteral("titolo"), r.voce->titolo);
        v.insert(QStringLiteral("estratto"), r.estratto);
        QJsonArray ev;
        for (const auto &p : r.evidenziate)
            ev.append(QJsonArray{p.first, p.second});
        v.insert(QStringLiteral("evidenziate"), ev);
        v.insert(QStringLiteral("apertura"), Ricerca::apertura(*r.voce));
        v.insert(QStringLiteral("chiave"), r.voce->chiave);
        // Only photo entries carry `foto` and only plate entries carry `nodo`; other kinds leave
        // these keys out.
        if (r.voce->tipo == Ricerca::Tipo::Foto)
            v.insert(QStringLiteral("foto"), r.voce->foto);
        if (r.voce->tipo == Ricerca::Tipo::Tavola)
            v.insert(QStringLiteral("nodo"), r.voce->nodo);
        risultati.append(v);
    }
    o.insert(QStringLiteral("risultati"), risultati);
    // `trimmed` drops the final newline that `toJson` leaves, because the caller adds its own.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)).trimmed();
}

// The message is taken by value so that the replacement changes only this copy.
void errore(QString messaggio)
{
    // The tool is given its folder: choosing another one is done on its command line.
    messaggio.replace(QString::fromUtf8(Rimedi::AltraCartella), QString::fromUtf8(Rimedi::IndicareCartella));
    RigaComando::scriviErrore(QStringLiteral("tesmi-cerca"), messaggio);
}

} // namespace Uscita
