#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

// A snapshot of a query's rows (client-side, static): the record count is exact and moving is free.
// A field's value is a QVariant; an invalid QVariant (QVariant()) is Null, which is not the empty
// text: the archive keeps the two apart and so does this class.
// The cells are kept as the archive gives them (numbers, UTF-8 text in one shared buffer) and made
// into a QVariant only when read: a grid of tens of thousands of rows shows a few dozen of them, and
// a QVariant holding a QString per cell would cost several times the text in time and memory.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList colonne, const std::vector<std::vector<QVariant>> &righe);
    // An empty snapshot to be filled cell by cell, row after row, by the archive engine.
    explicit Recordset(QStringList colonne);
    void aggiungiNull() { daRiempire().celle.push_back(Cella::di(0, 0, Nulla)); }
    void aggiungiIntero(qint64 v) { daRiempire().celle.push_back(Cella::di(v, 0, Intero)); }
    void aggiungiReale(double v);
    void aggiungiTesto(const char *utf8, int byte) { aggiungiDati(utf8, byte, Testo); }
    void aggiungiBlob(const char *dati, int byte) { aggiungiDati(dati, byte, Blob); }
    // Ends the filling: the record count follows the cells given.

    const QStringList &colonne() const { return m_colonne; }
    int numeroColonne() const { return int(m_colonne.size()); }
    void chiudiRighe();
    int RecordCount() const { return m_numeroRighe; }

    // Moving to the first or last row of an empty recordset fails (ErroreArchivio), as it always did.
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    bool fineRighe() const;          // EOF: past the last row, or no rows
    int posizione() const { return m_pos; }   // 0-based current row

    // Field of the current row by column name (case-insensitive, as the archive's engine did).
    // Fails with an ErroreArchivio naming the column when there is no such column or no current row.
    QVariant campo(const QString &nome) const;
    bool haColonna(const QString &nome) const;

    // The rows, once complete, may be shared by several snapshots of the same query: each keeps its
    // own current row. The archive hands two views that ask the same query the same rows.
    struct Righe;
    std::weak_ptr<const Righe> righe() const { return m_righe; }
    Recordset(QStringList colonne, std::shared_ptr<const Righe> righe);
    // Once filled, the rows are handed to `quandoLasciate` instead of freed when the last snapshot
    // holding them goes (the archive keeps them for a while).
    template<typename Deleter>
    void affidaRighe(Deleter quandoLasciate)
    {
        m_righe = std::shared_ptr<const Righe>(new Righe(std::move(daRiempire())), std::move(quandoLasciate));
    }

    // Any cell by position, for the grids and lists bound to a data view.
    QVariant valore(int riga, int colonna) const;
    // The cell's text as testo() gives it, without a QVariant in between.
    QString testoCella(int riga, int colonna) const;

    enum Tipo : quint8 { Nulla, Intero, Reale, Testo, Blob };
    // Twelve bytes, not the sixteen a plain struct would take: a large snapshot holds hundreds of
    // thousands of cells.
    struct Cella
    {
        quint32 basso, alto;   // the integer, the double's bits, or where the bytes lie (block << 32 | offset)
        quint32 byteETipo;     // length of a text or blob (up to 2^29 - 1) and the kind (3 bits)
        qint64 valore() const { return qint64(quint64(alto) << 32 | basso); }
        quint32 byte() const { return byteETipo >> 3; }
        Tipo tipo() const { return Tipo(byteETipo & 7); }
        static Cella di(qint64 v, quint32 byte, Tipo t) { return {quint32(quint64(v)), quint32(quint64(v) >> 32), byte << 3 | t}; }
    };
    // The cells in blocks of a fixed size, filled one after the other: a block is never moved, so
    // a growing snapshot neither copies its cells again and again nor holds, while it grows, an old
    // array beside a new one twice its size.
    class Celle
    {
    public:
        static constexpr size_t PerBlocco = size_t(1) << 15;
        void push_back(const Cella &c)
        {
            if (m_n % PerBlocco == 0) {
                m_blocchi.emplace_back();
                m_blocchi.back().reserve(PerBlocco);
            }
            m_blocchi.back().push_back(c);
            ++m_n;
        }
        size_t size() const { return m_n; }
        const Cella &operator[](size_t i) const { return m_blocchi[i / PerBlocco][i % PerBlocco]; }

    private:
        std::vector<std::vector<Cella>> m_blocchi;
        size_t m_n = 0;
    };
    struct Righe
    {
        Celle celle;
        // Texts and blobs, one after the other in blocks that grow with the snapshot up to a
        // megabyte (a longer value has a block of its own): a block once filled is never moved, as
        // one growing buffer would be again and again, and a snapshot of a few rows keeps a few
        // kilobytes.
        std::vector<std::string> blocchi;
        size_t riservati = 0;   // bytes reserved by the blocks so far
    };

private:
    void aggiungiDati(const char *dati, int byte, Tipo tipo);
    Righe &daRiempire();
    const char *byteDi(const Cella &c) const { return m_righe->blocchi[size_t(c.alto)].data() + c.basso; }
    const Cella &cella(int riga, int colonna) const { return m_righe->celle[size_t(riga) * size_t(m_colonne.size()) + size_t(colonna)]; }
    int indiceColonna(const QString &nome) const;

    QStringList m_colonne;
    std::shared_ptr<const Righe> m_righe = std::make_shared<Righe>();   // never made const: filled in place
    int m_numeroRighe = 0;
    int m_pos = 0;
};

// Text of a value as the old windows showed it: Null joins as the empty text.
QString testo(const QVariant &v);
// Text of a value that is shown as one blank when Null.
QString testoOBlank(const QVariant &v);
