#pragma once

// A small base folder for the atlas tests, written by the test itself: the archive (SQLite, the
// six tables with their columns in the archive's order), the photo and plate folders with small
// JPEGs and the folders' fallback pictures. The test then enters the folder, as the program runs
// in its base folder.

#include "archivio_prova.h"   // schemaArchivio(), scriviArchivioSQLite()
#include "archive/percorsi.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

class BaseProva
{
public:
    BaseProva() { m_vecchiaCartella = QDir::currentPath(); }
    ~BaseProva() { QDir::setCurrent(m_vecchiaCartella); }
    BaseProva(const BaseProva &) = delete;
    BaseProva &operator=(const BaseProva &) = delete;

    QString base() const { return m_dir.path(); }
    QString cartellaFoto() const { return m_dir.path() + QStringLiteral("/FotoTesmi"); }
    QString cartellaTavole() const { return m_dir.path() + QStringLiteral("/Tavole"); }

    // A value in SQL: Null for an invalid QVariant, numbers as they are, text quoted.
    static QString sql(const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("NULL");
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double:
            return v.toString();
        default: {
            QString t = v.toString();
            t.replace(QLatin1Char('\''), QStringLiteral("''"));
            return QLatin1Char('\'') + t + QLatin1Char('\'');
        }
        }
    }

    // Any row of any table, by column name; the other columns stay Null.
    void riga(const QString &tabella, const QVariantMap &valori)
    {
        QStringList colonne, v;
        for (auto it = valori.begin(); it != valori.end(); ++it) {
            colonne << it.key();
            v << sql(it.value());
        }
        m_script += QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n").arg(tabella, colonne.join(QLatin1Char(',')), v.join(QLatin1Char(',')));
    }

    // A genus row: plates named after the node ("Alfa.jpg"), descriptions "Descrizione di Alfa".
    // `codici` are the four code texts (division, class, family, genus).
    void genere(const QVariant &id, const QString &div, const QString &cla, const QString &fam, const QString &gen,
                const QStringList &codici)
    {
        riga(QStringLiteral("Tesmi_Generi"),
             {{QStringLiteral("IDSAGenere"), id},
              {QStringLiteral("Divisione"), div}, {QStringLiteral("Classe"), cla},
              {QStringLiteral("Famiglia"), fam}, {QStringLiteral("Genere"), gen},
              {QStringLiteral("CodAlbDivisione"), codici.value(0)}, {QStringLiteral("CodAlbClasse"), codici.value(1)},
              {QStringLiteral("CodAlbFamiglia"), codici.value(2)}, {QStringLiteral("CodAlbGenere"), codici.value(3)},
              {QStringLiteral("NomeFotoDivisione"), div + QStringLiteral(".jpg")},
              {QStringLiteral("NomeFotoClasse"), cla + QStringLiteral(".jpg")},
              {QStringLiteral("NomeFotoFamiglia"), fam + QStringLiteral(".jpg")},
              {QStringLiteral("NomeFotoGenere"), gen + QStringLiteral(".jpg")},
              {QStringLiteral("DescrizioneDivisione"), QStringLiteral("Descrizione di ") + div},
              {QStringLiteral("DescrizioneClasse"), QStringLiteral("Descrizione di ") + cla},
              {QStringLiteral("DescrizioneFamiglia"), QStringLiteral("Descrizione di ") + fam},
              {QStringLiteral("DescrizioneGenere"), QStringLiteral("Descrizione di ") + gen}});
        m_tavole << div << cla << fam << gen;
    }

    // A valid species, in Tesmi_Specie and SASpecie: key "Genere specie". `extra` adds or replaces
    // columns (Autore, Com, DescrizioneSpecie, Sin, ...).
    void specie(const QString &div, const QString &cla, const QString &fam, const QString &gen, const QString &sp,
                int id, const QVariantMap &extra = {})
    {
        const QString chiave = gen + QLatin1Char(' ') + sp;
        QVariantMap v{{QStringLiteral("ListaGeneri"), chiave},
                      {QStringLiteral("ListaSpecie"), sp + QLatin1Char(' ') + gen},
                      {QStringLiteral("Divisione"), div}, {QStringLiteral("Classe"), cla},
                      {QStringLiteral("Famiglia"), fam}, {QStringLiteral("Genere"), gen},
                      {QStringLiteral("Specie"), sp}, {QStringLiteral("Autore"), QStringLiteral("L.")},
                      {QStringLiteral("Significato"), QStringLiteral("Significato di ") + chiave},
                      {QStringLiteral("Sin"), QString()}, {QStringLiteral("Com"), QString()},
                      {QStringLiteral("DescrizioneSpecie"), QStringLiteral("Descrizione di ") + chiave},
                      {QStringLiteral("IDSpecie"), id}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v.insert(it.key(), it.value());
        riga(QStringLiteral("Tesmi_Specie"), v);
        QVariantMap sa;
        for (const char *c : {"ListaGeneri", "Genere", "Specie", "Autore", "Significato", "Sin", "Com",
                              "DescrizioneSpecie", "Atlante", "Zubra", "Mivol", "IDSpecie", "IdValido"}) {
            const QString k = QString::fromLatin1(c);
            if (v.contains(k))
                sa.insert(k, v.value(k));
        }
        riga(QStringLiteral("SASpecie"), sa);
    }

    // A photograph, in Tesmi_Foto and SAFotoTesmi, and its JPEG in the photo folder unless
    // `conFile` is false (a file the archive names but the folder lacks).
    void foto(const QString &div, const QString &cla, const QString &fam, const QString &gen, const QString &chiave,
              const QString &nomeFoto, int ord, bool conFile = true, const QVariant &autore = QStringLiteral("Autore"),
              const QVariant &descrizione = QVariant())
    {
        riga(QStringLiteral("Tesmi_Foto"),
             {{QStringLiteral("Divisione"), div}, {QStringLiteral("Classe"), cla},
              {QStringLiteral("ListaGeneri"), chiave}, {QStringLiteral("ListaSpecie"), chiave},
              {QStringLiteral("Ord"), ord}, {QStringLiteral("NomeFoto"), nomeFoto},
              {QStringLiteral("Famiglia"), fam}, {QStringLiteral("Genere"), gen},
              {QStringLiteral("AutoreFoto"), autore}, {QStringLiteral("DescrizioneFoto"), descrizione}});
        riga(QStringLiteral("SAFotoTesmi"),
             {{QStringLiteral("NomeFoto"), nomeFoto}, {QStringLiteral("AutoreFoto"), autore},
              {QStringLiteral("DescrizioneFoto"), descrizione}});
        if (conFile)
            m_foto << nomeFoto;
    }

    // Extra SQL run after the rows (a DROP, an ALTER, ...).
    void sqlAggiuntivo(const QString &s) { m_script += s + QLatin1Char('\n'); }
    // Statements run in place of the standard schema (a table with other columns).
    void schema(const QString &s) { m_schema = s; }
    // The folders' fallback pictures are written unless told otherwise.
    bool conRiservaTavole = true;
    bool conRiservaFoto = true;
    // Size of every JPEG written (pixels); the fallbacks are 40 x 30 as well.
    QSize dimensioneJpeg{40, 30};

    // A JPEG of one colour, the given size.
    static bool jpeg(const QString &percorso, QSize dimensione, const QColor &colore = QColor(90, 140, 60))
    {
        QImage img(dimensione, QImage::Format_RGB32);
        img.fill(colore);
        return img.save(percorso, "JPEG", 80);
    }

    // Writes everything and enters the base folder.
    bool scrivi()
    {
        if (!m_dir.isValid())
            return false;
        QDir d(m_dir.path());
        d.mkpath(QStringLiteral("FotoTesmi"));
        d.mkpath(QStringLiteral("Tavole"));
        if (!scriviArchivioSQLite(m_dir.path() + QStringLiteral("/ArchivioTesmi.mdb"),
                                  (m_schema.isEmpty() ? schemaArchivio() : m_schema) + m_script))
            return false;
        m_tavole.removeDuplicates();
        int n = 0;
        for (const QString &f : std::as_const(m_foto))
            if (!jpeg(cartellaFoto() + QLatin1Char('/') + f, dimensioneJpeg, QColor::fromHsv((n++ * 37) % 360, 160, 200)))
                return false;
        for (const QString &t : std::as_const(m_tavole))
            if (!jpeg(cartellaTavole() + QLatin1Char('/') + t + QStringLiteral(".jpg"), QSize(60, 45)))
                return false;
        if (conRiservaTavole && !jpeg(cartellaTavole() + QStringLiteral("/Tavola_non_disponibile.jpg"), QSize(60, 45), Qt::gray))
            return false;
        if (conRiservaFoto) {
            if (!jpeg(cartellaFoto() + QStringLiteral("/_immagine_non_disponibile.jpg"), dimensioneJpeg, Qt::lightGray)
                || !jpeg(cartellaFoto() + QStringLiteral("/Immagine_non_disponibile.jpg"), dimensioneJpeg, Qt::darkGray))
                return false;
        }
        Percorsi::dimenticaElenchi();
        return QDir::setCurrent(m_dir.path());
    }

private:
    QTemporaryDir m_dir;
    QString m_vecchiaCartella;
    QString m_script;
    QString m_schema;
    QStringList m_foto;
    QStringList m_tavole;
};

