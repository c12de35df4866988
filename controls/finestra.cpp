#include "finestra.h"

#include "messaggi.h"
#include "twips.h"
#include "archive/errore_archivio.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
std::function<QSizeF()> schermoSostituito;
}

FinestraBase::FinestraBase(const QString &nome, double larghezzaTwips, double altezzaTwips)
{
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(Twips::inPixel(larghezzaTwips), Twips::inPixel(altezzaTwips));
    setAutoFillBackground(false);
}

void FinestraBase::Show()
{
    if (!m_caricata) {
        m_caricata = true;
        try {
            Form_Load();
        } catch (const ErroreArchivio &e) {
            MsgBox(e.messaggio(), QString::fromUtf8(Messaggi::TitoloErrore));
            Unload();
            const QString principale = Finestre::principale();
            if (!principale.isEmpty() && objectName() != principale)
                Finestre::mostra(principale);
            return;
        }
    }
    show();
    raise();
    activateWindow();
}

void FinestraBase::Hide()
{
    hide();
}

void FinestraBase::Unload()
{
    hide();
    Finestre::dimentica(this);
    deleteLater();
}

void FinestraBase::setColoreSfondo(const QColor &c)
{
    m_sfondo = c;
    update();
}

void FinestraBase::setImmagineSfondo(const QPixmap &p)
{
    m_immagineSfondo = p;
    update();
}

void FinestraBase::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_sfondo.isValid())
        p.fillRect(rect(), m_sfondo);
    if (!m_immagineSfondo.isNull())
        p.drawPixmap(0, 0, m_immagineSfondo);   // unscaled: what overflows is simply cut
}

double FinestraBase::larghezzaEsternaTwips() const
{
    const QRect f = frameGeometry();
    return Twips::daPixel(std::max(f.width(), width()));
}

double FinestraBase::altezzaEsternaTwips() const
{
    const QRect f = frameGeometry();
    return Twips::daPixel(std::max(f.height(), height()));
}

static QSizeF schermoTwips()
{
    if (schermoSostituito)
        return schermoSostituito();
    const QScreen *s = QGuiApplication::primaryScreen();
    const QSize px = s ? s->geometry().size() : QSize(1024, 768);
    return QSizeF(Twips::daPixel(px.width()), Twips::daPixel(px.height()));
}

double FinestraBase::larghezzaSchermoTwips() { return schermoTwips().width(); }
double FinestraBase::altezzaSchermoTwips() { return schermoTwips().height(); }

void FinestraBase::sostituisciSchermo(std::function<QSizeF()> schermo)
{
    schermoSostituito = std::move(schermo);
}

int FinestraBase::centraAsse(double differenza)
{
    // nearbyint rounds halves to even in the default rounding mode; the division truncates.
    const auto intero = static_cast<qint32>(std::nearbyint(differenza));
    return intero / 2;
}

void FinestraBase::centra(double sopraCentro)
{
    m_leftTwips = centraAsse(larghezzaSchermoTwips() - larghezzaEsternaTwips());
    m_topTwips = centraAsse(altezzaSchermoTwips() - altezzaEsternaTwips() - 2 * sopraCentro);
    move(Twips::inPixel(m_leftTwips), Twips::inPixel(m_topTwips));
}

double FinestraBase::leftTwips() const { return m_leftTwips; }
double FinestraBase::topTwips() const { return m_topTwips; }

void FinestraBase::gestore(const std::function<void()> &f)
{
    try {
        f();
    } catch (const ErroreArchivio &e) {
        MsgBox(e.messaggio(), QString::fromUtf8(Messaggi::TitoloErrore));
    } catch (const std::exception &e) {
        MsgBox(QStringLiteral("Errore imprevisto: %1").arg(QString::fromUtf8(e.what())),
               QString::fromUtf8(Messaggi::TitoloErrore));
    }
}

void FinestraBase::dichiara(QWidget *controllo, bool conFinestra)
{
    m_dichiarati.push_back({controllo, conFinestra});
}

void FinestraBase::applicaStrati()
{
    // Qt draws later siblings on top: raise the windowless controls from the last declared to the
    // first, then every windowed control above them.
    for (auto it = m_dichiarati.rbegin(); it != m_dichiarati.rend(); ++it)
        if (it->w && !it->conFinestra)
            it->w->raise();
    for (const auto &d : m_dichiarati)
        if (d.w && d.conFinestra)
            d.w->raise();
}

namespace Finestre {
namespace {
QHash<QString, std::function<FinestraBase *()>> &fabbriche()
{
    static QHash<QString, std::function<FinestraBase *()>> f;
    return f;
}
QHash<QString, QPointer<FinestraBase>> &caricate()
{
    static QHash<QString, QPointer<FinestraBase>> c;
    return c;
}
QString &nomePrincipale()
{
    static QString n;
    return n;
}
} // namespace

void registraPrincipale(const QString &nome, std::function<FinestraBase *()> crea)
{
    nomePrincipale() = nome;
    registra(nome, std::move(crea));
}

QString principale()
{
    return nomePrincipale();
}

void registra(const QString &nome, std::function<FinestraBase *()> crea)
{
    fabbriche().insert(nome, std::move(crea));
}

bool registrata(const QString &nome)
{
    return fabbriche().contains(nome);
}

FinestraBase *istanza(const QString &nome)
{
    return caricate().value(nome).data();
}

FinestraBase *mostra(const QString &nome)
{
    FinestraBase *f = istanza(nome);
    if (!f) {
        const auto crea = fabbriche().value(nome);
        if (!crea)
            return nullptr;   // a section not built into this program: nothing to open
        f = crea();
        caricate().insert(nome, f);
    }
    QPointer<FinestraBase> guardia(f);
    f->Show();
    return guardia && istanza(nome) == f ? f : nullptr;
}

void dimentica(FinestraBase *f)
{
    for (auto it = caricate().begin(); it != caricate().end();) {
        if (it.value() == f || it.value().isNull())
            it = caricate().erase(it);
        else
            ++it;
    }
}

void scaricaTutte()
{
    const auto finestre = caricate().values();
    caricate().clear();
    for (const auto &f : finestre)
        delete f.data();
}
} // namespace Finestre
