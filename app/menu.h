#pragma once

#include "controls/finestra.h"

#include <array>

class ImageBox;
class Etichetta;
class PulsanteGrafico;

// The main menu: the hub between the atlas, the morphology lessons and the glossary.
class Menu : public FinestraBase
{
    Q_OBJECT
public:
    Menu();

    // Each item is a two-element array: element 0 the resting picture, element 1 the highlighted one.
    std::array<ImageBox *, 2> Image1{};
    std::array<ImageBox *, 2> Image2{};
    std::array<ImageBox *, 2> Image3{};
    std::array<ImageBox *, 2> GestioneFoto{};
    PulsanteGrafico *ComExit = nullptr;
    Etichetta *Label1 = nullptr;
    // The way into the search over everything, on the sky under the subtitle (no artwork there).
    PulsanteGrafico *ComCerca = nullptr;

protected:
    void Form_Load() override;
    // Closed from the title bar: the program ends, as with Exit.
    void Form_QueryUnload() override { ComExit_Click(); }
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    enum Voce { Atlante, Morfologia, Glossario, Immagini };
    std::array<ImageBox *, 2> &elementi(Voce v);
    void mostraVoce(Voce v, bool evidenziata);
    void Form_MouseMove();
    void Voce_MouseMove(Voce v);
    void Voce_Click(Voce v);
    void ComExit_Click();
};
