#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "search/termini_glossario.h"

class Etichetta;
class RiquadroTermine;

// The glossary's terms marked in a label of a window, found again each time the label is given a
// new caption: the mouse over a term (or the keyboard on it) shows a preview of it, a click (or
// Enter) the whole of it, and the window beneath stays as it was. The terms are those of the base
// folder's glossary, read once per archive; a folder without a glossary marks nothing.
class TerminiNelTesto : public QObject
{
    Q_OBJECT
public:
    // Owned by the label.
    explicit TerminiNelTesto(Etichetta *etichetta);
    ~TerminiNelTesto() override;

    // The term whose meaning the label shows, never marked in it (-1: none). Set before the caption.
    void setEscluso(int termine) { m_escluso = termine; }
    // What choosing a term does instead of opening its panel: the glossary shows the term itself.
    void setAllaScelta(std::function<void(const TerminiGlossario::Termine &)> f) { m_allaScelta = std::move(f); }

    const std::vector<TerminiGlossario::Occorrenza> &trovate() const { return m_trovate; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void marca();
    void indicato(int collegamento);
    void scelto(int collegamento);
    void chiudiAnteprima();
    const TerminiGlossario::Termine *termine(int collegamento) const;
    QRect dove(int collegamento) const;

    Etichetta *m_etichetta;
    std::shared_ptr<TerminiGlossario> m_termini;
    std::vector<TerminiGlossario::Occorrenza> m_trovate;
    int m_escluso = -1;
    std::function<void(const TerminiGlossario::Termine &)> m_allaScelta;
    QPointer<RiquadroTermine> m_anteprima;
    QPointer<RiquadroTermine> m_scheda;
};
