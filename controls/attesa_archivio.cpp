/*
 * Blocks the interface thread on an archive read while events keep flowing. attendi runs a nested
 * event loop ticked by a 10 ms timer and installs an application-wide filter that swallows input
 * outside the indicator. It creates the indicator only after RitardoIndicatore has passed. The
 * filter holds a reference to the unique_ptr, not to the indicator, so it sees the indicator from
 * the moment it exists. installa registers attendi with Archivio as its wait, once.
 */
#include "attesa_archivio.h"

#include "archive/archivio.h"
#include "archive/lettura.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace AttesaArchivio {

namespace {

// How often the wait looks at the read: the table named stays current and the end is seen at once.
constexpr int Passo = 10;

class Indicatore : public QWidget
{
public:
    explicit Indicatore(Lettura &lettura)
        : QWidget(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("LetturaArchivio"));
        setWindowTitle(QStringLiteral("Tesmi"));
        // Deleted only through the unique_ptr that owns it, never by being closed.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto *testo = new QLabel(QStringLiteral("Lettura dell'archivio…"), this);
        testo->setObjectName(QStringLiteral("TestoLettura"));
        m_tabella = new QLabel(this);
        m_tabella->setObjectName(QStringLiteral("TabellaLetta"));
        m_annulla = new QPushButton(QStringLiteral("Annulla"), this);
        m_annulla->setObjectName(QStringLiteral("Annulla"));
        m_annulla->setAccessibleDescription(QStringLiteral("Interrompe la lettura e torna al menu"));
        auto *l = new QVBoxLayout(this);
        l->addWidget(testo);
        l->addWidget(m_tabella);
        l->addWidget(m_annulla, 0, Qt::AlignRight);
        setMinimumWidth(300);
        // The lambda keeps a reference to the read, which outlives the indicator: attendi resets
        // the indicator before it returns.
        connect(m_annulla, &QPushButton::clicked, this, [&lettura] { lettura.annulla(); });
    }

    void aggiorna(const QString &tabella, bool annullata)
    {
        m_tabella->setText(tabella.isEmpty() ? QString() : QStringLiteral("Tabella «%1»").arg(tabella));
        // Once the read has been given up the button is disabled, so a second cancel cannot be
        // asked for.
        m_annulla->setEnabled(!annullata);
    }

private:
    QLabel *m_tabella;
    QPushButton *m_annulla;
};

// While the wait lasts: Esc gives the read up, the indicator takes its clicks and keys, and every
// other window gets none, nor may it be closed.
class Filtro : public QObject
{
public:
    Filtro(Lettura &lettura, const std::unique_ptr<Indicatore> &indicatore)
        : m_lettura(lettura), m_indicatore(indicatore) {}

    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            // Esc gives up the read whichever window has it, the indicator included, and the key
            // is consumed.
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape) {
                m_lettura.annulla();
                return true;
            }
            // Other key presses pass only inside the indicator; returning true stops them
            // everywhere else.
            return !dellIndicatore(o);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return !dellIndicatore(o);
        case QEvent::Close:
            // Closing any other window is refused: the event is ignored and consumed, so the
            // window stays open.
            if (!dellIndicatore(o)) {
                e->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool dellIndicatore(QObject *o) const
    {
        // Until the indicator exists every object counts as outside it, so all input is held back
        // from the first moment of the wait.
        const Indicatore *i = m_indicatore.get();
        if (!i)
            return false;
        if (auto *w = qobject_cast<QWidget *>(o))
            return w == i || i->isAncestorOf(w);
        // Events also reach the QWindow behind a widget; the indicator's own window handle counts
        // as the indicator.
        if (auto *f = qobject_cast<QWindow *>(o))
            return f == i->windowHandle();
        return false;
    }

    Lettura &m_lettura;
    const std::unique_ptr<Indicatore> &m_indicatore;
};

} // namespace

void installa()
{
    static const bool fatto = [] {
        // The static initializer runs once, so further calls register nothing again.
        Archivio::impostaAttesa([](Lettura &lettura) { return attendi(lettura); });
        return true;
    }();
    (void)fatto;
}

bool attendi(Lettura &lettura)
{
    // A read that has already ended needs no loop: only whether it was given up is returned.
    if (!lettura.finita()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::unique_ptr<Indicatore> indicatore;
        Filtro filtro(lettura, indicatore);
        // Installed on the application so it sees events for every object. It is removed before
        // returning, since it lives in this stack frame.
        qApp->installEventFilter(&filtro);
        QEventLoop ciclo;
        QElapsedTimer orologio;
        orologio.start();
        QTimer passo;
        passo.setInterval(Passo);
        // Each tick either quits the loop once the read has ended, or, after 500 ms of waiting,
        // shows the indicator and then refreshes its table name and button.
        QObject::connect(&passo, &QTimer::timeout, &ciclo, [&] {
            if (lettura.finita()) {
                ciclo.quit();
                return;
            }
            if (!indicatore && orologio.elapsed() >= RitardoIndicatore) {
                indicatore = std::make_unique<Indicatore>(lettura);
                indicatore->show();
                indicatore->raise();
            }
            if (indicatore)
                indicatore->aggiorna(lettura.tabella(), lettura.annullata());
        });
        passo.start();
        ciclo.exec();
        passo.stop();
        qApp->removeEventFilter(&filtro);
        // The indicator is destroyed before the cursor is restored and before returning, while the
        // read it refers to still exists.
        indicatore.reset();
        QGuiApplication::restoreOverrideCursor();
        // The loop ended before the read (the program is ending): the read goes too.
        if (!lettura.finita()) {
            lettura.annulla();
            // Cancelled, then waited for, so no read is left running after this returns.
            lettura.attendi();
        }
    }
    return !lettura.annullata();
}

bool attendi(const QString &percorso)
{
    const std::shared_ptr<Lettura> lettura = Archivio::inCorso(percorso);
    // With no read running for the path there is nothing to wait for, so the result is true.
    return !lettura || attendi(*lettura);
}

} // namespace AttesaArchivio
