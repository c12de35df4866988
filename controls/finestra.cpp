#include "finestra.h"

#include "accessibilita.h"
#include "adattamento.h"
#include "attesa_archivio.h"
#include "cornice_x11.h"
#include "menu_da_tastiera.h"
#include "messaggi.h"
#include "twips.h"
#include "archive/errore_archivio.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
// The frame a window manager last gave a window of the program. It gives the next window the
// same, so that one is fitted with it before its own is known (on X11 only once the window is on
// screen, too late for a first placing that must already allow for the title bar).
QMargins corniceVista;

// Wayland places windows itself and tells no program where its panels lie.
bool compositorePosiziona()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::function<QSizeF()> schermoSostituito;
std::function<QRectF()> areaSostituita;

// What a control looked like at scale 1, kept so that a second fit scales from it again.
const char *const FontProgetto = "fontProgetto";
const char *const IconaProgetto = "iconaProgetto";

QFont fontInScala(const QFont &progetto, double s)
{
    QFont f = progetto;
    if (progetto.pixelSize() > 0)
        f.setPixelSize(std::max(1, int(std::lround(progetto.pixelSize() * s))));
    else if (progetto.pointSizeF() > 0)
        f.setPointSizeF(progetto.pointSizeF() * s);
    return f;
}

QFont piuPiccolo(QFont f)
{
    if (f.pixelSize() > 1)
        f.setPixelSize(f.pixelSize() - 1);
    else if (f.pointSizeF() > 1)
        f.setPointSizeF(f.pointSizeF() * 0.95);
    return f;
}
} // namespace

void FinestraBase::mostraEccezione()
{
    const QString titolo = QString::fromUtf8(Messaggi::TitoloErrore);
    try {
        throw;
    } catch (const LetturaAnnullata &) {
        // The user gave the read up: nothing to tell.
    } catch (const ErroreArchivio &e) {
        MsgBox(e.messaggio(), titolo);
    } catch (const std::bad_alloc &) {
        MsgBox(QString::fromUtf8(Messaggi::MemoriaInsufficiente), titolo);
    } catch (...) {
        // An error the program did not foresee: the window stays open and usable, never an abort.
        MsgBox(QString::fromUtf8(Messaggi::ErroreImprevisto), titolo);
    }
}

FinestraBase::FinestraBase(const QString &nome, double larghezzaTwips, double altezzaTwips)
    : m_larghezzaTwips(larghezzaTwips), m_altezzaTwips(altezzaTwips)
{
    Accessibilita::installa();
    MenuDaTastiera::installa();
    AttesaArchivio::installa();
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
        } catch (...) {
            mostraEccezione();
            Unload();
            const QString principale = Finestre::principale();
            if (!principale.isEmpty() && objectName() != principale)
                Finestre::mostra(principale);
            return;
        }
        // The frame is known once the window exists on the platform (where it is known before
        // the window is on screen at all).
        create();
        adattaAlloSchermo();
    }
    show();
    riadattaSeServe();
    raise();
    activateWindow();
    // The focus shows from the first frame, as after a Tab: the keyboard's road starts where the
    // window opens, not after a first key that only reveals where it is. (Qt clears the mark
    // when a window is shown, so it is set after.)
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void FinestraBase::Hide()
{
    hide();
}

void FinestraBase::closeEvent(QCloseEvent *e)
{
    e->ignore();
    gestore([this] { Form_QueryUnload(); });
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
    if (!m_immagineSfondo.isNull()) {
        // Unscaled (what overflows is simply cut), unless the whole window is shown smaller.
        if (m_scala != 1.0) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.scale(m_scala, m_scala);
        }
        p.drawPixmap(0, 0, m_immagineSfondo);
    }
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

QRectF FinestraBase::areaDisponibileTwips()
{
    if (areaSostituita)
        return areaSostituita();
    if (schermoSostituito)
        return QRectF(QPointF(0, 0), schermoSostituito());
    const QScreen *s = QGuiApplication::primaryScreen();
    const QRect px = s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRectF(Twips::daPixel(px.x()), Twips::daPixel(px.y()), Twips::daPixel(px.width()), Twips::daPixel(px.height()));
}

double FinestraBase::larghezzaSchermoTwips() { return schermoTwips().width(); }
double FinestraBase::altezzaSchermoTwips() { return schermoTwips().height(); }

void FinestraBase::sostituisciSchermo(std::function<QSizeF()> schermo, std::function<QRectF()> disponibile)
{
    schermoSostituito = std::move(schermo);
    areaSostituita = std::move(disponibile);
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
    m_centrata = true;
    move(Twips::inPixel(m_leftTwips), Twips::inPixel(m_topTwips));
}

