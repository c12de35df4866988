// The glossary's terms built once per archive right after its preparation, the search index once
// at the first search: one build while a card on the interface thread and a search on another
// thread ask meanwhile, with the results of an index built directly; no index until a search asks;
// another folder giving the build up; a file changed since built anew; a damaged archive silent
// until the search asks, then the search's own message. The folders are left as they were.

#include "common/preparazione_ricerca.h"

#include "archive/archivio.h"
#include "archive/errore_archivio.h"
#include "archive/lettore_access.h"
#include "archive/percorsi.h"
#include "search/indice_ricerca.h"
#include "search/termini_glossario.h"
#include "supporto/archivio_prova.h"
#include "supporto/impronta.h"
#include "supporto/lettore_contato.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

namespace {

const QString NomeArchivio = QStringLiteral("ArchivioTesmi.mdb");

bool scriviBase(const QString &base, int termini)
{
    QString script = schemaArchivio();
    script += QStringLiteral("INSERT INTO Tesmi_Specie (ListaGeneri, ListaSpecie, Genere, Specie, DescrizioneSpecie, IDSpecie)"
                             " VALUES ('Acer campestre', 'campestre Acer', 'Acer', 'campestre', 'Foglie opposte con stipole.', 1);");
    for (int i = 0; i < termini; ++i)
        script += QStringLiteral("INSERT INTO Tesmi_Glossario VALUES ('Stipola%1', 'Appendice del picciolo.', NULL);").arg(i);
    script += QStringLiteral("INSERT INTO Tesmi_Glossario VALUES ('Stipola', 'Appendice alla base del picciolo.', NULL);");
    return QDir().mkpath(base) && scriviArchivioSQLite(base + QLatin1Char('/') + NomeArchivio, script);
}

// The titles a search finds, best first.
QStringList titoli(const Ricerca::Indice &indice, const QString &testo)
{
    QStringList t;
    for (const Ricerca::Risultato &r : indice.cerca(testo).risultati)
        t << r.voce->titolo;
    return t;
}

void prepara(const QString &base)
{
    Archivio::prepara(Percorsi::archivio(base));
    PreparazioneRicerca::avvia(base);
}

} // namespace

class TestPreparazioneRicerca : public QObject
{
    Q_OBJECT

    QString m_lettore;
    QString m_cartellaIniziale;

private slots:
    void initTestCase()
    {
        m_lettore = Archivio::lettoreAccess();
        m_cartellaIniziale = QDir::currentPath();
    }
    void cleanup()
    {
        PreparazioneRicerca::annulla();
        Archivio::dimenticaCache();
        Archivio::impostaLettoreAccess(m_lettore);
        QDir::setCurrent(m_cartellaIniziale);
    }