// The standard atlas archive of the tests. Genus table in query order (IDSAGenere, names, codes):
//   r1  10  Alfa  Beta  Gamma Delta    1 1 1 1
//   r2  11  Alfa  Beta  Gamma Epsilon  1 1 1 2      shared codes: a second genus only
//   r3  12  Alfa  Iota  Kappa Lambda   1 2 1 2      a new class under the same division
//   r4  13  Mu    Nu    Xi    Omicron  "06" 1 1 1   codes with blanks and letters, all 6 ...
//   r5  14  Mu    Nu    Xi    Pi       " 6" 1 1 "2a"
//   r6  15  Mu    Nu    Xi    Rho      "6a" 1 1 2   ... so this row adds no node at all
//   r7  16  Sigma Sigma Tau   Upsilon  7 1 1 1      a class named as its division; no species
//   r8   0  Teta  Ursa  Vega  Alnus    8 1 1 1      left out of the tree, seen by the click
//   r9  17  Teta  Ursa  Vega  Betula   8 1 1 2
//   r10 Null Teta Ursa  Vega  Carex    8 1 1 3      left out of the tree and of the click
//   r11  1  Teta  Ursa  Vega  Dryas    8 1 1 4      in the tree, passed over by the click
// Nodes: 1 Alfa, 2 Beta, 3 Gamma, 4 Delta, 5 Epsilon, 6 Iota, 7 Kappa, 8 Lambda, 9 Mu, 10 Nu,
// 11 Xi, 12 Omicron, 13 Pi, 14 Sigma, 15 Sigma, 16 Tau, 17 Upsilon, 18 Teta, 19 Ursa, 20 Vega,
// 21 Betula, 22 Dryas.
// Species (81) and photographs (81 rows, 80 main ones with Ord 0):
//   Delta s01 .. s40: one main photo each "Delta_sNN.jpg", and "Delta_s01_b.jpg" (Ord 1);
//   Epsilon s01 .. s18 and Lambda s01 .. s19: one main photo each;
//   Omicron alba: one photo whose file is missing from the folder; Pi nuda: no photo;
//   Betula alba, Dryas octopetala: one photo each.
// The rows are inserted in an order different from every query order.
inline void riempiArchivioAtlante(BaseProva &b)
{
    const QVariant nullo;
    b.genere(1, QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Dryas"), {"8", "1", "1", "4"});
    b.genere(16, QStringLiteral("Sigma"), QStringLiteral("Sigma"), QStringLiteral("Tau"), QStringLiteral("Upsilon"), {"7", "1", "1", "1"});
    b.genere(14, QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Pi"), {" 6", "1", "1", "2a"});
    b.genere(11, QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Epsilon"), {"1", "1", "1", "2"});
    b.genere(nullo, QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Carex"), {"8", "1", "1", "3"});
    b.genere(10, QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Delta"), {"1", "1", "1", "1"});
    b.genere(13, QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Omicron"), {"06", "1", "1", "1"});
    b.genere(17, QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Betula"), {"8", "1", "1", "2"});
    b.genere(12, QStringLiteral("Alfa"), QStringLiteral("Iota"), QStringLiteral("Kappa"), QStringLiteral("Lambda"), {"1", "2", "1", "2"});
    b.genere(0, QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Alnus"), {"8", "1", "1", "1"});
    b.genere(15, QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Rho"), {"6a", "1", "1", "2"});

    struct Gruppo { const char *div, *cla, *fam, *gen; int quante; };
    const Gruppo gruppi[] = {{"Alfa", "Iota", "Kappa", "Lambda", 19}, {"Alfa", "Beta", "Gamma", "Epsilon", 18},
                             {"Alfa", "Beta", "Gamma", "Delta", 40}};
    int id = 100;
    for (const Gruppo &g : gruppi) {
        const QString div = QString::fromLatin1(g.div), cla = QString::fromLatin1(g.cla),
                      fam = QString::fromLatin1(g.fam), gen = QString::fromLatin1(g.gen);
        for (int i = g.quante; i >= 1; --i) {
            const QString sp = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
            b.specie(div, cla, fam, gen, sp, ++id);
            b.foto(div, cla, fam, gen, gen + QLatin1Char(' ') + sp, gen + QLatin1Char('_') + sp + QStringLiteral(".jpg"), 0);
        }
    }
    b.foto(QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Delta"),
           QStringLiteral("Delta s01"), QStringLiteral("Delta_s01_b.jpg"), 1);
    b.specie(QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Omicron"), QStringLiteral("alba"), ++id);
    b.foto(QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Omicron"),
           QStringLiteral("Omicron alba"), QStringLiteral("Omicron_alba.jpg"), 0, false);
    b.specie(QStringLiteral("Mu"), QStringLiteral("Nu"), QStringLiteral("Xi"), QStringLiteral("Pi"), QStringLiteral("nuda"), ++id);
    b.specie(QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Betula"), QStringLiteral("alba"), ++id);
    b.foto(QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Betula"),
           QStringLiteral("Betula alba"), QStringLiteral("Betula_alba.jpg"), 0);
    b.specie(QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Dryas"), QStringLiteral("octopetala"), ++id);
    b.foto(QStringLiteral("Teta"), QStringLiteral("Ursa"), QStringLiteral("Vega"), QStringLiteral("Dryas"),
           QStringLiteral("Dryas octopetala"), QStringLiteral("Dryas_octopetala.jpg"), 0);
}
