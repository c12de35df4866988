#pragma once

#include "controls/finestra.h"
#include "search/indice_ricerca.h"

#include <QFutureWatcher>
#include <memory>

class Etichetta;
class PulsanteGrafico;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The search over everything: a text field, the results as they are typed (grouped by kind, best
// first, each with its excerpt), opened with Enter or a double click. A window of its own, shown
// above the window it was called from (the menu's button, Ctrl+F anywhere); it only hides, so the
// next call finds the text and the results as they were left. It opens nothing itself: it tells
// the shell which entry was chosen (apri), and the shell, which knows the sections, opens it.
// The index is built on another thread the first time the window shows, and again when the base
// folder has changed; the window stays usable meanwhile and searches as soon as it is there.
class FinestraRicerca : public FinestraBase
{
    Q_OBJECT
public:
    FinestraRicerca();
    ~FinestraRicerca() override;

    // The text searched now and its outcome (tests read them; the window shows them).
    const Ricerca::Esito &esito() const { return m_esito; }
    bool indicePronto() const { return m_indice != nullptr; }
    // The results shown per kind: what a list read by eye holds, and what keeps a keystroke short.
    static constexpr int RisultatiPerTipo = 50;

signals:
    void apri(const Ricerca::Voce &voce);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QLineEdit *TestoRicerca = nullptr;
    Etichetta *LabelEsito = nullptr;
    QTreeWidget *Risultati = nullptr;
    PulsanteGrafico *ComChiudi = nullptr;

    void preparaIndice();
    void indicePreparato();
    void TestoRicerca_Change();
    void cerca();
    void mostraEsito();
    void esito(const QString &testo);   // the heading line, told to screen readers too
    void spostaScelta(int passo);
    void apriScelto();
    void apriVoce(QTreeWidgetItem *item);
    void ComChiudi_Click();

    // What the other thread hands over: the index, or the reason there is none.
    struct Preparato
    {
        std::shared_ptr<Ricerca::Indice> indice;
        QString errore;
    };
    std::shared_ptr<Ricerca::Indice> m_indice;
    QFutureWatcher<Preparato> m_preparazione;
    QString m_cartellaInPreparazione;
    QString m_erroreIndice;
    Ricerca::Esito m_esito;
    bool m_ricercaInCoda = false;
};
