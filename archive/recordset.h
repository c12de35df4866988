#pragma once

#include <QStringList>
#include <QVariant>
#include <vector>

// A snapshot of a query's rows (client-side, static): the record count is exact and moving is free.
// A field's value is a QVariant; an invalid QVariant (QVariant()) is Null, which is not the empty
// text: the archive keeps the two apart and so does this class.
class Recordset
{
public:
    Recordset() = default;
    Recordset(QStringList colonne, std::vector<std::vector<QVariant>> righe);

    const QStringList &colonne() const { return m_colonne; }
    int numeroColonne() const { return int(m_colonne.size()); }
    int RecordCount() const { return int(m_righe.size()); }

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

    // Any cell by position, for the grids and lists bound to a data view.
    const QVariant &valore(int riga, int colonna) const { return m_righe[size_t(riga)][size_t(colonna)]; }

private:
    int indiceColonna(const QString &nome) const;

    QStringList m_colonne;
    std::vector<std::vector<QVariant>> m_righe;
    int m_pos = 0;
};

// Text of a value as the old windows showed it: Null joins as the empty text.
QString testo(const QVariant &v);
// Text of a value that is shown as one blank when Null.
QString testoOBlank(const QVariant &v);
