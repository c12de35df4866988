// The search over a small written folder and the demo folder: a table of queries with what each must
// and must not find (accent, case, prefix, elision, stem, typo and its "al posto di", synonym, glossary,
// lesson, plate, photograph, the query syntax as plain words, empty and huge queries), an archive
// with no glossary and no texts, and the folder left as it was.

#include "supporto/impronta.h"
#include "archivio_ricerca.h"

#include "search/database.h"
#include "search/estratto.h"
#include "search/indice_ricerca.h"
#include "search/lettura_voci.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"
#include "search/tokenizzatore.h"
#include "search/parole_italiane.h"
#include "search/vocabolario.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ricerca;

namespace {

// Tests the Ricerca search at each level: word splitting and folding by ParoleItaliane, stems,
// edit distance and the nearest term in Vocabolario, and whole queries through Indice::cerca. The
// queries run on a small archive written by scriviCartellaRicerca and on a demo folder made by
// running tesmi-demo. initTestCase must run first, as it builds m_indice and the demo folder. Most
// checks read results through titoli, which lists result titles in result order, optionally of one
// Tipo only. Two tests fill a plain FTS5 table with the same tokenizer and excerpt function and
// require the index to give the same output.
QStringList titoli(const Esito &e, std::optional<Tipo> tipo = std::nullopt)
{
    QStringList r;
    for (const Risultato &x : e.risultati)
        if (!tipo || x.voce->tipo == *tipo)
            r << x.voce->titolo;
    return r;
}


} // namespace

