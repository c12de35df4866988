#pragma once

#include <QColor>
#include <QMargins>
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
    // The part of the screen a window may use (the screen less its panels), in twips.
    static QRectF areaDisponibileTwips();
    // Tests put a screen of their own size here (twips), and optionally its available area (by
    // default the whole screen); an empty function restores the real one.
    static void sostituisciSchermo(std::function<QSizeF()> schermo, std::function<QRectF()> disponibile = {});

    // (difference) rounded to the nearest integer, halves to even, then halved toward zero.
    static int centraAsse(double differenza);
    // Centres on the screen; `sopraCentro` moves the window up by that many twips (the atlas: 200).
    void centra(double sopraCentro = 0);
    // Where the centring put the window; where it is shown is the fit's business (below).
    double leftTwips() const;
    double topTwips() const;

    // The fit to the screen's available area, frame included: a window larger than the area with
    // its frame is shown scaled down as a whole (layout, fonts and pictures together) so that it
    // fits; one that fits stays where the centring put it, moved the least needed to lie inside the
    // area. Until the window manager has framed the window, the frame it gave the program's other
    // windows stands for its own. Show runs the fit after the load; it runs again once the
    // window's own frame is known, if that differs. Under Wayland, which places windows itself and
    // tells no program where its panels lie, a window that does not fit opens maximized instead
    // and lays itself out, scaled, in the size it is given.
    void adattaAlloSchermo();
    double scala() const { return m_scala; }

    // Runs a handler at the window's event boundary: an archive error becomes the message box and
    // the window stays usable.
    void gestore(const std::function<void()> &f);

    // Called inside a catch block: shows the error being handled as the user's message box (an
    // archive error's own text; memory or anything unforeseen in a plain Italian sentence).
    static void mostraEccezione();

protected:
    // The load handler: runs once, before the first show.
    virtual void Form_Load() {}
    // The title bar's close (its button, Alt+F4, the window manager's own): the window does what
    // its own way out does. Closing is never left to Qt, which would end the program once no window
    // is shown. By default the window hides.
    virtual void Form_QueryUnload() { Hide(); }

    // Labels and image boxes are stacked in declaration order, the first declared on top; buttons,
    // lists, grids, scroll bars, trees and tab controls lie above them all. Declare every control in
    // the window's order, then call applicaStrati() once.
    void dichiara(QWidget *controllo, bool conFinestra = false);
    void applicaStrati();

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;

private:
    void impostaScala(double s);
    QMargins cornice() const;
    void riadattaSeServe();
    QSize clientProgetto() const;

    struct Dichiarato { QPointer<QWidget> w; bool conFinestra; };
    std::vector<Dichiarato> m_dichiarati;
    QColor m_sfondo;
    QPixmap m_immagineSfondo;
    bool m_caricata = false;
    double m_leftTwips = 0, m_topTwips = 0;
    bool m_centrata = false;
    double m_larghezzaTwips, m_altezzaTwips;
    double m_scala = 1.0;
    bool m_adattata = false;
    QMargins m_corniceAdattata;   // the frame the fit was made with (its own, or the one seen last)
    bool m_massimizzata = false;  // Wayland: maximized, scaled to the size given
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
