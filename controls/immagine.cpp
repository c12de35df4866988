#include "immagine.h"

#include "twips.h"
#include "archive/percorsi.h"
#include "decodifica_altrove.h"
#include "pictures/immagini.h"
#include "pictures/ripieghi.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ImageBox::ImageBox(QWidget *parent, const QString &nome, int indice)
    : QWidget(parent), m_indice(indice)
{
    setObjectName(nome);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ImageBox::setStretch(bool s)
{
    m_stretch = s;
    if (!s)
        adattaANaturale();
    m_dimDecodificata = QSize();
    update();
}

void ImageBox::setBordo(Bordo b)
{
    m_bordo = b;
    update();
}

bool ImageBox::LoadPicture(const QString &cartella, const QString &nome)
{
    const auto file = Percorsi::risolvi(cartella, nome);
    if (!file)
        return false;
    const auto naturale = Immagini::naturale(*file);
    if (!naturale)
        return false;
    m_file = *file;
    m_naturale = *naturale;
    m_artwork = QPixmap();
    m_ripiego.clear();
    m_miniatura = false;
    nuovaRichiesta();
    if (!m_stretch)
        adattaANaturale();
    update();
    return true;
}

bool ImageBox::LoadPicture(const QString &percorso)
{
    QString t = percorso;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int i = t.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return LoadPicture(QStringLiteral("."), t);
    return LoadPicture(i == 0 ? QStringLiteral("/") : t.left(i), t.mid(i + 1));
}

void ImageBox::setPicture(const QPixmap &p)
{
    m_file.clear();
    m_ripiego.clear();
    m_miniatura = false;
    m_artwork = p;
    m_naturale = p.isNull() ? QSize() : (p.size() / p.devicePixelRatio());
    nuovaRichiesta();
    if (!m_stretch)
        adattaANaturale();
    update();
}

void ImageBox::copiaImmagine(const ImageBox &da)
{
    m_file = da.m_file;
    m_ripiego = da.m_ripiego;
    m_miniatura = false;
    m_artwork = da.m_artwork;
    m_naturale = da.m_naturale;
    nuovaRichiesta();
    if (!m_stretch)
        adattaANaturale();
    update();
}

void ImageBox::svuotaImmagine()
{
    m_file.clear();
    m_ripiego.clear();
    m_miniatura = false;
    m_artwork = QPixmap();
    m_naturale = QSize();
    nuovaRichiesta();
    update();
}

void ImageBox::adattaANaturale()
{
    if (!m_naturale.isValid())
        return;
    // The box takes the picture's size; the border, as in the old toolkit, adds to it.
    const int bordo = m_bordo == Bordo::Nessuno ? 0 : 2;
    Twips::setWidth(this, Twips::daPixel(m_naturale.width() + bordo));
    Twips::setHeight(this, Twips::daPixel(m_naturale.height() + bordo));
}

void ImageBox::setMouseIcon(const QPixmap &p)
{
    setCursor(QCursor(p, 0, 0));
}

QSize ImageBox::dimensioneDiDecodifica() const
{
    const qreal dpr = devicePixelRatioF();
    const QSize logica = m_stretch ? size() : m_naturale;
    if (!m_stretch)
        return m_naturale;   // drawn 1:1: decoding smaller would blur, larger is impossible
    return QSize(qRound(logica.width() * dpr), qRound(logica.height() * dpr));
}

QRect ImageBox::ritaglioVisibile() const
{
    // Only the part of the box inside its window is ever seen: a photograph whose fitted width
    // overruns the window, or a lesson page larger than its window, is decoded for that part alone.
    const QWidget *w = window();
    if (!w || w == this)
        return QRect();
    const QRect finestra(mapFrom(w, QPoint(0, 0)), w->size());
    const QRect visibile = rect().intersected(finestra);
    if (visibile == rect() || visibile.isEmpty())
        return QRect();
    if (!m_stretch) {
        // Drawn one file pixel to one layout pixel, inside the border.
        const int bordo = m_bordo == Bordo::Nessuno ? 0 : 1;
        const QRect parte = visibile.translated(-bordo, -bordo).intersected(QRect(QPoint(), m_naturale));
        return parte == QRect(QPoint(), m_naturale) ? QRect() : parte;
    }
    const qreal dpr = devicePixelRatioF();
    return QRect(qFloor(visibile.x() * dpr), qFloor(visibile.y() * dpr),
                 qCeil(visibile.width() * dpr), qCeil(visibile.height() * dpr));
}

void ImageBox::nuovaRichiesta()
{
    ++m_richiesta;
    m_inAttesa = false;
    m_decodificata = QImage();
    m_dimDecodificata = QSize();
}

void ImageBox::decodificaAltrove(const QSize &d, const QRect &r)
{
    if (m_inAttesa && d == m_dimDecodificata && r == m_ritaglioDecodificato)
        return;   // already coming
    nuovaRichiesta();
    m_inAttesa = true;
    m_dimDecodificata = d;
    m_ritaglioDecodificato = r;
    const quint64 richiesta = m_richiesta;
    DecodificaAltrove::avvia(this, m_file, d, r, [this, richiesta](const QImage &img) {
        if (m_richiesta != richiesta)
            return;
        m_inAttesa = false;
        m_decodificata = img;
        if (img.isNull())
            ripiegaSeGuasta();
        update();
    }, m_miniatura ? DecodificaAltrove::Come::Miniatura : DecodificaAltrove::Come::Fotografia);
}

void ImageBox::ripiegaSeGuasta()
{
    // The module remembers a file whose data failed as unreadable, so asking for its natural size
    // again costs nothing and tells a broken file from a request past the bounds. The fallback is
    // loaded after the paint or the call that found out, not inside it: it may resize the box.
    if (m_file.isEmpty() || m_ripiego.isEmpty() || m_file == m_ripiego || Immagini::naturale(m_file))
        return;
    const quint64 richiesta = m_richiesta;
    QMetaObject::invokeMethod(this, [this, richiesta] {
        if (m_richiesta != richiesta || m_ripiego.isEmpty())
            return;
        const QString ripiego = m_ripiego;
        if (!LoadPicture(ripiego))
            svuotaImmagine();
    }, Qt::QueuedConnection);
}

std::optional<QString> ImageBox::caricaScelta(const QString &cartella, const QString &nome, const QString &ripiego)
{
    const auto mostrata = Ripieghi::scegli(cartella, nome, ripiego);
    if (!mostrata || !LoadPicture(*mostrata))
        return std::nullopt;
    m_ripiego = Ripieghi::leggibile(cartella, ripiego).value_or(QString());
    return mostrata;
}

void ImageBox::impostaDecodificata(const QString &file, const QSize &naturale, const QImage &img)
{
    ++m_richiesta;
    m_inAttesa = false;
    m_file = file;
    m_ripiego.clear();
    m_miniatura = false;
    m_naturale = naturale;
    m_artwork = QPixmap();
    m_decodificata = img;
    m_dimDecodificata = dimensioneDiDecodifica();
    m_ritaglioDecodificato = ritaglioVisibile();
    if (!m_stretch)
        adattaANaturale();
    update();
}

void ImageBox::impostaMiniatura(const PaginaMiniature::Esito &e)
{
    if (e.usato.isEmpty()) {
        svuotaImmagine();
        return;
    }
    impostaDecodificata(e.usato, e.naturale, e.immagine);
    m_ripiego = e.ripiego;
    m_miniatura = true;
    if (e.rimandata)
        preparaDecodifica();
}

void ImageBox::preparaDecodifica()
{
    if (m_file.isEmpty())
        return;
    const QSize d = dimensioneDiDecodifica();
    const QRect r = ritaglioVisibile();
    if (d == m_dimDecodificata && r == m_ritaglioDecodificato && !m_decodificata.isNull())
        return;
    if (d.isEmpty())
        return;
    if (Immagini::lenta(m_file, d, r)) {
        decodificaAltrove(d, r);
        return;
    }
    ++m_richiesta;
    m_inAttesa = false;
    m_decodificata = Immagini::decodifica(m_file, d, r).immagine;
    m_dimDecodificata = d;
    m_ritaglioDecodificato = r;
    if (m_decodificata.isNull())
        ripiegaSeGuasta();
}

void ImageBox::resizeEvent(QResizeEvent *)
{
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int bordo = m_bordo == Bordo::Nessuno ? 0 : 1;
    const QRect area = rect().adjusted(bordo, bordo, -bordo, -bordo);
    // At its natural size a picture is as large as its box, and shrinks with it when the whole
    // window is shown smaller.
    const double scala = Twips::scala(this);
    const QRect naturale(area.topLeft(), scala == 1.0 ? m_naturale : (QSizeF(m_naturale) * scala).toSize());
    if (disegnaImmagine(p, area)) {
        // drawn by the box itself
    } else if (!m_artwork.isNull()) {
        if (m_stretch)
            p.drawPixmap(area, m_artwork);
        else if (scala == 1.0)
            p.drawPixmap(area.topLeft(), m_artwork);
        else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(naturale, m_artwork);
        }
    } else if (!m_file.isEmpty()) {
        preparaDecodifica();
        if (!m_decodificata.isNull()) {
            if (!m_stretch) {
                // One file pixel to one layout pixel, on any screen: the layout stays the same.
                if (scala != 1.0)
                    p.setRenderHint(QPainter::SmoothPixmapTransform);
                if (m_ritaglioDecodificato.isValid())
                    p.drawImage(QRectF(QPointF(area.topLeft()) + QPointF(m_ritaglioDecodificato.topLeft()) * scala,
                                       QSizeF(m_ritaglioDecodificato.size()) * scala),
                                m_decodificata);
                else
                    p.drawImage(naturale, m_decodificata);
            } else {
                // Decoded in device pixels for the box's size: drawn without further scaling.
                const qreal dpr = devicePixelRatioF();
                QImage img = m_decodificata;
                img.setDevicePixelRatio(dpr);
                if (m_ritaglioDecodificato.isValid()) {
                    const QPointF origine(m_ritaglioDecodificato.x() / dpr, m_ritaglioDecodificato.y() / dpr);
                    p.drawImage(origine, img);
                } else {
                    p.drawImage(QRectF(area), img);
                }
            }
        }
    }
    if (segnoFuoco()) {
        // Black and white dashes: seen on a light page and on a dark photograph alike.
        const QRect r = rect().adjusted(1, 1, -2, -2);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(r);
        p.setPen(QPen(Qt::black, 2, Qt::DashLine));
        p.drawRect(r);
    }
    if (m_bordo == Bordo::Singolo3D) {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    } else if (m_bordo == Bordo::SingoloPiatto) {
        p.setPen(Qt::black);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageBox::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_premuto = true;
}

void ImageBox::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && m_premuto) {
        m_premuto = false;
        if (rect().contains(e->position().toPoint()))
            emit Click(m_indice);
    }
}

void ImageBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press of a double-click is not a second click: one arrow step, not two.
    m_premuto = false;
    e->accept();
}

void ImageBox::mouseMoveEvent(QMouseEvent *)
{
    emit MouseMove(m_indice);
}

void ImageBox::keyPressEvent(QKeyEvent *e)
{
    const bool soloTastierino = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (focusPolicy() != Qt::NoFocus && soloTastierino
        && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        e->accept();
        m_segnoFuoco = true;
        update();
        emit Click(m_indice);
        return;
    }
    e->ignore();
}

void ImageBox::focusInEvent(QFocusEvent *e)
{
    // Qt moves the focus with OtherFocusReason when it shows another tab (or the program calls
    // setFocus without a reason): that is not a key, and neither is a click. Back from a menu or
    // from another window the mark stays as it was; the box that has the focus when its window
    // first opens shows it, as the start of the keyboard's road.
    const Qt::FocusReason r = e->reason();
    const bool daTasto = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason;
    if (daTasto)
        m_segnoFuoco = true;
    else if (r == Qt::PopupFocusReason || r == Qt::ActiveWindowFocusReason)
        m_segnoFuoco = m_segnoFuoco || !m_fuocoAvuto;
    else
        m_segnoFuoco = false;
    m_fuocoAvuto = true;
    update();
    if (daTasto)
        emit fuoco(m_indice);
}

void ImageBox::focusOutEvent(QFocusEvent *)
{
    update();
}

void ImageBox::prendiFuoco(bool conSegno)
{
    setFocus(Qt::OtherFocusReason);
    m_segnoFuoco = conSegno;
    update();
}

void ImageBox::prendiFuocoDa(const ImageBox *comeDa)
{
    prendiFuoco(comeDa && comeDa->m_segnoFuoco);
}
