#pragma once

#include "controls/finestra.h"

#include <QString>

class Albero;
class Etichetta;
class ImageBox;
class PulsanteGrafico;

// The morphology lessons: the lesson index as a tree on the left, one page picture at a time on
// the right, and two arrows that walk the pages in the order of the index. The window is only
// hidden on "Menu", so it keeps its page, tree and status line for the whole run.
class Tesmi2 : public FinestraBase
{
    Q_OBJECT
public:
    Tesmi2();

    // The key of the page being shown; it always names a node of the tree.
    QString ChiaveCorrente;

protected:
    void Form_Load() override;
    // Closed from the title bar: back to the menu, as with the Menu button.
    void Form_QueryUnload() override { ComMenu_Click(); }
    // Page Up and Page Down are the arrows anywhere in the window; Left and Right too, wherever
    // the tree (which keeps them for its chapters) does not have the focus.
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The controls; outside the window they are found by objectName.
    Etichetta *Label2 = nullptr;
    Albero *TreeView1 = nullptr;
    Etichetta *Label1 = nullptr;
    PulsanteGrafico *ComMenu = nullptr;
    PulsanteGrafico *ComExit = nullptr;
    ImageBox *NoteBmp = nullptr;
    ImageBox *FrecciaIndietro = nullptr;
    ImageBox *FrecciaAvanti = nullptr;

    void CreaIndice();
    void MostraPagina();
    void VaiAPagina(int indice);

    void TreeView1_NodeClick(int indice);
    void FrecciaAvanti_Click();
    void FrecciaIndietro_Click();
    void ComMenu_Click();
    void ComExit_Click();
};
