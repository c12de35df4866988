#include "immagine_zoom.h"

#include "decodifica_altrove.h"
#include "messaggi.h"
#include "pictures/immagini.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <memory>
#include <cmath>

namespace {
// One wheel notch; at most four screen pixels to a pixel of the photograph.
constexpr double PassoZoom = 1.25;
constexpr double IngrandimentoMassimo = 4.0;
// One arrow press moves the zoomed picture by this share of the box.
constexpr double PassoFreccia = 0.1;
} // namespace

ImmagineZoom::ImmagineZoom(QWidget *parent, const QString &nome, int indice)
    : ImageBox(parent, nome, indice)
{
}

double ImmagineZoom::zoomMassimo() const
{
    const QSize n = dimensioneNaturale();
    if (fileImmagine().isEmpty() || n.isEmpty() || width() <= 0 || height() <= 0)
        return 1.0;
    const double dpr = devicePixelRatioF();
    return std::max(1.0, IngrandimentoMassimo * std::min(n.width() / (width() * dpr), n.height() / (height() * dpr)) * dpr);
}

void ImmagineZoom::limitaOrigine()
{
    const double w = width() * m_zoom, h = height() * m_zoom;
    m_origine.setX(std::clamp(m_origine.x(), 0.0, std::max(0.0, w - width())));
    m_origine.setY(std::clamp(m_origine.y(), 0.0, std::max(0.0, h - height())));
}

void ImmagineZoom::zoomIntorno(const QPointF &punto, double fattore)
{
    if (fileImmagine() != m_fileZoom)
        azzeraZoom();
    const double nuovo = std::clamp(m_zoom * fattore, 1.0, zoomMassimo());
    if (nuovo == m_zoom)
        return;
    // The picture's point under the pointer, in unzoomed box pixels, stays under the pointer.
    const QPointF sotto = (m_origine + punto) / m_zoom;
    m_origine = sotto * nuovo - punto;
    m_zoom = nuovo;
    m_fileZoom = fileImmagine();
    limitaOrigine();
    update();
}

void ImmagineZoom::azzeraZoom()
{
    m_zoom = 1.0;
    m_origine = QPointF();
    m_fileZoom = fileImmagine();
    m_parte = QImage();
    m_dimChiesta = QSize();
    m_ritaglioChiesto = QRect();
    ++m_richiestaParte;
    m_parteInAttesa = false;
    update();
}

QSize ImmagineZoom::dimensioneZoom() const
{
    const double dpr = devicePixelRatioF();
    const QSizeF zoomata = QSizeF(size()) * m_zoom * dpr;
    const QSize n = dimensioneNaturale();
    // Decoding larger than the file would only spend memory on pixels the file does not have.
    if (zoomata.width() > n.width() || zoomata.height() > n.height())
        return n;
    return zoomata.toSize();
}

QRect ImmagineZoom::ritaglioZoom() const
{
    const QSize d = dimensioneZoom();
    const double k = d.width() / (width() * m_zoom);   // zoomed box pixels to decoded pixels
    const QRectF vista(m_origine, QSizeF(size()));
    QRect r(int(std::floor(vista.x() * k)), int(std::floor(vista.y() * k)),
            int(std::ceil(vista.width() * k)) + 1, int(std::ceil(vista.height() * k)) + 1);
    return r.intersected(QRect(QPoint(0, 0), d));
}

