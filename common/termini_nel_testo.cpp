#include "termini_nel_testo.h"

#include "controls/etichetta.h"
#include "controls/riquadro_termine.h"
#include "common/preparazione_ricerca.h"
#include "archive/percorsi.h"

#include <QEvent>

#include <exception>

TerminiNelTesto::TerminiNelTesto(Etichetta *etichetta)
    : QObject(etichetta), m_etichetta(etichetta)
{
    connect(etichetta, &Etichetta::CaptionCambiata, this, &TerminiNelTesto::marca);
    connect(etichetta, &Etichetta::CollegamentoIndicato, this, &TerminiNelTesto::indicato);
    connect(etichetta, &Etichetta::CollegamentoScelto, this, &TerminiNelTesto::scelto);
    etichetta->installEventFilter(this);
}

TerminiNelTesto::~TerminiNelTesto()
{
    delete m_anteprima;
    delete m_scheda;
}

void TerminiNelTesto::marca()
{
    chiudiAnteprima();
    m_trovate.clear();
    QList<QPair<int, int>> collegamenti;
    try {
        // Built once per archive, while the menu showed; a card shown before the build ends
        // waits for it.
        m_termini = PreparazioneRicerca::termini(Percorsi::cartellaBase());
        m_trovate = m_termini->trova(m_etichetta->Caption(), m_escluso);
    } catch (const std::exception &) {
        // The terms are a help to reading: without them the text is still shown, as it was.
        m_trovate.clear();
    }
    collegamenti.reserve(qsizetype(m_trovate.size()));
    for (const auto &o : m_trovate)
        collegamenti.append({o.inizio, o.lunghezza});
    m_etichetta->setCollegamenti(collegamenti);
}

const TerminiGlossario::Termine *TerminiNelTesto::termine(int collegamento) const
{
    if (!m_termini || collegamento < 0 || collegamento >= int(m_trovate.size()))
        return nullptr;
    const int t = m_trovate[size_t(collegamento)].termine;
    return t >= 0 && t < int(m_termini->termini().size()) ? &m_termini->termini()[size_t(t)] : nullptr;
}

QRect TerminiNelTesto::dove(int collegamento) const
{
    // The term's first line, on the screen.
    const QList<QRectF> r = m_etichetta->rettangoliCollegamento(collegamento);
    const QRect locale = r.isEmpty() ? m_etichetta->rect() : r.first().toAlignedRect();
    return QRect(m_etichetta->mapToGlobal(locale.topLeft()), locale.size());
}

void TerminiNelTesto::chiudiAnteprima()
{
    if (m_anteprima)
        m_anteprima->hide();
}

void TerminiNelTesto::indicato(int collegamento)
{
    const TerminiGlossario::Termine *t = termine(collegamento);
    if (!t || (m_scheda && m_scheda->isVisible()) || !m_etichetta->isVisible()) {
        chiudiAnteprima();
        return;
    }
    if (!m_anteprima)
        m_anteprima = new RiquadroTermine(RiquadroTermine::Tipo::Anteprima, m_etichetta->window());
    m_anteprima->mostra(t->nome, t->significato, Percorsi::glossario(Percorsi::cartellaBase()), t->foto, m_etichetta->font(),
                        dove(collegamento));
}

void TerminiNelTesto::scelto(int collegamento)
{
    const TerminiGlossario::Termine *t = termine(collegamento);
    chiudiAnteprima();
    if (!t)
        return;
    if (m_allaScelta) {
        // The term is copied: showing it gives the label a new caption, and new terms.
        const TerminiGlossario::Termine copia = *t;
        m_allaScelta(copia);
        return;
    }
    if (!m_scheda) {
        m_scheda = new RiquadroTermine(RiquadroTermine::Tipo::Scheda, m_etichetta->window());
        // A click outside only closes it: the window beneath does not receive it.
        m_scheda->setAttribute(Qt::WA_NoMouseReplay);
    }
    m_scheda->mostra(t->nome, t->significato, Percorsi::glossario(Percorsi::cartellaBase()), t->foto, m_etichetta->font(),
                     dove(collegamento));
}

bool TerminiNelTesto::eventFilter(QObject *o, QEvent *e)
{
    // A label hidden or left with its window takes its preview away.
    if (o == m_etichetta && (e->type() == QEvent::Hide || e->type() == QEvent::WindowDeactivate))
        chiudiAnteprima();
    return QObject::eventFilter(o, e);
}
