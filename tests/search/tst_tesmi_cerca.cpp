// tesmi-cerca on the small written folder: its exit statuses, its JSON, bytes that are no UTF-8 on
// its command line, and the folder left as it was.

#include "supporto/stile_testi.h"
#include "supporto/impronta.h"
#include "archivio_ricerca.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Programma = QStringLiteral(TESMI_BIN_DIR "/app/tesmi-cerca");

struct Esito
{
    int stato;
    QByteArray uscita;
    QByteArray errori;
};

Esito cerca(const QStringList &argomenti)
{
    QProcess p;
    p.start(Programma, argomenti);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(), p.readAllStandardError()};
}


} // namespace

class TestTesmiCerca : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_base;
    QByteArray m_impronta;

private slots:
    void initTestCase()
    {
        m_base = scriviCartellaRicerca(m_dir.filePath(QStringLiteral("base")));
        QVERIFY(!m_base.isEmpty());
        m_impronta = impronta(m_base);
    }

    void stati_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("contiene");
        const QString c = QStringLiteral("--cartella");
        QTest::newRow("trovato") << QStringList{c, m_base, "bel", "per"} << 0 << "Bellis perennis -> atlante, specie «Bellis perennis»";
        QTest::newRow("estratto") << QStringList{c, m_base, "ghiandolare"} << 0 << "[ghiandolari]";
        QTest::newRow("correzione") << QStringList{c, m_base, "potentila"} << 0 << "Risultati per «potentilla» (cercavi «potentila»)";
        QTest::newRow("foto") << QStringList{c, m_base, "--tipo", "foto", "anna"} << 0 << "fotografia «b1.jpg»";
        QTest::newRow("tavola") << QStringList{c, m_base, "petali"} << 0 << "nodo 5 «Rosaceae»";
        QTest::newRow("lezione") << QStringList{c, m_base, "androceo"} << 0 << "morfologia, pagina E9";
        QTest::newRow("glossario") << QStringList{c, m_base, "stipole"} << 0 << "glossario, termine «Stipola»";
        QTest::newRow("nulla") << QStringList{c, m_base, "zzzzqqq"} << 1 << "Nessun risultato per «zzzzqqq»";
        QTest::newRow("nulla di quel tipo") << QStringList{c, m_base, "--tipo", "lezioni", "pectinata"} << 1 << "";
        QTest::newRow("operatori") << QStringList{c, m_base, "foglie", "AND", "NOT", "(opposte)"} << 1 << "Nessun risultato";
        QTest::newRow("solo punteggiatura") << QStringList{c, m_base, "?!"} << 1 << "Nessuna parola da cercare";
        QTest::newRow("cartella assente") << QStringList{c, m_dir.filePath("assente"), "rosa"} << 2 << "";
        QTest::newRow("cartella senza archivio") << QStringList{c, m_dir.path(), "rosa"} << 2 << "";
        QTest::newRow("senza testo") << QStringList{c, m_base} << 64 << "";
        QTest::newRow("tipo sconosciuto") << QStringList{c, m_base, "--tipo", "piante", "rosa"} << 64 << "";
        QTest::newRow("limite non valido") << QStringList{c, m_base, "--limite", "0", "rosa"} << 64 << "";
        QTest::newRow("opzione sconosciuta") << QStringList{"--nulla", "rosa"} << 64 << "";
        QTest::newRow("aiuto") << QStringList{"--help"} << 0 << "--limite";
        QTest::newRow("versione") << QStringList{"--version"} << 0 << "tesmi-cerca";
    }

    void stati()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, stato);
        QFETCH(QString, contiene);
        const Esito e = cerca(argomenti);
        QVERIFY2(e.stato == stato, e.uscita + e.errori);
        QVERIFY2(QString::fromUtf8(e.uscita).contains(contiene), e.uscita.constData());
        if (stato == 2)
            QVERIFY(!e.errori.isEmpty());
        // A failure is one line in the tools' form.
        if (stato >= 2) {
            const QString riga = QString::fromUtf8(e.errori).trimmed();
            QVERIFY2(riga.startsWith(QStringLiteral("tesmi-cerca: ")) && riga.endsWith(QLatin1Char('.'))
                         && !riga.contains(QLatin1Char('\n')),
                     qPrintable(riga));
            VERIFICA_STILE(riga);
        }
    }

    void json()
    {
        const Esito e = cerca({QStringLiteral("--cartella"), m_base, QStringLiteral("--json"), QStringLiteral("--limite"),
                               QStringLiteral("1"), QStringLiteral("lanceolato")});
        QCOMPARE(e.stato, 0);
        QJsonParseError err;
        const QJsonObject o = QJsonDocument::fromJson(e.uscita, &err).object();
        QCOMPARE(err.error, QJsonParseError::NoError);
        QCOMPARE(o.value("conteggi").toObject().value("glossario").toInt(), 1);
        QCOMPARE(o.value("conteggi").toObject().value("foto").toInt(), 1);
        QCOMPARE(o.value("corretto").toBool(), false);
        const QJsonArray r = o.value("risultati").toArray();
        QVERIFY(!r.isEmpty());
        bool foto = false;
        for (const QJsonValue &v : r) {
            const QJsonObject x = v.toObject();
            if (x.value("tipo").toString() != "foto")
                continue;
            foto = true;
            QCOMPARE(x.value("foto").toString(), QStringLiteral("p0.jpg"));
            QCOMPARE(x.value("chiave").toString(), QStringLiteral("Potentilla erecta"));
            const QJsonArray ev = x.value("evidenziate").toArray().at(0).toArray();
            QCOMPARE(x.value("estratto").toString().mid(ev.at(0).toInt(), ev.at(1).toInt()), QStringLiteral("lanceolate"));
        }
        QVERIFY(foto);
    }

    void utf8NonValido()
    {
        // Bytes the shell passes as they are: a word cut by them is still searched.
        QProcess p;
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --cartella \"$1\" \"$(printf 'ghiandolari\\377\\376')\""),
                                            Programma, m_base});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("Potentilla erecta"));
    }

    void cartellaIntatta()
    {
        QCOMPARE(impronta(m_base), m_impronta);
    }
};

QTEST_GUILESS_MAIN(TestTesmiCerca)
#include "tst_tesmi_cerca.moc"