bool ImmagineZoom::disegnaImmagine(QPainter &p, const QRect &area)
{
    if (m_zoom <= 1.0 || fileImmagine().isEmpty() || fileImmagine() != m_fileZoom)
        return false;
    const QSize d = dimensioneZoom();
    const QRect r = ritaglioZoom();
    if (d != m_dimChiesta || r != m_ritaglioChiesto) {
        // The one decoding call of the zoom: the part in view at the zoomed scale, on another
        // thread when it may be slow, as every box decodes.
        m_dimChiesta = d;
        m_ritaglioChiesto = r;
        const quint64 richiesta = ++m_richiestaParte;
        m_parteInAttesa = Immagini::lenta(fileImmagine(), d, r);
        if (m_parteInAttesa) {
            DecodificaAltrove::avvia(this, fileImmagine(), d, r, [this, richiesta, d, r](const QImage &img) {
                if (richiesta != m_richiestaParte)
                    return;
                m_parteInAttesa = false;
                mettiParte(img, d, r);
                update();
            });
        } else {
            mettiParte(Immagini::decodifica(fileImmagine(), d, r).immagine, d, r);
        }
    }
    if (m_parte.isNull())
        return m_parteInAttesa;   // coming: nothing drawn meanwhile; unreadable zoomed: the whole picture
    // The part last decoded, where it stands at the zoom of now: while a newer part is decoded
    // elsewhere the old one, from another scale or place, shows what it covers.
    const double k = m_dimParte.width() / (width() * m_zoom);
    const QRectF destinazione(QPointF(m_ritaglioParte.x() / k - m_origine.x(), m_ritaglioParte.y() / k - m_origine.y()),
                              QSizeF(m_ritaglioParte.width() / k, m_ritaglioParte.height() / k));
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(destinazione, m_parte);
    p.restore();
    return true;
}

void ImmagineZoom::mettiParte(const QImage &img, const QSize &d, const QRect &r)
{
    if (img.isNull())
        return;   // unreadable at this scale: the part before stays, or nothing
    m_parte = img;
    m_dimParte = d;
    m_ritaglioParte = r;
}

void ImmagineZoom::wheelEvent(QWheelEvent *e)
{
    const int scatti = e->angleDelta().y();
    if (scatti == 0 || fileImmagine().isEmpty()) {
        e->ignore();
        return;
    }
    e->accept();
    zoomIntorno(e->position(), std::pow(PassoZoom, scatti / 120.0));
}

void ImmagineZoom::sposta(const QPointF &passo)
{
    m_origine += passo;
    limitaOrigine();
    update();
}

void ImmagineZoom::keyPressEvent(QKeyEvent *e)
{
    const auto modificatori = e->modifiers() & ~Qt::KeypadModifier;
    const QPointF centro(width() / 2.0, height() / 2.0);
    if (modificatori == Qt::ControlModifier || modificatori == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (e->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:   // the plus sign's own key, unshifted
            zoomIntorno(centro, PassoZoom);
            e->accept();
            return;
        case Qt::Key_Minus:
            zoomIntorno(centro, 1 / PassoZoom);
            e->accept();
            return;
        case Qt::Key_0:
            azzeraZoom();
            e->accept();
            return;
        default:
            break;
        }
    }
    if (modificatori == Qt::NoModifier && m_zoom > 1.0 && fileImmagine() == m_fileZoom) {
        const double dx = width() * PassoFreccia, dy = height() * PassoFreccia;
        switch (e->key()) {
        case Qt::Key_Left: sposta({-dx, 0}); e->accept(); return;
        case Qt::Key_Right: sposta({dx, 0}); e->accept(); return;
        case Qt::Key_Up: sposta({0, -dy}); e->accept(); return;
        case Qt::Key_Down: sposta({0, dy}); e->accept(); return;
        default: break;
        }
    }
    ImageBox::keyPressEvent(e);
}

void ImmagineZoom::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_pressione = e->position().toPoint();
        m_trascina = false;
        m_premutoQui = true;
    }
    ImageBox::mousePressEvent(e);
}

void ImmagineZoom::mouseMoveEvent(QMouseEvent *e)
{
    if (m_premutoQui && (e->buttons() & Qt::LeftButton) && m_zoom > 1.0) {
        const QPoint p = e->position().toPoint();
        if (!m_trascina && (p - m_pressione).manhattanLength() >= QApplication::startDragDistance())
            m_trascina = true;
        if (m_trascina) {
            m_origine -= QPointF(p - m_pressione);
            m_pressione = p;
            limitaOrigine();
            update();
        }
    }
    ImageBox::mouseMoveEvent(e);
}

