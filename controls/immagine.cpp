#include "immagine.h"

#include "twips.h"
#include "archive/percorsi.h"

#include <QCache>
#include <QFileInfo>
#include <QImageIOHandler>
#include <QImageReader>
#include <QMouseEvent>
#include <QMutex>
#include <QPainter>

namespace {

// Recently decoded pictures, shared by every box: paging back to a page just seen, or showing
// again a photograph just stepped away from, costs no decode. Bounded, since an archive of 32,767
// photographs does not fit in memory.
struct ChiaveCache
{
    static QString di(const QString &file, const QSize &s, const QRect &r)
    {
        return QStringLiteral("%1|%2x%3|%4,%5,%6,%7").arg(file).arg(s.width()).arg(s.height())
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};
QMutex mutexCache;
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> c(160 * 1024 * 1024);   // cost in bytes
    return c;
}

bool ruotata(QImageIOHandler::Transformations t)
{
    return t & QImageIOHandler::TransformationRotate90;
}

} // namespace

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

bool ImageBox::leggiIntestazione(const QString &file, QSize *naturale)
{
    QImageReader r(file);
    r.setAutoTransform(true);
    if (!r.canRead())
        return false;
    QSize s = r.size();
    if (!s.isValid() || s.isEmpty())
        return false;
    if (qint64(s.width()) * s.height() > PixelMassimi)
        return false;
    if (ruotata(r.transformation()))
        s.transpose();
    if (naturale)
        *naturale = s;
    return true;
}

QImage ImageBox::decodifica(const QString &file, const QSize &dimensione, const QRect &ritaglio)
{
    const QString chiave = ChiaveCache::di(file, dimensione, ritaglio);
    {
        QMutexLocker lock(&mutexCache);
        if (const QImage *img = cache().object(chiave))
            return *img;
    }
    QImageReader r(file);
    r.setAutoTransform(true);
    QSize naturale = r.size();
    if (!naturale.isValid() || qint64(naturale.width()) * naturale.height() > PixelMassimi)
        return QImage();
    const bool ruota = ruotata(r.transformation());
    // The reader scales before the orientation is applied: ask for the stored orientation.
    if (dimensione.isValid() && !dimensione.isEmpty()) {
        QSize d = dimensione;
        QRect c = ritaglio;
        if (ruota) {
            d.transpose();
            c = QRect();   // a clip in shown coordinates does not map simply onto a rotated file
        }
        r.setScaledSize(d);
        if (c.isValid())
            r.setScaledClipRect(c);
    }
    QImage img = r.read();
    if (img.isNull())
        return img;
    QMutexLocker lock(&mutexCache);
    cache().insert(chiave, new QImage(img), int(std::min<qint64>(img.sizeInBytes(), INT_MAX)));
    return img;
}

bool ImageBox::LoadPicture(const QString &cartella, const QString &nome)
{
    const auto file = Percorsi::risolvi(cartella, nome);
    if (!file)
        return false;
    QSize naturale;
    if (!leggiIntestazione(*file, &naturale))
        return false;
    m_file = *file;
    m_naturale = naturale;
    m_artwork = QPixmap();
    m_decodificata = QImage();
    m_dimDecodificata = QSize();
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
    m_artwork = p;
    m_naturale = p.isNull() ? QSize() : (p.size() / p.devicePixelRatio());
    m_decodificata = QImage();
    m_dimDecodificata = QSize();
    if (!m_stretch)
        adattaANaturale();
    update();
}

void ImageBox::copiaImmagine(const ImageBox &da)
{
    m_file = da.m_file;
    m_artwork = da.m_artwork;
    m_naturale = da.m_naturale;
    m_decodificata = QImage();
    m_dimDecodificata = QSize();
    if (!m_stretch)
        adattaANaturale();
    update();
}

void ImageBox::svuotaImmagine()
{
    m_file.clear();
    m_artwork = QPixmap();
    m_naturale = QSize();
    m_decodificata = QImage();
    m_dimDecodificata = QSize();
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
    // overruns the window is decoded for the visible part alone.
    // A picture at its natural size is decoded whole: it is as large as it will ever be drawn.
    const QWidget *w = window();
    if (!m_stretch || !w || w == this)
        return QRect();
    const QRect finestra(mapFrom(w, QPoint(0, 0)), w->size());
    const QRect visibile = rect().intersected(finestra);
    if (visibile == rect() || visibile.isEmpty())
        return QRect();
    const qreal dpr = devicePixelRatioF();
    return QRect(qFloor(visibile.x() * dpr), qFloor(visibile.y() * dpr),
                 qCeil(visibile.width() * dpr), qCeil(visibile.height() * dpr));
}

void ImageBox::impostaDecodificata(const QString &file, const QSize &naturale, const QImage &img)
{
    m_file = file;
    m_naturale = naturale;
    m_artwork = QPixmap();
    m_decodificata = img;
    m_dimDecodificata = dimensioneDiDecodifica();
    m_ritaglioDecodificato = ritaglioVisibile();
    if (!m_stretch)
        adattaANaturale();
    update();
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
    m_decodificata = decodifica(m_file, d, r);
    m_dimDecodificata = d;
    m_ritaglioDecodificato = r;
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
    if (!m_artwork.isNull()) {
        if (m_stretch)
            p.drawPixmap(area, m_artwork);
        else
            p.drawPixmap(area.topLeft(), m_artwork);
    } else if (!m_file.isEmpty()) {
        preparaDecodifica();
        if (!m_decodificata.isNull()) {
            if (!m_stretch) {
                // One file pixel to one layout pixel, on any screen: the layout stays the same.
                p.drawImage(QRect(area.topLeft(), m_naturale), m_decodificata);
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

void ImageBox::dimenticaCache()
{
    QMutexLocker lock(&mutexCache);
    cache().clear();
}
