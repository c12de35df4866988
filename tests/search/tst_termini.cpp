// The glossary's terms found in a text: a table of texts with the terms that must and must not be
// found (inflections, accents, case, elision, runs of words and overlapping terms, a term inside a
// longer word, a term in its own meaning, punctuation), and the terms read from written folders
// (no glossary table, an empty one, Null meanings, 5,000 terms, one letter and 200 characters),
// the folder left as it was.

#include "supporto/archivio_prova.h"
#include "supporto/impronta.h"

#include "search/termini_glossario.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Termine = TerminiGlossario::Termine;

std::vector<Termine> glossarioProva()
{
    const auto t = [](const char *nome, const char *significato) {
        return Termine{QString::fromUtf8(nome), QString::fromUtf8(significato), QString(), -1};
    };
    std::vector<Termine> v{
        t("A", "La prima lettera."),
        t("Brattea", ""),
        t("Capolino", "Infiorescenza di fiori sessili su un ricettacolo comune."),
        t("Caducità", "Il cadere presto."),
        t("Cono", "Infruttescenza delle conifere."),
        t("Foglia", "Organo laterale del fusto."),
        t("Foglia composta", "Foglia la cui lamina è divisa in foglioline: una foglia composta."),
        t("Glabro", "Privo di peli."),
        t("Lamina fogliare", "La parte espansa della foglia."),
        t("Lanceolata", "A forma di lancia."),
        t("Ócrea", "Guaina membranosa alla base della foglia."),
        t("Ovario", "La parte del pistillo che contiene gli ovuli."),
        t("Stipola", "Appendice alla base del picciolo."),
    };
    for (int i = 0; i < int(v.size()); ++i)
        v[size_t(i)].riga = i;
    return v;
}

// "scritto=termine" for each term found, joined by "|".
QString trovati(const TerminiGlossario &g, const QString &testo, int escluso = -1)
{
    QStringList r;
    for (const TerminiGlossario::Occorrenza &o : g.trova(testo, escluso))
        r << testo.mid(o.inizio, o.lunghezza) + QLatin1Char('=') + g.termini()[size_t(o.termine)].nome;
    return r.join(QLatin1Char('|'));
}

int indice(const TerminiGlossario &g, const QString &nome)
{
    for (const Termine &t : g.termini())
        if (t.nome == nome)
            return t.riga;
    return -1;
}

QString cartellaGlossario(const QString &base, const QString &inserimenti, bool conTabella = true)
{
    QString script = schemaArchivio();
    if (!conTabella)
        script.replace(QStringLiteral("CREATE TABLE Tesmi_Glossario (Nome TEXT, Significato TEXT, Foto TEXT);"), QString());
    script += inserimenti;
    QDir().mkpath(base);
    return scriviArchivioSQLite(base + QStringLiteral("/ArchivioTesmi.mdb"), script) ? base : QString();
}

} // namespace

class TestTermini : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TerminiGlossario m_glossario{glossarioProva()};

