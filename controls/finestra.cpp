#include "finestra.h"

#include "accessibilita.h"
#include "adattamento.h"
#include "attesa_archivio.h"
#include "menu_da_tastiera.h"
#include "messaggi.h"
#include "twips.h"
#include "archive/errore_archivio.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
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
    if (m_adattata && cornice() != m_corniceAdattata)
        adattaAlloSchermo();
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
    const QRect f = frameGeometry(), g = geometry();
    if (!isWindow() || f.size() == g.size())
        return QMargins();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

void FinestraBase::adattaAlloSchermo()
{
    const QRectF t = areaDisponibileTwips();
    const QRect area(Twips::inPixel(t.x()), Twips::inPixel(t.y()), Twips::inPixel(t.width()), Twips::inPixel(t.height()));
    const QSize client(Twips::inPixel(m_larghezzaTwips), Twips::inPixel(m_altezzaTwips));
    const QPoint centrata = m_centrata ? QPoint(Twips::inPixel(m_leftTwips), Twips::inPixel(m_topTwips)) : pos();
    const QMargins c = cornice();
    const Adattamento a = adattaAllArea(client, c, centrata, area);
    m_adattata = true;
    m_corniceAdattata = c;
    impostaScala(a.scala);
    setFixedSize(a.client);
    move(a.posizione);
}

void FinestraBase::moveEvent(QMoveEvent *e)
{
    QWidget::moveEvent(e);
    // A window manager gives the window its frame only once it is on screen: fit again with it.
    if (m_adattata && isVisible() && cornice() != m_corniceAdattata)
        adattaAlloSchermo();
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
