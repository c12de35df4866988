#pragma once

#include "controls/finestra.h"

#include <QString>
#include <array>

class CasellaElenco;
class DatiAdo;
class Etichetta;
class Griglia;
class ImageBox;
class PulsanteGrafico;
class TerminiNelTesto;

// The glossary: the terms in alphabetical order on the left page, a letter column that scrolls the
// list to an initial, and the chosen term with its meaning and picture on the right page. It is
// loaded once and only hidden by "Menu", so a later visit finds it as it was left.
class Glossario : public FinestraBase
{
    Q_OBJECT
public:
    Glossario();

    // The letters, element 0 to element 20: the alphabet without J, K, W, X and Y.
    static constexpr int NumeroLettere = 21;
    static const char *const Lettere[NumeroLettere];

    // The picture file name of the term shown.
    QString NomeFotoGlossario;

    // Whether a term begins with the letter: its first character, upper-cased, is the letter.
    // An empty term has no first character and begins with no letter.
    static bool iniziaCon(const QString &termine, const QString &lettera);

protected:
    void Form_Load() override;
    // Closed from the title bar: back to the menu, as with the Menu button.
    void Form_QueryUnload() override { ComMenu_Click(); }

private:
    // The controls and the data view; outside the window they are found by objectName.
    Etichetta *Label2 = nullptr;
    CasellaElenco *Lista = nullptr;
    std::array<Etichetta *, NumeroLettere> AlfaGlo{};
    Etichetta *TitoloGlo = nullptr;
    Etichetta *TestoGlo = nullptr;
    ImageBox *FotoGlo = nullptr;
    PulsanteGrafico *ComMenu = nullptr;
    PulsanteGrafico *ComExit = nullptr;
    DatiAdo *adoGlossario = nullptr;
    Griglia *mshGlossario = nullptr;
    TerminiNelTesto *terminiTestoGlo = nullptr;

    void AlfaGlo_Click(int indice);
    void Lista_Click(int r);
    // A term named in a meaning, shown as a click in the list shows it.
    void mostraTermine(const QString &nome, int riga);
    void ComMenu_Click();
    void ComExit_Click();
};