QMargins FinestraBase::cornice() const
{
    if (!isWindow())
        return QMargins();
    if (const QMargins x11 = CorniceX11::estensioni(this); !x11.isNull())
        return x11;
    const QRect f = frameGeometry(), g = geometry();
    if (!isWindow() || f.size() == g.size())
        return QMargins();
    const QMargins m(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    // While the window manager is framing the window, Qt may report for a moment a frame smaller
    // than the window: no frame yet.
    if (m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0)
        return QMargins();
    return m;
}

QSize FinestraBase::clientProgetto() const
{
    return QSize(Twips::inPixel(m_larghezzaTwips), Twips::inPixel(m_altezzaTwips));
}

void FinestraBase::adattaAlloSchermo()
{
    const QRectF t = areaDisponibileTwips();
    const QRect area(Twips::inPixel(t.x()), Twips::inPixel(t.y()), Twips::inPixel(t.width()), Twips::inPixel(t.height()));
    const QSize client = clientProgetto();
    const QPoint centrata = m_centrata ? QPoint(Twips::inPixel(m_leftTwips), Twips::inPixel(m_topTwips)) : pos();
    const QMargins propria = cornice();
    if (!propria.isNull())
        corniceVista = propria;
    const QMargins c = propria.isNull() ? corniceVista : propria;
    const Adattamento a = adattaAllArea(client, c, centrata, area);
    m_adattata = true;
    m_corniceAdattata = c;
    if (compositorePosiziona()) {
        m_massimizzata = a.scala < 1;
        if (m_massimizzata) {
            // The compositor gives the size; resizeEvent lays the window out in it.
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            setWindowState(windowState() | Qt::WindowMaximized);
        } else {
            impostaScala(1.0);
            setFixedSize(client);
        }
        return;
    }
    impostaScala(a.scala);
    setFixedSize(a.client);
    // Placed by its client area, the frame around it where it stands: what Qt believes of the
    // frame (none, before the window manager has framed it) does not come into it.
    setGeometry(QRect(a.posizione + QPoint(c.left(), c.top()), a.client));
}

void FinestraBase::riadattaSeServe()
{
    if (!m_adattata || !isVisible())
        return;
    const QMargins propria = cornice();
    if (!propria.isNull() && propria != m_corniceAdattata)
        adattaAlloSchermo();
}

bool FinestraBase::event(QEvent *e)
{
    const bool r = QWidget::event(e);
    switch (e->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::ActivationChange:
        // A window manager frames a window once it is on screen, and says so without moving it:
        // its frame is known by the time the window is activated, at the latest.
        riadattaSeServe();
        break;
    default:
        break;
    }
    return r;
}

void FinestraBase::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_massimizzata)
        impostaScala(scalaNelloSpazio(clientProgetto(), size()));
}

void FinestraBase::impostaScala(double s)
{
    if (s == m_scala)
        return;
    m_scala = s;
    Twips::impostaScala(this, s);
    // Fonts first: a label that sizes itself to its text measures with the new font.
    if (!property(FontProgetto).isValid())
        setProperty(FontProgetto, font());
    setFont(fontInScala(property(FontProgetto).value<QFont>(), s));
    const auto controlli = findChildren<QWidget *>();
    for (QWidget *c : controlli) {
        if (c->testAttribute(Qt::WA_SetFont) || c->property(FontProgetto).isValid()) {
            if (!c->property(FontProgetto).isValid())
                c->setProperty(FontProgetto, c->font());
            c->setFont(fontInScala(c->property(FontProgetto).value<QFont>(), s));
        }
        if (auto *b = qobject_cast<QAbstractButton *>(c); b && !b->icon().isNull()) {
            if (!b->property(IconaProgetto).isValid())
                b->setProperty(IconaProgetto, b->iconSize());
            b->setIconSize(b->property(IconaProgetto).toSize() * s);
        }
    }
    for (QWidget *c : controlli)
        Twips::riapplica(c);
    // An option's mark keeps its size at every scale, so its text has less room than the layout
    // gave it: the font gives way until the text fits.
    for (QWidget *c : controlli)
        if (qobject_cast<QRadioButton *>(c) || qobject_cast<QCheckBox *>(c))
            for (int passo = 0; passo < 20 && c->sizeHint().width() > c->width(); ++passo)
                c->setFont(piuPiccolo(c->font()));
    update();
}

double FinestraBase::leftTwips() const { return m_leftTwips; }
double FinestraBase::topTwips() const { return m_topTwips; }

void FinestraBase::gestore(const std::function<void()> &f)
{
    try {
        f();
    } catch (...) {
        mostraEccezione();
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
