// The demo base folder as the generator writes it: column order, the data rules the atlas relies
// on, every picture the archive names, the glossary pictures' fit in the window, same bytes on a
// second run, and the refusal to touch a folder it did not write.

#include "topics/argomenti.h"
#include "supporto/stile_testi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using Riga = QVector<std::optional<QString>>;

QString generatore() { return QStringLiteral(TESMI_BIN_DIR "/demo/tesmi-demo"); }

int esegui(const QStringList &argomenti, QByteArray *uscita = nullptr, QByteArray *errori = nullptr)
{
    QProcess p;
    p.start(generatore(), argomenti);
    if (!p.waitForFinished(600000))
        return -1;
    if (uscita)
        *uscita = p.readAllStandardOutput();
    if (errori)
        *errori = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QMap<QString, QByteArray> impronte(const QString &cartella)
{
    QMap<QString, QByteArray> m;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            m.insert(QDir(cartella).relativeFilePath(f), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return m;
}


// The JPEG thumbnail an EXIF APP1 segment right after SOI carries in IFD1, read as any EXIF reader
// does; empty when the file has no such segment or it is malformed.
QByteArray miniaturaExif(const QByteArray &f)
{
    auto u16 = [](const QByteArray &a, qsizetype i) { return i + 2 <= a.size() ? (quint8(a[i]) << 8) | quint8(a[i + 1]) : -1; };
    if (u16(f, 0) != 0xFFD8 || u16(f, 2) != 0xFFE1)
        return {};
    const int lunghezza = u16(f, 4);
    const QByteArray t = f.mid(6, lunghezza - 2);
    if (!t.startsWith(QByteArray("Exif\0\0", 6)))
        return {};
    const QByteArray tiff = t.mid(6);
    if (!tiff.startsWith("MM") || u16(tiff, 2) != 42)
        return {};
    auto u32 = [&](qsizetype i) { return u16(tiff, i) < 0 || u16(tiff, i + 2) < 0 ? -1LL : (qint64(u16(tiff, i)) << 16) | u16(tiff, i + 2); };
    const qint64 ifd0 = u32(4);
    const int voci0 = u16(tiff, ifd0);
    if (voci0 < 0)
        return {};
    const qint64 ifd1 = u32(ifd0 + 2 + 12 * voci0);
    const int voci1 = u16(tiff, ifd1);
    qint64 inizio = -1, dimensione = -1;
    for (int i = 0; i < voci1; ++i) {
        const qint64 v = ifd1 + 2 + 12 * i;
        if (u16(tiff, v) == 0x0201)
            inizio = u32(v + 8);
        else if (u16(tiff, v) == 0x0202)
            dimensione = u32(v + 8);
    }
    if (inizio <= 0 || dimensione <= 0 || inizio + dimensione > tiff.size())
        return {};
    return tiff.mid(inizio, dimensione);
}

// A refusal is one line in the tools' form, "tesmi-demo: message.", in the style of the texts and
// with what to do.
void verificaRigaDiErrore(const QByteArray &errori)
{
    const QString riga = QString::fromUtf8(errori);
    QVERIFY2(riga.startsWith(QStringLiteral("tesmi-demo: ")) && riga.endsWith(QStringLiteral(".\n"))
                 && riga.count(QLatin1Char('\n')) == 1,
             qPrintable(riga));
    QVERIFY2(riga.contains(QStringLiteral("Spostarli")) || riga.contains(QStringLiteral("Indicare")), qPrintable(riga));
    VERIFICA_STILE(riga);
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_cartella;
    sqlite3 *m_db = nullptr;

    QVector<Riga> righe(const char *sql)
    {
        QVector<Riga> r;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            qWarning("%s: %s", sql, sqlite3_errmsg(m_db));
            return r;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            Riga riga;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    riga << std::nullopt;
                else
                    riga << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            }
            r << riga;
        }
        sqlite3_finalize(st);
        return r;
    }

    QStringList colonne(const QString &tabella)
    {
        QStringList c;
        const QByteArray sql = "PRAGMA table_info(" + tabella.toUtf8() + ")";
        for (const Riga &r : righe(sql.constData()))
            c << r.at(1).value_or(QString());
        return c;
    }

    bool esiste(const QString &sotto, const QString &nome)
    {
        return !nome.isEmpty() && QFileInfo(QDir(m_cartella).filePath(sotto + u'/' + nome)).isFile();
    }

    // CTest runs the suite as three entries side by side, each well within its time limit: the
    // largest-scale profile ("grande") and the camera profile ("fotocamera"), each generating a
    // folder of its own, and everything on the demo folder ("base"). Run by hand, without the
    // variable, it runs whole.
    static QByteArray parte() { return qgetenv("TESMI_DEMO_PARTE"); }
    static QByteArray parteDi(const QByteArray &funzione)
    {
        return funzione == "profiloGrande" ? "grande" : funzione == "fotografieDaFotocamera" ? "fotocamera" : "base";
    }

private slots:
    void init()
    {
        const QByteArray sua = parteDi(QTest::currentTestFunction());
        if (!parte().isEmpty() && parte() != sua)
            QSKIP(qPrintable(QStringLiteral("questa prova gira nella parte «%1» della suite").arg(QLatin1String(sua))));
    }

    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        if (!parte().isEmpty() && parte() != "base")
            return;   // the demo folder is the base part's
        m_cartella = m_tmp.filePath(QStringLiteral("base"));
        QByteArray uscita, errori;
        QCOMPARE(esegui({m_cartella}, &uscita, &errori), 0);
        // Nothing but the one summary line.
        QVERIFY2(errori.isEmpty(), errori.constData());
        QCOMPARE(uscita.count('\n'), 1);
        const QByteArray archivio = QFile::encodeName(QDir(m_cartella).filePath(QStringLiteral("ArchivioTesmi.mdb")));
        QCOMPARE(sqlite3_open_v2(archivio.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    }

    void cleanupTestCase() { sqlite3_close(m_db); }

    void ordineColonne_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("Tesmi_Generi") << "Tesmi_Generi"
            << QStringList{"IDSAGenere", "Divisione", "Classe", "Famiglia", "Genere", "CodAlbDivisione", "CodAlbClasse",
                           "CodAlbFamiglia", "CodAlbGenere", "IDDivisione", "IDClasse", "IDFamiglia", "NomeFotoDivisione",
                           "NomeFotoClasse", "NomeFotoFamiglia", "NomeFotoGenere", "DescrizioneDivisione",
                           "DescrizioneClasse", "DescrizioneFamiglia", "DescrizioneGenere"};
        const QStringList specie{"ListaGeneri", "ListaSpecie", "Divisione", "Classe", "Famiglia", "Genere", "Specie",
                                 "Autore", "Significato", "Sin", "GenereValido", "SpecieValida", "Com",
                                 "DescrizioneSpecie", "Atlante", "Zubra", "Mivol", "IDSpecie"};
        QTest::newRow("Tesmi_Specie") << "Tesmi_Specie" << specie;
        QTest::newRow("SASpecie") << "SASpecie" << (QStringList(specie) << "IdValido");
        // The thumbnail pages read the third and the sixth column by position.
        QTest::newRow("Tesmi_Foto") << "Tesmi_Foto"
            << QStringList{"Divisione", "Classe", "ListaGeneri", "Famiglia", "Genere", "NomeFoto", "ListaSpecie", "Ord",
                           "AutoreFoto", "DescrizioneFoto"};
        QTest::newRow("SAFotoTesmi") << "SAFotoTesmi" << QStringList{"NomeFoto", "AutoreFoto", "DescrizioneFoto", "ListaGeneri"};
        // The glossary reads term, meaning and picture by position.
        QTest::newRow("Tesmi_Glossario") << "Tesmi_Glossario" << QStringList{"Nome", "Descrizione", "NomeFoto"};
    }

    void ordineColonne()
    {
        QFETCH(QString, tabella);
        QFETCH(QStringList, attese);
        QCOMPARE(colonne(tabella), attese);
    }

    void quantita()
    {
        // The content the demo promises: a real sample, not a stub.
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE Sin IS NULL").size() >= 100);
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE Sin = 'SIN'").size() >= 15);
        QVERIFY(righe("SELECT DISTINCT Divisione FROM Tesmi_Generi").size() >= 3);
        QVERIFY(righe("SELECT DISTINCT Classe FROM Tesmi_Generi").size() >= 6);
        QVERIFY(righe("SELECT DISTINCT Famiglia FROM Tesmi_Generi").size() >= 20);
        QVERIFY(righe("SELECT * FROM Tesmi_Glossario").size() >= 150);
        QVERIFY(righe("SELECT * FROM Tesmi_Glossario WHERE NomeFoto <> ''").size() >= 20);
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE length(DescrizioneSpecie) > 800").size() >= 3);
        // Every class of the card, and the empty one.
        QSet<QString> classi;
        for (const Riga &r : righe("SELECT DISTINCT Com FROM Tesmi_Specie"))
            classi.insert(r.at(0).value_or(QStringLiteral("<Null>")));
        QCOMPARE(classi, (QSet<QString>{"MORTALE", "VELENOSO", "TOSSICO", "NON COMMESTIBILE", "SENZA VALORE", "COMMESTIBILE", ""}));
    }

    void glossarioSuTutteLeLettere()
    {
        QSet<QChar> iniziali;
        for (const Riga &r : righe("SELECT Nome FROM Tesmi_Glossario"))
            iniziali.insert(r.at(0)->at(0).toUpper());
        for (QChar c : QStringLiteral("ABCDEFGHILMNOPQRSTUVZ"))
            QVERIFY2(iniziali.contains(c), qPrintable(QStringLiteral("nessun termine con la %1").arg(c)));
    }

    void generi()
    {
        const QVector<Riga> g = righe("SELECT IDSAGenere, Divisione, Classe, Famiglia, Genere, CodAlbDivisione, CodAlbClasse, "
                                      "CodAlbFamiglia, CodAlbGenere FROM Tesmi_Generi ORDER BY Divisione, Classe, Famiglia, Genere");
        QVERIFY(!g.isEmpty());
        // For each level: the parent's name, the node's name, its code. Codes are unique within the
        // parent, name and code go together, and codes rise with the names.
        QMap<QString, QMap<QString, int>> codici[4];
        for (const Riga &r : g) {
            QVERIFY(r.at(0).has_value());
            const int id = r.at(0)->toInt();
            QVERIFY2(id != 0 && id != 1, qPrintable(*r.at(4)));
            for (int l = 0; l < 4; ++l) {
                QVERIFY(r.at(1 + l).has_value() && r.at(5 + l).has_value());
                bool ok = false;
                const int codice = r.at(5 + l)->toInt(&ok);
                QVERIFY2(ok && codice > 0 && codice <= 32767, qPrintable(*r.at(5 + l)));
                const QString padre = l == 0 ? QString() : *r.at(l);
                const QString nome = *r.at(1 + l);
                auto &figli = codici[l][padre];
                if (figli.contains(nome))
                    QCOMPARE(figli.value(nome), codice);
                else {
                    for (auto it = figli.cbegin(); it != figli.cend(); ++it)
                        QVERIFY2(it.value() < codice, qPrintable(nome + QStringLiteral(" dopo ") + it.key()));
                    figli.insert(nome, codice);
                }
            }
        }
        for (const Riga &r : righe("SELECT NomeFotoDivisione, NomeFotoClasse, NomeFotoFamiglia, NomeFotoGenere FROM Tesmi_Generi"))
            for (const auto &n : r)
                QVERIFY2(esiste(QStringLiteral("Tavole"), n.value_or(QString())), qPrintable(n.value_or(QStringLiteral("<Null>"))));
        QVERIFY(esiste(QStringLiteral("Tavole"), QStringLiteral("Tavola_non_disponibile.jpg")));
        // Every genus with species, and every species' genus in the tree.
        QVERIFY(righe("SELECT Genere FROM Tesmi_Generi WHERE Genere NOT IN (SELECT Genere FROM Tesmi_Specie)").isEmpty());
        QVERIFY(righe("SELECT Genere FROM Tesmi_Specie WHERE Sin IS NULL AND Genere NOT IN (SELECT Genere FROM Tesmi_Generi)").isEmpty());
    }

    void specie()
    {
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE Com IS NULL").isEmpty());
        QVERIFY(righe("SELECT * FROM SASpecie WHERE Com IS NULL").isEmpty());
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE Sin IS NULL AND ListaGeneri <> Genere || ' ' || Specie").isEmpty());
        QVERIFY(righe("SELECT IDSpecie FROM Tesmi_Specie GROUP BY IDSpecie HAVING count(*) > 1").isEmpty());
        QVERIFY(righe("SELECT ListaGeneri FROM Tesmi_Specie GROUP BY ListaGeneri HAVING count(*) > 1").isEmpty());
        // SASpecie holds the same entries.
        QVERIFY(righe("SELECT ListaGeneri FROM Tesmi_Specie EXCEPT SELECT ListaGeneri FROM SASpecie").isEmpty());
        QVERIFY(righe("SELECT ListaGeneri FROM SASpecie EXCEPT SELECT ListaGeneri FROM Tesmi_Specie").isEmpty());
        // A valid species points to nothing; a synonym points to its valid species, in both tables.
        QVERIFY(righe("SELECT * FROM SASpecie WHERE (Sin IS NULL OR Sin <> 'SIN') AND IdValido IS NOT NULL").isEmpty());
        const QVector<Riga> sin = righe(
            "SELECT s.ListaGeneri, s.IdValido, v.IDSpecie, v.Genere, v.Specie, s.GenereValido, s.SpecieValida, v.Sin "
            "FROM SASpecie s LEFT JOIN SASpecie v ON CAST(v.IDSpecie AS TEXT) = s.IdValido WHERE s.Sin = 'SIN'");
        QVERIFY(sin.size() >= 15);
        for (const Riga &r : sin) {
            QVERIFY2(r.at(2).has_value(), qPrintable(*r.at(0)));
            QCOMPARE(r.at(3), r.at(5));
            QCOMPARE(r.at(4), r.at(6));
            QVERIFY2(!r.at(7).has_value(), qPrintable(*r.at(0) + QStringLiteral(" punta a un altro sinonimo")));
        }
    }

    void fotografie()
    {
        // Ord 0 for the main photograph, then 1, 2, ... within each species.
        QMap<QString, QList<int>> ordini;
        for (const Riga &r : righe("SELECT ListaGeneri, Ord FROM Tesmi_Foto ORDER BY ListaGeneri, Ord"))
            ordini[*r.at(0)] << r.at(1)->toInt();
        QVERIFY(!ordini.isEmpty());
        for (auto it = ordini.cbegin(); it != ordini.cend(); ++it) {
            QVERIFY2(it.value().size() <= 5, qPrintable(it.key()));
            for (int i = 0; i < it.value().size(); ++i)
                QVERIFY2(it.value().at(i) == i, qPrintable(it.key()));
        }
        // Photographs belong to valid species; a few species have none.
        QVERIFY(righe("SELECT ListaGeneri FROM Tesmi_Foto WHERE ListaGeneri NOT IN "
                      "(SELECT ListaGeneri FROM Tesmi_Specie WHERE Sin IS NULL)").isEmpty());
        QVERIFY(!righe("SELECT ListaGeneri FROM Tesmi_Specie WHERE Sin IS NULL AND ListaGeneri NOT IN "
                       "(SELECT ListaGeneri FROM Tesmi_Foto)").isEmpty());
        QVERIFY(righe("SELECT NomeFoto FROM Tesmi_Foto EXCEPT SELECT NomeFoto FROM SAFotoTesmi").isEmpty());
        QVERIFY(!righe("SELECT * FROM Tesmi_Foto WHERE DescrizioneFoto IS NULL").isEmpty());
        QVERIFY(!righe("SELECT * FROM Tesmi_Foto WHERE DescrizioneFoto IS NOT NULL").isEmpty());
        bool orizzontale = false, verticale = false;
        for (const Riga &r : righe("SELECT NomeFoto FROM Tesmi_Foto")) {
            QVERIFY2(esiste(QStringLiteral("FotoTesmi"), *r.at(0)), qPrintable(*r.at(0)));
            const QSize s = QImageReader(QDir(m_cartella).filePath(QStringLiteral("FotoTesmi/") + *r.at(0))).size();
            orizzontale |= s.width() > s.height();
            verticale |= s.height() > s.width();
        }
        QVERIFY(orizzontale && verticale);
        QVERIFY(esiste(QStringLiteral("FotoTesmi"), QStringLiteral("_immagine_non_disponibile.jpg")));
        QVERIFY(esiste(QStringLiteral("FotoTesmi"), QStringLiteral("Immagine_non_disponibile.jpg")));
    }

    void morfologia()
    {
        QCOMPARE(Argomenti::tabella().size(), size_t(62));
        for (const auto &a : Argomenti::tabella()) {
            const QString f = QDir(m_cartella).filePath(QStringLiteral("Morfologia/") + a.chiave + QStringLiteral(".jpg"));
            QVERIFY2(QFileInfo(f).isFile(), qPrintable(f));
            QCOMPARE(QImageReader(f).size(), QSize(607, 688));
        }
        QVERIFY(esiste(QStringLiteral("Morfologia"), QStringLiteral("Immagine_non_disponibile.jpg")));
        // Each page carries the title of its topic in the lesson index.
        QMap<QString, QString> titoli;
        QDirIterator it(QStringLiteral(TESMI_DEMO_DATI "/morfologia"), {QStringLiteral("*.json")}, QDir::Files);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array())
                titoli.insert(v[QStringLiteral("chiave")].toString(), v[QStringLiteral("titolo")].toString());
        }
        QCOMPARE(titoli.size(), 62);
        for (const auto &a : Argomenti::tabella())
            QCOMPARE(titoli.value(a.chiave), a.testo);
    }

    void glossario()
    {
        // A picture sits at the meaning's height + 800 twips and must end above the Menu button
        // (top 9600 twips = 640 px), at most about 540 px wide. The meaning label is 8340 twips
        // (556 px) wide, Arial 9.75 pt (13 px).
        QFont arial(QStringLiteral("Arial"));
        arial.setPixelSize(13);
        const QFontMetricsF fm(arial);
        int figure = 0;
        for (const Riga &r : righe("SELECT Nome, Descrizione, NomeFoto FROM Tesmi_Glossario")) {
            QVERIFY(r.at(2).has_value());
            if (r.at(2)->isEmpty())
                continue;
            ++figure;
            const QString f = QDir(m_cartella).filePath(QStringLiteral("Glossario/") + *r.at(2));
            QVERIFY2(QFileInfo(f).isFile(), qPrintable(f));
            const QSize s = QImageReader(f).size();
            const double altezzaTesto = fm.boundingRect(QRectF(0, 0, 556, 5000), Qt::TextWordWrap, *r.at(1)).height();
            const double alto = altezzaTesto + 800 / 15.0;
            QVERIFY2(s.width() <= 540, qPrintable(*r.at(0)));
            QVERIFY2(alto + s.height() + 2 < 640, qPrintable(*r.at(0)));
        }
        QVERIFY(figure >= 20);
    }

    void profiloGrande()
    {
        // The benchmarks' folder: the old program's limits reached exactly, every named picture
        // present, the photographs hard links to a small pool so the folder stays small.
        const QString cartella = m_tmp.filePath(QStringLiteral("grande"));
        QCOMPARE(esegui({QStringLiteral("--grande"), cartella}), 0);
        sqlite3 *db = nullptr;
        const QByteArray archivio = QFile::encodeName(QDir(cartella).filePath(QStringLiteral("ArchivioTesmi.mdb")));
        QCOMPARE(sqlite3_open_v2(archivio.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::swap(db, m_db);
        QCOMPARE(righe("SELECT * FROM Tesmi_Generi").size(), 1000);
        QCOMPARE(righe("SELECT * FROM Tesmi_Specie").size(), 20000);
        QCOMPARE(righe("SELECT * FROM SASpecie").size(), 20000);
        QCOMPARE(righe("SELECT * FROM Tesmi_Foto").size(), 32767);
        QCOMPARE(righe("SELECT * FROM SAFotoTesmi").size(), 32767);
        QCOMPARE(colonne(QStringLiteral("Tesmi_Foto")).mid(2, 4),
                 (QStringList{"ListaGeneri", "Famiglia", "Genere", "NomeFoto"}));
        QVERIFY(righe("SELECT * FROM Tesmi_Generi WHERE IDSAGenere IS NULL OR IDSAGenere IN (0, 1)").isEmpty());
        QVERIFY(righe("SELECT * FROM Tesmi_Specie WHERE Com IS NULL").isEmpty());
        QVERIFY(righe("SELECT s.ListaGeneri FROM SASpecie s WHERE s.Sin = 'SIN' AND NOT EXISTS "
                      "(SELECT 1 FROM SASpecie v WHERE CAST(v.IDSpecie AS TEXT) = s.IdValido AND v.Sin IS NULL)").isEmpty());
        QVERIFY(righe("SELECT ListaGeneri FROM Tesmi_Foto GROUP BY ListaGeneri HAVING min(Ord) <> 0 OR max(Ord) <> count(*) - 1").isEmpty());
        const QVector<Riga> tavole = righe("SELECT DISTINCT NomeFotoGenere FROM Tesmi_Generi");
        const QVector<Riga> foto = righe("SELECT NomeFoto FROM Tesmi_Foto");
        std::swap(db, m_db);
        sqlite3_close(db);

        QMap<int, int> perLarghezza; // photographs by the larger side of their picture
        qint64 byte = 0;
        int collegate = 0;
        // Names linked to one file are one picture: its header is read once.
        QHash<QPair<quint64, quint64>, QSize> dimensioni;
        for (const Riga &r : foto) {
            const QFileInfo f(QDir(cartella).filePath(QStringLiteral("FotoTesmi/") + *r.at(0)));
            QVERIFY2(f.isFile(), qPrintable(f.fileName()));
            struct stat st;
            QVERIFY(::stat(QFile::encodeName(f.filePath()).constData(), &st) == 0);
            if (st.st_nlink > 1)
                ++collegate;
            const QPair<quint64, quint64> file(quint64(st.st_dev), quint64(st.st_ino));
            auto s = dimensioni.constFind(file);
            if (s == dimensioni.constEnd())
                s = dimensioni.insert(file, QImageReader(f.filePath()).size());
            ++perLarghezza[std::max(s->width(), s->height())];
        }
        QVERIFY(collegate > 30000);
        for (const Riga &r : tavole)
            QVERIFY2(QFileInfo(QDir(cartella).filePath(QStringLiteral("Tavole/") + *r.at(0))).isFile(), qPrintable(*r.at(0)));
        // Two sizes, both well represented.
        QCOMPARE(perLarghezza.keys(), (QList<int>{1600, 4000}));
        QVERIFY(perLarghezza.value(4000) > 1000 && perLarghezza.value(1600) > 1000);
        // Well under 2 GB: the pool is a few hundred pictures, the rest are links.
        QProcess du;
        du.start(QStringLiteral("du"), {QStringLiteral("-sk"), cartella});
        QVERIFY(du.waitForFinished(60000));
        byte = du.readAllStandardOutput().split('\t').first().toLongLong() * 1024;
        QVERIFY2(byte > 0 && byte < 2LL * 1024 * 1024 * 1024, QByteArray::number(byte).constData());
    }

    void fotografieDaFotocamera()
    {
        // The photographs the picture benchmarks need: as heavy as a camera's, half of them with
        // the EXIF thumbnail in an APP1 segment, every one still a whole photograph of its size.
        const QString cartella = m_tmp.filePath(QStringLiteral("fotocamera"));
        QCOMPARE(esegui({QStringLiteral("--fotografiche"), cartella}), 0);
        int conMiniatura = 0, senza = 0;
        QDirIterator it(QDir(cartella).filePath(QStringLiteral("FotoTesmi")), {QStringLiteral("*.jpg")}, QDir::Files);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.contains(QLatin1String("non_disponibile"), Qt::CaseInsensitive))
                continue;
            QFile file(f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray dati = file.readAll();
            QImageReader lettore(f);
            const QImage foto = lettore.read();
            QVERIFY2(!foto.isNull(), qPrintable(f));
            QCOMPARE(std::max(foto.width(), foto.height()), 1600);
            // About half a byte a pixel, as a camera's fine detail gives; drawings take a fifth of it.
            QVERIFY2(dati.size() > 600 * 1024, qPrintable(f + QStringLiteral(": %1 byte").arg(dati.size())));
            const QByteArray miniatura = miniaturaExif(dati);
            if (miniatura.isEmpty()) {
                ++senza;
                continue;
            }
            ++conMiniatura;
            const QImage piccola = QImage::fromData(miniatura, "JPEG");
            QVERIFY2(!piccola.isNull(), qPrintable(f));
            QCOMPARE(std::max(piccola.width(), piccola.height()), 160);
            // The thumbnail has the photograph's proportions and shows the same picture.
            QCOMPARE(piccola.width() * foto.height(), foto.width() * piccola.height());
            const QImage ridotta = foto.scaled(piccola.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            auto media = [](const QImage &i) {
                qint64 s = 0;
                for (int y = 0; y < i.height(); ++y)
                    for (int x = 0; x < i.width(); ++x)
                        s += qGray(i.pixel(x, y));
                return double(s) / (i.width() * i.height());
            };
            QVERIFY2(std::abs(media(ridotta) - media(piccola)) < 8, qPrintable(f));
        }
        QVERIFY(senza > 10);
        QVERIFY2(std::abs(conMiniatura - senza) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(conMiniatura).arg(senza)));
    }

    void stessiByteEFolderSicuro()
    {
        // A second run over its own folder cleans it and writes the same bytes.
        const QMap<QString, QByteArray> prima = impronte(m_cartella);
        QCOMPARE(esegui({m_cartella}), 0);
        const QMap<QString, QByteArray> dopo = impronte(m_cartella);
        QCOMPARE(dopo.keys(), prima.keys());
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            QVERIFY2(dopo.value(it.key()) == it.value(), qPrintable(it.key()));

        // A file it did not write: the folder is left alone.
        QFile estraneo(QDir(m_cartella).filePath(QStringLiteral("FotoTesmi/mia_foto.jpg")));
        QVERIFY(estraneo.open(QIODevice::WriteOnly));
        estraneo.write("mia");
        estraneo.close();
        QByteArray errori;
        QVERIFY(esegui({m_cartella}, nullptr, &errori) != 0);
        QVERIFY(errori.contains("mia_foto.jpg"));
        verificaRigaDiErrore(errori);
        QVERIFY(QFile::exists(estraneo.fileName()));
        QCOMPARE(impronte(m_cartella).size(), prima.size() + 1);

        // A folder with files and no marker, such as a user's own: refused, untouched.
        const QString altra = m_tmp.filePath(QStringLiteral("altra"));
        QVERIFY(QDir().mkpath(altra));
        QFile lettera(QDir(altra).filePath(QStringLiteral("lettera.txt")));
        QVERIFY(lettera.open(QIODevice::WriteOnly));
        lettera.write("cara");
        lettera.close();
        QVERIFY(esegui({altra}, nullptr, &errori) != 0);
        verificaRigaDiErrore(errori);
        QCOMPARE(QDir(altra).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList{"lettera.txt"});
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