    // The archive still being read when a card (on the interface thread, in the event loop) and
    // the search (on a thread of its own) ask: one build, one read, the same index for both, and
    // the results of an index built directly.
    void unaCostruzione()
    {
        QTemporaryDir d, conta;
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), d.filePath(NomeArchivio)));
        Archivio::impostaLettoreAccess(lettoreContato(conta, m_lettore, 0.5));
        const QByteArray prima = impronta(d.path());
        QDir::setCurrent(d.path());
        const int costruzioni = PreparazioneRicerca::costruzioni();

        prepara(d.path());
        auto ricerca = std::async(std::launch::async, [&] { return PreparazioneRicerca::indice(d.path()); });
        bool giroDiEventi = false;
        QTimer::singleShot(0, [&] { giroDiEventi = true; });
        const auto termini = PreparazioneRicerca::termini(d.path());
        QVERIFY(giroDiEventi);   // the card's wait kept the event loop running
        const auto indice = ricerca.get();
        QVERIFY(indice);
        QVERIFY(termini->collegabili() > 0);
        QCOMPARE(PreparazioneRicerca::indice(d.path()), indice);
        QCOMPARE(PreparazioneRicerca::termini(d.path()), termini);
        QCOMPARE(PreparazioneRicerca::costruzioni(), costruzioni + 1);
        QCOMPARE(letture(conta), LettoreAccess::lettori());

        const auto diretto = Ricerca::Indice::costruisci(d.path());
        QCOMPARE(indice->voci().size(), diretto->voci().size());
        QVERIFY(!indice->voci().empty());
        for (const QString &testo : {indice->voci().front().titolo, indice->voci().back().titolo, QStringLiteral("foglie")})
            QCOMPARE(titoli(*indice, testo), titoli(*diretto, testo));
        QCOMPARE(letture(conta), LettoreAccess::lettori());
        QCOMPARE(impronta(d.path()), prima);
    }

    // The preparation builds the terms and leaves the search index to the first search, which
    // builds it once for every search after it.
    void indiceAllaPrimaRicerca()
    {
        QTemporaryDir d;
        QVERIFY(scriviBase(d.path(), 2));
        QDir::setCurrent(d.path());
        const int indici = PreparazioneRicerca::indici();
        prepara(d.path());
        QCOMPARE(PreparazioneRicerca::termini(d.path())->termini().size(), size_t(3));
        QCOMPARE(PreparazioneRicerca::indici(), indici);
        const auto indice = PreparazioneRicerca::indice(d.path());
        QCOMPARE(titoli(*indice, QStringLiteral("stipole")).value(0), QStringLiteral("Acer campestre"));
        QCOMPARE(PreparazioneRicerca::indice(d.path()), indice);
        QCOMPARE(PreparazioneRicerca::indici(), indici + 1);
    }

    // Another folder prepared while the first one's archive is still being read: the first build
    // is given up (its waiting search told so, no index), the second one ready.
    void altraCartella()
    {
        QTemporaryDir prima, seconda, conta;
        QVERIFY(QFile::copy(QStringLiteral(TESMI_TEST_DATI "/archivio-small.mdb"), prima.filePath(NomeArchivio)));
        QVERIFY(scriviBase(seconda.path(), 0));
        Archivio::impostaLettoreAccess(lettoreContato(conta, m_lettore, -1));
        const int costruzioni = PreparazioneRicerca::costruzioni();

        QDir::setCurrent(prima.path());
        prepara(prima.path());
        auto ricerca = std::async(std::launch::async, [&] { return PreparazioneRicerca::indice(prima.path()); });
        QTRY_VERIFY(letture(conta) > 0);
        QDir::setCurrent(seconda.path());
        prepara(seconda.path());
        QVERIFY_THROWS_EXCEPTION(LetturaAnnullata, ricerca.get());

        const auto indice = PreparazioneRicerca::indice(seconda.path());
        QCOMPARE(titoli(*indice, QStringLiteral("stipole")), QStringList({QStringLiteral("Acer campestre"), QStringLiteral("Stipola")}));
        QCOMPARE(PreparazioneRicerca::costruzioni(), costruzioni + 2);
    }

    // The archive rewritten after its build (another size, a later time): built anew, with the
    // new terms.
    void archivioCambiato()
    {
        QTemporaryDir d;
        QVERIFY(scriviBase(d.path(), 0));
        QDir::setCurrent(d.path());
        prepara(d.path());
        const auto primi = PreparazioneRicerca::termini(d.path());
        QCOMPARE(primi->termini().size(), size_t(1));
        const int costruzioni = PreparazioneRicerca::costruzioni();

        QVERIFY(scriviBase(d.path(), 3));
        QFile f(d.filePath(NomeArchivio));
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
        f.close();
        prepara(d.path());
        const auto nuovi = PreparazioneRicerca::termini(d.path());
        QCOMPARE(nuovi->termini().size(), size_t(4));
        QCOMPARE(PreparazioneRicerca::indice(d.path())->cerca(QStringLiteral("stipola")).conteggi[size_t(Ricerca::Tipo::Glossario)], 4);
        QCOMPARE(PreparazioneRicerca::costruzioni(), costruzioni + 1);
    }

    // A damaged archive: nothing thrown by the preparation; the search, when asked, gives the
    // message it always gave, and the cards no terms.
    void archivioRovinato()
    {
        QTemporaryDir d;
        QFile f(d.filePath(NomeArchivio));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
        f.close();
        QDir::setCurrent(d.path());
        prepara(d.path());
        QString dallaPreparazione;
        try {
            PreparazioneRicerca::indice(d.path());
        } catch (const ErroreArchivio &e) {
            dallaPreparazione = e.messaggio();
        }
        QString diretto;
        try {
            Ricerca::Indice::costruisci(d.path());
        } catch (const ErroreArchivio &e) {
            diretto = e.messaggio();
        }
        QVERIFY(!diretto.isEmpty());
        QCOMPARE(dallaPreparazione, diretto);
        QCOMPARE(PreparazioneRicerca::termini(d.path())->termini().size(), size_t(0));
    }
};

QTEST_MAIN(TestPreparazioneRicerca)
#include "tst_preparazione_ricerca.moc"