void ImmagineZoom::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        const bool trascinato = m_trascina;
        m_trascina = false;
        m_premutoQui = false;
        // A drag moved the picture: it is not a click.
        if (trascinato) {
            e->accept();
            QMouseEvent fuori(QEvent::MouseButtonRelease, QPointF(-1, -1), e->globalPosition(), Qt::LeftButton,
                              Qt::NoButton, e->modifiers());
            ImageBox::mouseReleaseEvent(&fuori);
            return;
        }
    }
    ImageBox::mouseReleaseEvent(e);
}

QMenu *ImmagineZoom::creaMenu(QWidget *padre)
{
    auto *menu = new QMenu(padre);
    QAction *apri = menu->addAction(QStringLiteral("Aprire con il visualizzatore di immagini"));
    apri->setEnabled(!fileImmagine().isEmpty());
    connect(apri, &QAction::triggered, this, [this] { avvisa(apriConVisualizzatore()); });
    QAction *copia = menu->addAction(QStringLiteral("Copiare la fotografia"));
    copia->setEnabled(haImmagine());
    connect(copia, &QAction::triggered, this, [this] { copiaImmagine(); });
    // The window's own actions given to the box.
    if (!actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(actions());
    }
    return menu;
}

void ImmagineZoom::avvisa(const QString &perche)
{
    // An entry chosen from the menu that could not do its work says so: silence would read as a
    // program that ignored the click.
    if (!perche.isEmpty())
        MsgBox(perche, QString::fromUtf8(Messaggi::TitoloErrore));
}

QString ImmagineZoom::apriConVisualizzatore() const
{
    // The original file, as the archive names it: the desktop's own viewer shows it whole.
    const QString file = QDir::toNativeSeparators(fileImmagine());
    if (fileImmagine().isEmpty())
        return QStringLiteral("Non c'è una fotografia da aprire: sceglierne una dalla lista o dalle miniature.");
    if (!QFileInfo(fileImmagine()).isFile())
        return QStringLiteral("Il file «%1» non si trova più: non si può aprire. Se è stato spostato, rimetterlo "
                              "nella sua cartella; «tesmi-verifica» elenca i file che mancano.").arg(file);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileImmagine())))
        return QStringLiteral("Il file «%1» non si è potuto aprire: nel sistema non c'è un visualizzatore di "
                              "immagini associato ai file JPEG, oppure non si è potuto avviarlo. Installare un visualizzatore "
                              "di immagini o associarne uno ai file JPEG nelle impostazioni del sistema.")
            .arg(file);
    return QString();
}

void ImmagineZoom::copiaImmagine()
{
    const QString file = fileImmagine();
    if (file.isEmpty()) {
        const QImage img = grab().toImage();
        if (img.isNull())
            avvisa(QStringLiteral("Non c'è una fotografia da copiare: sceglierne una dalla lista o dalle miniature."));
        else
            QApplication::clipboard()->setImage(img);
        return;
    }
    // Through the picture module, like every read: a FIFO in the file's place cannot block, and a
    // picture past the decode bound is not copied. The whole picture at its own size may take long
    // to decode: then it is decoded on another thread and copied when it comes.
    const QSize n = dimensioneNaturale();
    const auto copia = [file](const QImage &img) {
        if (img.isNull())
            return QStringLiteral("La fotografia «%1» non si è potuta leggere: non è stata copiata. Il file è "
                                  "forse danneggiato: sostituirlo con una copia integra.")
                .arg(QDir::toNativeSeparators(file));
        QApplication::clipboard()->setImage(img);
        return QString();
    };
    if (!Immagini::lenta(file, n)) {
        avvisa(copia(Immagini::decodifica(file, n).immagine));
        return;
    }
    DecodificaAltrove::avvia(this, file, n, QRect(), [this, copia](const QImage &img) { avvisa(copia(img)); });
}

void ImmagineZoom::contextMenuEvent(QContextMenuEvent *e)
{
    std::unique_ptr<QMenu> menu(creaMenu(this));
    menu->exec(e->globalPos());
    e->accept();
}

void ImmagineZoom::resizeEvent(QResizeEvent *e)
{
    azzeraZoom();
    ImageBox::resizeEvent(e);
}

void ImmagineZoom::hideEvent(QHideEvent *e)
{
    azzeraZoom();
    ImageBox::hideEvent(e);
}