private slots:
    void testi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("escluso");
        QTest::addColumn<QString>("attesi");
        const QString nessuno;
        QTest::newRow("plurale e femminile") << "Foglie lanceolate, glabre." << nessuno
                                             << "Foglie=Foglia|lanceolate=Lanceolata|glabre=Glabro";
        QTest::newRow("maschile plurale") << "rami glabri e capolini" << nessuno << "glabri=Glabro|capolini=Capolino";
        QTest::newRow("maiuscole") << "FOGLIA COMPOSTA" << nessuno << "FOGLIA COMPOSTA=Foglia composta";
        QTest::newRow("accenti del testo") << "la caducita delle ocree" << nessuno << "caducita=Caducità|ocree=Ócrea";
        QTest::newRow("accenti scritti altrimenti") << "CADUCITÀ, òcrea" << nessuno << "CADUCITÀ=Caducità|òcrea=Ócrea";
        QTest::newRow("elisione") << "l'ovario, dell'ovario e nell’ovario" << nessuno
                                  << "ovario=Ovario|ovario=Ovario|ovario=Ovario";
        QTest::newRow("il più lungo prima") << "una foglia composta e una foglia" << nessuno
                                            << "foglia composta=Foglia composta|foglia=Foglia";
        QTest::newRow("termine di parole su due righe") << "lamina\nfogliare" << nessuno << "lamina\nfogliare=Lamina fogliare";
        QTest::newRow("la virgola separa") << "foglia, composta" << nessuno << "foglia=Foglia";
        QTest::newRow("il punto separa") << "lamina. Fogliare" << nessuno << "";
        QTest::newRow("punteggiatura attorno") << "(stipole), «ovario»; \"capolino\"." << nessuno
                                               << "stipole=Stipola|ovario=Ovario|capolino=Capolino";
        QTest::newRow("dentro una parola più lunga") << "sottofoglia ovariforme capolinetto" << nessuno << "";
        // Words the stemmer joins to a term but made from it, not its inflections.
        // "con" has the stem of "cono": a function word is a term's word only as written.
        QTest::newRow("parole funzionali") << "con i coni, con il cono" << nessuno << "coni=Cono|cono=Cono";
        QTest::newRow("parole derivate") << "margine fogliare, stipolato" << nessuno << "";
        QTest::newRow("con il trattino") << "foglie lanceolato-ovate" << nessuno << "foglie=Foglia|lanceolato=Lanceolata";
        QTest::newRow("senza significato") << "brattee e brattea" << nessuno << "";
        QTest::newRow("una lettera") << "a A a" << nessuno << "";
        QTest::newRow("nel proprio significato") << "Foglia la cui lamina è divisa: una foglia composta." << "Foglia composta"
                                                 << "Foglia=Foglia|foglia=Foglia";
        QTest::newRow("nel significato di un'altra") << "Foglia con stipole" << "Foglia" << "stipole=Stipola";
        QTest::newRow("fuori dal piano di base") << "🌿 foglia 𝔉 ovario" << nessuno << "foglia=Foglia|ovario=Ovario";
        QTest::newRow("vuoto") << "" << nessuno << "";
        QTest::newRow("solo punteggiatura") << "?!, ;" << nessuno << "";
    }

    void testi()
    {
        QFETCH(QString, testo);
        QFETCH(QString, escluso);
        QFETCH(QString, attesi);
        QCOMPARE(trovati(m_glossario, testo, escluso.isEmpty() ? -1 : indice(m_glossario, escluso)), attesi);
    }

    void posizioni()
    {
        // In UTF-16 units: a character outside the basic plane counts two, as QString counts it.
        const QString testo = QStringLiteral("🌿 l'ovario");
        const auto o = m_glossario.trova(testo);
        QCOMPARE(int(o.size()), 1);
        QCOMPARE(o[0].inizio, 5);
        QCOMPARE(o[0].lunghezza, 6);
        // Combining accents belong to their letter, so the span ends after them.
        const QString composto = QStringLiteral("caducita\u0300 x");
        const auto c = m_glossario.trova(composto);
        QCOMPARE(int(c.size()), 1);
        QCOMPARE(c[0].lunghezza, 9);
    }

    void collegabili()
    {
        // Without a meaning, of one letter: not offered.
        QCOMPARE(m_glossario.collegabili(), m_glossario.termini().size() - 2);
    }

    void cartelle()
    {
        const auto leggi = [this](const char *nome, const QString &inserimenti, bool conTabella = true) {
            return TerminiGlossario::perCartella(cartellaGlossario(m_dir.filePath(QString::fromLatin1(nome)), inserimenti, conTabella));
        };
        const auto g1 = leggi("senza_tabella", QString(), false);
        QVERIFY(g1->termini().empty());
        QVERIFY(g1->trova(QStringLiteral("foglie e ovario")).empty());

        const auto g2 = leggi("vuoto", QString());
        QVERIFY(g2->termini().empty());
        QVERIFY(g2->trova(QStringLiteral("foglie")).empty());

        const auto g3 = TerminiGlossario::perCartella(m_dir.filePath(QStringLiteral("assente")));
        QVERIFY(g3->termini().empty());

        // Null meanings and pictures, a term of one letter and one of 200 characters, 5,000 terms.
        QString righe = QStringLiteral("INSERT INTO Tesmi_Glossario VALUES ('Stipola', 'Appendice.', NULL),"
                                       " ('Brattea', NULL, 'b.jpg'), ('A', 'Lettera.', NULL), (NULL, 'Senza nome.', NULL),"
                                       " ('%1', 'Lungo.', NULL), ('%2', 'Lungo di parole.', NULL)")
                            .arg(QString(200, QLatin1Char('x')), QStringLiteral("parola ").repeated(28).trimmed());
        for (int i = 0; i < 5000; ++i)
            righe += QStringLiteral(", ('Termine%1 prova', 'Significato %1.', 't%1.jpg')").arg(i);
        righe += QLatin1Char(';');
        const QString grande = cartellaGlossario(m_dir.filePath(QStringLiteral("grande")), righe);
        const auto g4 = TerminiGlossario::perCartella(grande);
        const QByteArray prima = impronta(grande);
        QCOMPARE(int(g4->termini().size()), 5006);
        QCOMPARE(trovati(*g4, QStringLiteral("stipole, brattee, a, termine4999 prove, termine12 e ") + QString(200, QLatin1Char('x'))
                                  + QStringLiteral(" parola parola")),
                 QStringLiteral("stipole=Stipola|termine4999 prove=Termine4999 prova"));
        // Read by position, in the glossary's order; the same archive gives the same set.
        const auto &t = g4->termini();
        const auto stipola = std::find_if(t.begin(), t.end(), [](const Termine &x) { return x.nome == QLatin1String("Stipola"); });
        QVERIFY(stipola != t.end());
        QCOMPARE(stipola->significato, QStringLiteral("Appendice."));
        QCOMPARE(stipola->riga, int(stipola - t.begin()));
        QVERIFY(TerminiGlossario::perCartella(grande) == g4);
        QCOMPARE(impronta(grande), prima);
    }
};

QTEST_GUILESS_MAIN(TestTermini)
#include "tst_termini.moc"