class TestRicerca : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The small folder's path, or empty if writing it failed, which initTestCase rejects.
    QString m_piccola;
    QString m_demo;
    QByteArray m_improntaPiccola;
    // Built once, after the fingerprint is taken, so cartellaIntatta also shows that building the
    // index leaves the folder unchanged.
    std::shared_ptr<Indice> m_indice;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_piccola = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("piccola")));
        QVERIFY(!m_piccola.isEmpty());
        m_improntaPiccola = impronta(m_piccola);
        m_indice = Indice::costruisci(m_piccola);
        m_demo = m_dir.filePath(QStringLiteral("demo"));
        QProcess p;
        // The demo program is given the target folder as its only argument; the wait allows up to
        // 600,000 ms, ten minutes, and requires exit code 0.
        p.start(QStringLiteral(TESMI_BIN_DIR "/demo/tesmi-demo"), {m_demo});
        QVERIFY(p.waitForFinished(600000));
        QCOMPARE(p.exitCode(), 0);
    }

    void parole_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("piegate");
        // Case and accent both fold away: all three spellings give "perche".
        QTest::newRow("maiuscole e accenti") << "PERCHÉ Perché perche" << QStringList{"perche", "perche", "perche"};
        // A letter followed by a separate combining accent folds like the precomposed "é".
        QTest::newRow("accento scomposto") << QString::fromUtf8("perche\xcc\x81") << QStringList{"perche"};
        // The straight and the typographic apostrophe both split words, and the elided article
        // stays a word of its own.
        QTest::newRow("elisione") << "dell'isola l’abete" << QStringList{"dell", "isola", "l", "abete"};
        // Quotes, brackets, asterisk, caret and colon act as separators, and AND is just the
        // lowercase word "and".
        QTest::newRow("sintassi come spazio") << "\"a\" AND (b*) ^c:d" << QStringList{"a", "and", "b", "c", "d"};
        QTest::newRow("caratteri di controllo") << "fo\x01glie\x1b" << QStringList{"fo", "glie"};
        // Digits are kept as words; the hyphen separates them.
        QTest::newRow("cifre") << "20-50 cm" << QStringList{"20", "50", "cm"};
        QTest::newRow("solo punteggiatura") << "!!! ... ???" << QStringList{};
    }

    void parole()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, piegate);
        ParoleItaliane p;
        QStringList r;
        for (const auto &x : p.parole(testo))
            r << QString::fromStdString(x.piegata);
        QCOMPARE(r, piegate);
    }

    void radici()
    {
        // Singular and plural, masculine and feminine meet; different words stay apart. (Where the
        // stemmer leaves two forms apart, as "ghiandolare" and "ghiandolari", the shorter stem as a
        // beginning joins them: the table of queries shows it.)
        ParoleItaliane p;
        const auto radice = [&p](const char *w) { return std::string(p.radice(w)); };
        QCOMPARE(radice("foglia"), radice("foglie"));
        QCOMPARE(radice("lanceolato"), radice("lanceolata"));
        QCOMPARE(radice("lanceolato"), radice("lanceolate"));
        QCOMPARE(radice("bianco"), radice("bianchi"));
        QVERIFY(radice("foglia") != radice("fiore"));
        // A noun the stemmer would read as a gerund with its pronoun ("ghiand-ola" as "-ando" and
        // "la") keeps the stem of its family, apart from "ghianda"; a real such gerund keeps its verb.
        QCOMPARE(radice("ghiandola"), radice("ghiandolare"));
        QCOMPARE(radice("ghiandole"), radice("ghiandolosa"));
        QVERIFY(radice("ghiandole") != radice("ghianda"));
        QCOMPARE(radice("sostituendole"), radice("sostituendo"));
    }

    void invalidoUtf8()
    {
        // Bytes that are no UTF-8 end a word, as any separator does, and never stop the reading.
        static const char byte[] = "fo\xff\xfeglie\xe2\x82 ok\xc0\xaf";
        // The length leaves out the array's terminating NUL, so only the shown bytes are read.
        const QByteArray b(byte, int(sizeof byte) - 1);
        QStringList r;
        // The callback returns true to continue; the two positions it receives are not needed
        // here.
        ParoleItaliane::perOgniParola(b.constData(), int(b.size()), [&](int, int, std::string_view s) {
            r << QString::fromUtf8(s.data(), int(s.size()));
            return true;
        });
        QCOMPARE(r, (QStringList{"fo", "glie", "ok"}));
    }

    void distanze()
    {
        // One inserted letter is distance 1.
        QCOMPARE(distanza("potentil", "potentill", 2), 1);
        QCOMPARE(distanza("bellsi", "bellis", 2), 1);   // two neighbours swapped
        // With a bound of 2, the result stops at bound + 1 = 3 once the bound is passed.
        QCOMPARE(distanza("abcdef", "uvwxyz", 2), 3);   // cut short past the bound
        // The allowed distance rises with the argument: 2 allows none, 5 allows one and 6 allows
        // two.
        QCOMPARE(Vocabolario::distanzaAmmessa(2), 0);
        QCOMPARE(Vocabolario::distanzaAmmessa(5), 1);
        QCOMPARE(Vocabolario::distanzaAmmessa(6), 2);
    }

    void piuVicino()
    {
        // The nearest term is found among terms grouped by length and passed over by their letters:
        // it must be the term a plain scan of every term finds, for words near and far, shorter and
        // longer, and at either end of the lengths held.
        std::vector<Vocabolario::Termine> termini;
        const char *stem[] = {"corbezzol", "potentill", "ghiand", "ghiandolar", "fogl", "fior", "bellis", "perenn",
                              "abet", "bianc", "lanceolat", "androce", "gial", "opposte", "ab", "a", "abcdefghijklmnop"};
        // Vote counts cycle through 1, 2, 3, 0, so that ties between equally near terms are
        // settled in more than one way.
        int voci = 1;
        for (const char *t : stem)
            termini.push_back({t, voci++ % 4});
        const Vocabolario v(termini);
        // "corbezol" lacks one z of "corbezzol", distance 1.
        QCOMPARE(v.piuVicino("corbezol", 2), std::string("corbezzol"));
        QCOMPARE(v.piuVicino("potentil", 1), std::string("potentill"));
        QCOMPARE(v.piuVicino("xyzxyzxy", 2), std::string());
        // With a bound of 0 only an exact term could match, and "corbezol" is not one.
        QCOMPARE(v.piuVicino("corbezol", 0), std::string());
        // The reference answer: a scan of every term. It keeps the smallest distance and breaks
        // ties within the bound by more votes, then by the smaller text. md starts one above the
        // bound, so the first term within the bound is always taken.
        const auto semplice = [&](std::string_view parola, int massima) {
            const Vocabolario::Termine *m = nullptr;
            int md = massima + 1;
            for (const auto &t : termini) {
                const int d = distanza(parola, t.testo, massima);
                if (d < md || (d == md && m && d <= massima && (t.voci > m->voci || (t.voci == m->voci && t.testo < m->testo)))) {
                    m = &t;
                    md = d;
                }
            }
            // Nothing within the bound gives an empty string, as piuVicino must then return.
            return m && md <= massima ? m->testo : std::string();
        };
        // Every term with one letter dropped, doubled, changed and two swapped, and a stranger word.
        for (const auto &t : termini) {
            // Variants: "zz" added at the end and "q" in front, then for each position a letter
            // dropped, doubled, changed to "e" or swapped with the next. For "ab" this gives "b",
            // "aab", "eb", "ba", "a", "abb" and "ae".
            std::vector<std::string> varianti = {t.testo + "zz", "q" + t.testo};
            for (size_t i = 0; i < t.testo.size(); ++i) {
                std::string x = t.testo;
                varianti.push_back(x.substr(0, i) + x.substr(i + 1));
                varianti.push_back(x.substr(0, i + 1) + x.substr(i));
                varianti.push_back(x.substr(0, i) + "e" + x.substr(i + 1));
                if (i + 1 < x.size()) {
                    std::swap(x[i], x[i + 1]);
                    varianti.push_back(x);
                }
            }
            for (const std::string &p : varianti)
                for (int massima = 1; massima <= 2; ++massima)
                    QCOMPARE(v.piuVicino(p, massima), semplice(p, massima));
        }
    }

    void interrogazioni_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("trovati");
        QTest::addColumn<QStringList>("esclusi");
        QTest::addColumn<QString>("intestazione");
        const int specie = int(Tipo::Specie);
        // The heading shows the query as typed, uppercase included.
        QTest::newRow("maiuscole") << "POTENTILLA" << specie << QStringList{"Potentilla erecta"} << QStringList{"Bellis perennis"}
                                   << "Risultati per «POTENTILLA»";
        // The unaccented "perche" matches "perché" in the Bellis description.
        QTest::newRow("senza accento") << "perche" << specie << QStringList{"Bellis perennis"} << QStringList{"Potentilla erecta"} << "";
        QTest::newRow("prefissi") << "bel per" << specie << QStringList{"Bellis perennis"} << QStringList{"Potentilla erecta"} << "";
        QTest::newRow("elisione") << "dell'isola" << specie << QStringList{"Abies alba"} << QStringList{"Bellis perennis"} << "";
        // Without the apostrophe, "dell isola" still matches the elided "dell'isola" in the Abies
        // alba text.
        QTest::newRow("elisione senza apostrofo") << "dell isola" << specie << QStringList{"Abies alba"} << QStringList{} << "";
        QTest::newRow("articolo eliso") << "l'abete bianco" << specie << QStringList{"Abies alba"} << QStringList{} << "";
        // The adjective finds Potentilla, whose description says "ghiandolari".
        QTest::newRow("radice") << "ghiandolare" << specie << QStringList{"Potentilla erecta"} << QStringList{} << "";
        QTest::newRow("singolare e plurale") << "foglia opposta" << specie << QStringList{"Potentilla erecta"}
                                             << QStringList{"Bellis perennis"} << "";
        // A word that matches nothing is replaced by the nearest term, and the heading shows both
        // the replacement and the original.
        QTest::newRow("errore di battitura") << "potentila" << specie << QStringList{"Potentilla erecta"} << QStringList{}
                                             << "Risultati per «potentilla» (al posto di «potentila»)";
        QTest::newRow("lettere scambiate") << "bellsi" << specie << QStringList{"Bellis perennis"} << QStringList{}
                                           << "Risultati per «bellis» (al posto di «bellsi»)";
        // A synonym's words find its valid species; the synonym is never a result of its own.
        QTest::newRow("sinonimo") << "pectinata" << specie << QStringList{"Abies alba"} << QStringList{"Abies pectinata"} << "";
        // A synonym whose valid species is missing is found under its own title.
        QTest::newRow("sinonimo senza valida") << "vecchia" << specie << QStringList{"Vecchia specie"} << QStringList{} << "";
        QTest::newRow("significato") << "piccola potente" << specie << QStringList{"Potentilla erecta"} << QStringList{} << "";
        QTest::newRow("glossario") << "stipole" << int(Tipo::Glossario) << QStringList{"Stipola"} << QStringList{} << "";
        QTest::newRow("glossario e foto") << "lanceolato" << int(Tipo::Glossario) << QStringList{"Lanceolata"} << QStringList{} << "";
        QTest::newRow("didascalia") << "lanceolato" << int(Tipo::Foto) << QStringList{"Potentilla erecta, fotografia di Mario Rossi"}
                                    << QStringList{} << "";
        QTest::newRow("fotografo") << "anna verdi" << int(Tipo::Foto) << QStringList{"Bellis perennis, fotografia di Anna Verdi"}
                                   << QStringList{"Potentilla erecta, fotografia di Mario Rossi"} << "";
        // The family description is found as a plate titled "Famiglia Rosaceae".
        QTest::newRow("tavola") << "petali rose" << int(Tipo::Tavola) << QStringList{"Famiglia Rosaceae"} << QStringList{} << "";
        QTest::newRow("lezione") << "androceo" << int(Tipo::Lezione) << QStringList{"Antofilli fertili: l'androceo"} << QStringList{} << "";
        QTest::newRow("capitolo della lezione") << "fusto ipogei" << int(Tipo::Lezione) << QStringList{"Fusti ipogei"}
                                                << QStringList{"Fusti epigei"} << "";
        QTest::newRow("sintassi come parole") << "foglie* (opposte) ^fiori" << specie << QStringList{"Potentilla erecta"}
                                              << QStringList{} << "";
        // NOT is an ordinary word and every word must match. No text holds "not", so nothing is
        // found, not even Potentilla.
        QTest::newRow("operatori come parole") << "foglie NOT opposte" << specie << QStringList{} << QStringList{"Potentilla erecta"}
                                               << "Nessun risultato per «foglie NOT opposte»";
        QTest::newRow("virgolette e due punti") << "\"nome:\" NEAR(a b)" << specie << QStringList{} << QStringList{} << "";
        // An empty query and punctuation alone give the same message.
        QTest::newRow("vuota") << "" << specie << QStringList{} << QStringList{} << "Nessuna parola da cercare: scrivere almeno una parola.";
        QTest::newRow("punteggiatura") << "?!;:,." << specie << QStringList{} << QStringList{}
                                       << "Nessuna parola da cercare: scrivere almeno una parola.";
        // 1,500 repetitions of one word still find the species.
        QTest::newRow("lunghissima") << QString(QStringLiteral("foglie ")).repeated(1500) << specie
                                     << QStringList{"Potentilla erecta"} << QStringList{} << "";
        // A single word of 10,000 letters finds nothing, and the test only checks that the search
        // completes.
        QTest::newRow("una parola lunghissima") << QString(10000, QLatin1Char('x')) << specie << QStringList{} << QStringList{}
                                                << "";
        QTest::newRow("controllo") << "\x07" "foglie\x1b" << specie << QStringList{"Potentilla erecta"} << QStringList{} << "";
    }

    void interrogazioni()
    {
        QFETCH(QString, testo);
        QFETCH(int, tipo);
        QFETCH(QStringList, trovati);
        QFETCH(QStringList, esclusi);
        QFETCH(QString, intestazione);
        const Esito e = m_indice->cerca(testo);
        // Expected titles are looked for only among results of the row's kind, while exclusions
        // apply to results of every kind.
        const QStringList t = titoli(e, Tipo(tipo));
        for (const QString &x : trovati)
            QVERIFY2(t.contains(x), qPrintable(x + " in " + t.join(", ")));
        for (const QString &x : esclusi)
            QVERIFY2(!titoli(e).contains(x), qPrintable(x));
        if (!intestazione.isEmpty())
            QCOMPARE(e.intestazione(), intestazione);
        // Counts agree with the results kept.
        for (Tipo k : Tipi)
            QCOMPARE(e.conteggi[size_t(k)], int(titoli(e, k).size()));
    }

    // The name outweighs the description, so the species named "abete" comes first. Each highlight
    // pair is a start and a length in the excerpt, and the word is marked as written:
    // "ghiandolari" for the query "ghiandolare". With a limit of 2, only two results are kept, but
    // the lesson count still totals every match, at least 5.
    void ordineEdEstratti()
    {
        // The name weighs more than a description: the species named first.
        const Esito e = m_indice->cerca(QStringLiteral("abete"));
        const QStringList t = titoli(e, Tipo::Specie);
        QVERIFY(!t.isEmpty());
        QCOMPARE(t.first(), QStringLiteral("Abies alba"));
        // The excerpt marks the matched word as written.
        const Esito f = m_indice->cerca(QStringLiteral("ghiandolare"));
        QVERIFY(!f.risultati.empty());
        const Risultato &r = f.risultati.front();
        QVERIFY(!r.evidenziate.isEmpty());
        QCOMPARE(r.estratto.mid(r.evidenziate.first().first, r.evidenziate.first().second), QStringLiteral("ghiandolari"));
        // The options: one kind, a limit.
        Opzioni o;
        o.tipo = Tipo::Lezione;
        o.limite = 2;
        const Esito g = m_indice->cerca(QStringLiteral("corolla"), o);
        QCOMPARE(int(g.risultati.size()), 2);
        QVERIFY(g.conteggi[size_t(Tipo::Lezione)] >= 5);
    }

    void senzaGlossarioNeTesti()
    {
        // No glossary table and every description Null: the rest is found as before.
        const QString base = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("nuda")), false, false);
        QVERIFY(!base.isEmpty());
        const auto indice = Indice::costruisci(base);
        QCOMPARE(titoli(indice->cerca(QStringLiteral("potentilla")), Tipo::Specie), QStringList{"Potentilla erecta"});
        // With no glossary table, the search still runs, and a glossary word gives the Nessuno
        // state.
        QCOMPARE(indice->cerca(QStringLiteral("stipola")).stato, Esito::Nessuno);
        QVERIFY(titoli(indice->cerca(QStringLiteral("gineceo")), Tipo::Lezione).contains("Antofilli fertili: Il gineceo"));
        // The caption is NULL here, so "lanceolate" finds no photograph, while the photographer's
        // name still does.
        QVERIFY(titoli(indice->cerca(QStringLiteral("lanceolate")), Tipo::Foto).isEmpty());
        QCOMPARE(titoli(indice->cerca(QStringLiteral("mario")), Tipo::Foto), QStringList{"Potentilla erecta, fotografia di Mario Rossi"});
        // An empty glossary table: no term, and the rest as before.
        const QString vuota = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("vuota")));
        // The glossary table is emptied after the archive is written but before indexing, so the
        // table exists with no rows.
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open((vuota + "/ArchivioTesmi.mdb").toUtf8().constData(), &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, "DELETE FROM Tesmi_Glossario", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const auto senzaTermini = Indice::costruisci(vuota);
        QCOMPARE(senzaTermini->cerca(QStringLiteral("stipola")).stato, Esito::Nessuno);
        QCOMPARE(senzaTermini->cerca(QStringLiteral("androceo")).stato, Esito::Trovato);
    }

    void cartellaIllegibile()
    {
        // A folder that does not exist makes building the index throw.
        QVERIFY_THROWS_EXCEPTION(std::exception, Indice::costruisci(m_dir.filePath(QStringLiteral("inesistente"))));
    }

    void demo_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("trovato");
        QTest::newRow("nome italiano") << "abete bianco" << int(Tipo::Specie) << "Abies alba";
        QTest::newRow("sinonimo") << "Abies pectinata" << int(Tipo::Specie) << "Abies alba";
        QTest::newRow("prefissi") << "bel per" << int(Tipo::Specie) << "Bellis perennis";
        QTest::newRow("descrizione") << "lingua cervina" << int(Tipo::Specie) << "Asplenium scolopendrium";
        QTest::newRow("glossario") << "achenio" << int(Tipo::Glossario) << "Achenio";
        QTest::newRow("errore") << "corbezolo" << int(Tipo::Specie) << "Arbutus unedo";
    }

    void demo()
    {
        QFETCH(QString, testo);
        QFETCH(int, tipo);
        QFETCH(QString, trovato);
        // Built on the first call and kept for the remaining data rows; demoTrovaENonTrova has a
        // separate static of its own.
        static std::shared_ptr<Indice> indice = Indice::costruisci(m_demo);
        const QStringList t = titoli(indice->cerca(testo), Tipo(tipo));
        // The expected title must be the first result of its kind, not merely present.
        QVERIFY2(!t.isEmpty() && t.first() == trovato, qPrintable(t.join(", ")));
    }

    void demoTrovaENonTrova_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("trovati");
        QTest::addColumn<QStringList>("esclusi");
        QTest::addColumn<QString>("intestazione");
        // The texts say "ghiandole" and "Ghiandola": found as they are, never taken for «ghianda».
        const QStringList ghiandole{"Prunus avium", "Euphorbia characias", "Hypericum perforatum", "Myrtus communis"};
        QTest::newRow("aggettivo della famiglia") << "ghiandolare" << ghiandole << QStringList{"Quercus robur"}
                                                  << "Risultati per «ghiandolare»";
        // The stemmer keeps "ghiandolari" apart from "ghiandol", but its singular meets it: no correction.
        QTest::newRow("plurale dell'aggettivo") << "ghiandolari" << ghiandole << QStringList{"Quercus robur"}
                                                << "Risultati per «ghiandolari»";
        QTest::newRow("plurale, il testo al singolare") << "colonnari" << QStringList{"Cupressus sempervirens"}
                                                        << QStringList{} << "Risultati per «colonnari»";
        QTest::newRow("nome") << "ghiandola" << ghiandole << QStringList{"Quercus robur"} << "Risultati per «ghiandola»";
        // "ghiande" finds the oak but none of the species whose texts say "ghiandole", so the two
        // stems stay apart both ways.
        QTest::newRow("il frutto") << "ghiande" << QStringList{"Quercus robur"} << ghiandole << "Risultati per «ghiande»";
    }

    void demoTrovaENonTrova()
    {
        QFETCH(QString, testo);
        QFETCH(QStringList, trovati);
        QFETCH(QStringList, esclusi);
        QFETCH(QString, intestazione);
        static std::shared_ptr<Indice> indice = Indice::costruisci(m_demo);
        Opzioni o;
        // A limit of 1,000 keeps every match, so an excluded title cannot be hidden by the cap.
        o.limite = 1000;
        const Esito e = indice->cerca(testo, o);
        const QStringList t = titoli(e);
        for (const QString &x : trovati)
            QVERIFY2(t.contains(x), qPrintable(x + " in " + t.join(", ")));
        for (const QString &x : esclusi)
            QVERIFY2(!t.contains(x), qPrintable(x));
        if (!intestazione.isEmpty())
            QCOMPARE(e.intestazione(), intestazione);
    }

    void estrattoComeSnippet()
    {
        // The excerpt read only as far as it needs is FTS5's own snippet, byte for byte: on every
        // row every query matches in the demo folder, at three window sizes (a window wider than
        // most names, the one the search uses, one wider than most descriptions' sentences).
        const auto indice = Indice::costruisci(m_demo);
        Database db = apriInMemoria();
        Tokenizzatore::registra(db.get());
        Estratto::registra(db.get());
        // The columns a to e receive the index's texts in order, one per column up to
        // NumeroColonne.
        eseguiSql(db.get(), "CREATE VIRTUAL TABLE v USING fts5(a, b, c, d, e, tokenize='tesmi_italiano')");
        {
            IstruzioneIndice ins(db.get(), "INSERT INTO v(rowid, a, b, c, d, e) VALUES (?, ?, ?, ?, ?, ?)");
            for (size_t i = 0; i < indice->voci().size(); ++i) {
                // Rowids start at 1: row i + 1 is entry i.
                ins.leghi(1, sqlite3_int64(i + 1));
                for (int c = 0; c < NumeroColonne; ++c)
                    ins.leghi(c + 2, indice->testi(indice->voci()[i])[size_t(c)].toStdString());
                ins.passo();
                // The statement is reset after each row so that it can be bound again.
                ins.azzera();
            }
        }
        int righe = 0, inizioTagliato = 0;
        for (const char *q : {"abete bianco", "foglie opposte fiori gialli", "corbezolo", "bel per", "androceo",
                              "lanceolate margine", "sete rossastre", "a"}) {
            // The MATCH expression is the one the index itself builds from the query.
            const std::string e = indice->espressione(QString::fromUtf8(q));
            QVERIFY(!e.empty());
            for (int parole : {3, 14, 40}) {
                // Column -1 lets FTS5 choose the column for the snippet, and estratto receives the
                // same marks, ellipsis and window in tokens.
                IstruzioneIndice st(db.get(), "SELECT snippet(v, -1, '[', ']', '…', ?2), estratto(v, '[', ']', '…', ?2) "
                                              "FROM v WHERE v MATCH ?1");
                st.leghi(1, e);
                st.leghi(2, sqlite3_int64(parole));
                while (st.passo()) {
                    const QByteArray atteso = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
                    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))), atteso);
                    ++righe;
                    // A snippet that starts with the ellipsis is a window that begins inside its
                    // text.
                    inizioTagliato += atteso.startsWith("…");
                }
            }
        }
        // Rows enough, and windows that begin inside a text, for the comparison to mean something.
        QVERIFY(righe > 500);
        QVERIFY(inizioTagliato > 50);
    }

    void comeIndiceCompleto()
    {
        // The index keeps each text once and none beside it in its entries: its results, their
        // order, counts and excerpts are those of a plain index holding every text read, ranked the
        // same way, on every row that a table of queries (typo, prefixes, stems, elision, common
        // words) finds in the demo folder.
        const auto indice = Indice::costruisci(m_demo);
        const std::vector<VoceLetta> voci = leggiVoci(*Archivio::apri(Percorsi::archivio(m_demo)));
        // Both lists hold the same entries, and 844 requires the same order too, so rowid i + 1
        // maps to voci[i].
        QCOMPARE(indice->voci().size(), voci.size());
        Database db = apriInMemoria();
        Tokenizzatore::registra(db.get());
        Estratto::registra(db.get());
        eseguiSql(db.get(), "CREATE VIRTUAL TABLE v USING fts5(a, b, c, d, e, tokenize='tesmi_italiano')");
        // The plain table ranks with bm25 weights 10, 5, 3, 2 and 1 on its five columns, the
        // ranking the index is expected to match.
        eseguiSql(db.get(), "INSERT INTO v(v, rank) VALUES ('rank', 'bm25(10.0, 5.0, 3.0, 2.0, 1.0)')");
        {
            IstruzioneIndice ins(db.get(), "INSERT INTO v(rowid, a, b, c, d, e) VALUES (?, ?, ?, ?, ?, ?)");
            for (size_t i = 0; i < voci.size(); ++i) {
                QCOMPARE(indice->voci()[i].titolo, voci[i].titolo);
                ins.leghi(1, sqlite3_int64(i + 1));
                for (int c = 0; c < NumeroColonne; ++c)
                    ins.leghi(c + 2, voci[i].testi[size_t(c)].toStdString());
                ins.passo();
                ins.azzera();
            }
        }
        int righe = 0;
        for (const char *q : {"abete bianco", "foglie opposte fiori gialli", "corbezolo", "bel per", "dell'isola",
                              "lanceolate margine", "ghiandolare", "perche", "a", "fiori"}) {
            Opzioni o;
            // 1 << 20 = 1,048,576, a limit that keeps every match.
            o.limite = 1 << 20;
            const Esito e = indice->cerca(QString::fromUtf8(q), o);
            // The plain index's rows, grouped by kind in rank order, each excerpt as the results show it.
            std::array<QStringList, NumeroTipi> attesi;
            IstruzioneIndice st(db.get(), "SELECT rowid, estratto(v, ?2, ?3, '…', 14) FROM v WHERE v MATCH ?1 ORDER BY rank");
            st.leghi(1, indice->espressione(QString::fromUtf8(q)));
            // U+E000 and U+E001 serve as the open and close marks, and the results' highlight
            // pairs are later turned into the same marks.
            st.leghi(2, QString(QChar(0xE000)).toStdString());
            st.leghi(3, QString(QChar(0xE001)).toStdString());
            while (st.passo()) {
                const sqlite3_int64 id = sqlite3_column_int64(st, 0);
                QString x = voci[size_t(id - 1)].titolo + u'|';
                for (QChar c : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))))
                    x += c.isSpace() || c.category() == QChar::Other_Control ? QChar(u' ') : c;
                attesi[size_t(voci[size_t(id - 1)].tipo)] << x;
            }
            std::array<QStringList, NumeroTipi> trovati;
            for (const Risultato &r : e.risultati) {
                QString x = r.estratto;
                // Marks are inserted from the last highlight back, and the close mark before the
                // open mark, so earlier offsets stay valid. For example, a highlight (3, 11) gets
                // U+E001 at 14, then U+E000 at 3.
                for (qsizetype k = r.evidenziate.size(); k-- > 0;) {
                    x.insert(r.evidenziate[k].first + r.evidenziate[k].second, QChar(0xE001));
                    x.insert(r.evidenziate[k].first, QChar(0xE000));
                }
                trovati[size_t(r.voce->tipo)] << r.voce->titolo + u'|' + x;
            }
            // For each kind, the titles, their order and the excerpts must match, and the count
            // must equal the rows of that kind.
            for (Tipo t : Tipi) {
                QCOMPARE(trovati[size_t(t)], attesi[size_t(t)]);
                QCOMPARE(e.conteggi[size_t(t)], int(attesi[size_t(t)].size()));
                righe += int(attesi[size_t(t)].size());
            }
        }
        QVERIFY(righe > 500);
    }

    // Declared last, so it runs after every other test. The small folder must still have the
    // fingerprint taken before the index was built.
    void cartellaIntatta()
    {
        QCOMPARE(impronta(m_piccola), m_improntaPiccola);
    }
};

// No GUI application object is created, since the search tests draw nothing.
QTEST_GUILESS_MAIN(TestRicerca)
#include "tst_ricerca.moc"
