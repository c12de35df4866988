#include "decodifica_altrove.h"

#include "pictures/immagini.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace DecodificaAltrove {

void avvia(QObject *destinatario, const QString &file, const QSize &dimensione, const QRect &ritaglio,
           std::function<void(const QImage &)> arrivo, Come come)
{
    QPointer<QObject> chi(destinatario);
    QThreadPool::globalInstance()->start([chi, file, dimensione, ritaglio, come, arrivo = std::move(arrivo)] {
        QImage img = come == Come::Miniatura ? Immagini::miniatura(file, dimensione, ritaglio).immagine
                                             : Immagini::decodifica(file, dimensione, ritaglio).immagine;
        // Queued to the application, which outlives every control: the receiver is only looked at
        // back on the interface thread, where it cannot be destroyed under the check.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [chi, arrivo, img = std::move(img)] {
            if (chi)
                arrivo(img);
        }, Qt::QueuedConnection);
    });
}

} // namespace DecodificaAltrove
