#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

// The base of every window: a fixed client area in twips, a background colour and picture, a load
// handler run once before the first show, show (not modal), hide and unload, and the centring rule
// all windows share.
class FinestraBase : public QWidget
{
    Q_OBJECT
public:
    FinestraBase(const QString &nome, double larghezzaTwips, double altezzaTwips);

    // Shows the window, loading it first if it is not loaded. A load that fails with an archive
    // error shows the message, unloads the window and brings the main window back.
    void Show();
    void Hide();
    // Destroys the window; the next Show through Finestre builds and loads a new one.
    void Unload();
    bool caricata() const { return m_caricata; }

    void setColoreSfondo(const QColor &c);
    void setImmagineSfondo(const QPixmap &p);   // drawn unscaled from the top-left corner

    // Outer size (frame and caption included) and screen size, in twips.
    double larghezzaEsternaTwips() const;
    double altezzaEsternaTwips() const;
    static double larghezzaSchermoTwips();
    static double altezzaSchermoTwips();
    // Tests put a screen of their own size here (twips); an empty function restores the real one.
    static void sostituisciSchermo(std::function<QSizeF()> schermo);

    // (difference) rounded to the nearest integer, halves to even, then halved toward zero.
    static int centraAsse(double differenza);
    // Centres on the screen; `sopraCentro` moves the window up by that many twips (the atlas: 200).
    void centra(double sopraCentro = 0);
    double leftTwips() const;
    double topTwips() const;

    // Runs a handler at the window's event boundary: an archive error becomes the message box and
    // the window stays usable.
    void gestore(const std::function<void()> &f);

protected:
    // The load handler: runs once, before the first show.
    virtual void Form_Load() {}

    // Labels and image boxes are stacked in declaration order, the first declared on top; buttons,
    // lists, grids, scroll bars, trees and tab controls lie above them all. Declare every control in
    // the window's order, then call applicaStrati() once.
    void dichiara(QWidget *controllo, bool conFinestra = false);
    void applicaStrati();

    void paintEvent(QPaintEvent *e) override;

private:
    struct Dichiarato { QPointer<QWidget> w; bool conFinestra; };
    std::vector<Dichiarato> m_dichiarati;
    QColor m_sfondo;
    QPixmap m_immagineSfondo;
    bool m_caricata = false;
    double m_leftTwips = 0, m_topTwips = 0;
};

// The window runtime: windows are created by name on their first use and live until unloaded.
namespace Finestre {
void registra(const QString &nome, std::function<FinestraBase *()> crea);
// The window the program starts on and falls back to when another fails to load. The shell names
// it: the runtime knows no window by name.
void registraPrincipale(const QString &nome, std::function<FinestraBase *()> crea);
QString principale();                          // its name, empty when none is registered
bool registrata(const QString &nome);
FinestraBase *istanza(const QString &nome);    // the loaded window, or nullptr
FinestraBase *mostra(const QString &nome);     // create and load if needed, then show
void dimentica(FinestraBase *f);               // called by Unload
void scaricaTutte();                           // tests: start again from nothing
} // namespace Finestre
