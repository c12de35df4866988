#pragma once

#include "archivio_demo.h"
#include "contenuto.h"

#include <QImage>
#include <QString>
#include <QVector>
#include <functional>

// What one run writes: the archive's rows, the pictures to draw and the hard links to make.
struct Uscita
{
    struct Lavoro
    {
        QString relativo;                 // path inside the base folder, '/' separated
        std::function<QImage()> disegna;
        int qualita = 88;
        bool miniaturaExif = false;       // an EXIF thumbnail in the file, as cameras write one
    };
    struct Collegamento
    {
        QString relativo;                 // the new name
        QString origine;                  // an already written picture
    };

    PianoArchivio piano;
    QVector<Lavoro> lavori;
    QVector<Collegamento> collegamenti;
    QString riassunto;                    // the one line printed on success
};

inline constexpr const char *NomeArchivio = "ArchivioTesmi.mdb";

// The demo folder: the content as it is.
Uscita pianoDemo(const Contenuto &c);
// The largest-scale folder for benchmarks: the demo plus generated genera, species and photographs
// up to the sizes the old program was made for, the photographs hard links to a pool of pictures.
Uscita pianoGrande(const Contenuto &c);

// Turns the species photographs into camera-like ones: a fine grain over the frame, a camera's
// JPEG quality, and every second one with an EXIF thumbnail.
void rendiFotografiche(Uscita &u);

// Sorts the genus rows in the order of the genus query and numbers them: identifiers, and codes
// unique within their parent and rising with the names.
void numeraGeneri(QVector<PianoArchivio::Genere> &righe);

// File name of a picture from a free text: ASCII letters, digits, '_' and '-'.
QString nomeFile(const QString &testo);

// The tallest glossary picture that, placed under its meaning as the glossary window places it,
// still ends above the window's Menu button.
int altezzaMassimaGlossario(const QString &definizione);

// Writes everything into `radice` (already prepared). Returns an Italian message on failure.
QString scrivi(const QString &radice, const Uscita &u);
