#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The texts of the index's entries, each column's UTF-8 one after another in one block, kept by the
// index beside an FTS5 table that holds none (contentless): FTS5's own copy, rows of a B-tree in
// pages of the in-memory database, took about 15 MB on the largest folder against about 12 of text
// (and half of the build's time). Read back only for an excerpt or a correction's written form.
class TestiIndice
{
public:
    explicit TestiIndice(int colonne) : m_colonne(colonne) {}
    ~TestiIndice();
    TestiIndice(const TestiIndice &) = delete;
    TestiIndice &operator=(const TestiIndice &) = delete;

    // The next entry's texts, one per column; throws std::bad_alloc.
    void aggiungi(const std::string_view *colonne);
    // The room left over given back, once every entry is in.
    void concludi();

    size_t voci() const { return m_voci; }
    // A column of the n-th entry (from 0), valid while the texts live; empty beyond them.
    std::string_view testo(size_t voce, int colonna) const;
    size_t byte() const { return m_usati + m_voci * sizeof(uint64_t); }

private:
    void cresci(size_t almeno);

    // Each entry: its columns' lengths as variable-length numbers, then their bytes. Grown with
    // realloc, which moves a large block's pages rather than copying them: no second copy while
    // it grows.
    const int m_colonne;
    char *m_dati = nullptr;
    size_t m_usati = 0;
    size_t m_capienza = 0;
    uint64_t *m_inizi = nullptr;   // where each entry begins in m_dati
    size_t m_voci = 0;
    size_t m_capienzaInizi = 0;
};
