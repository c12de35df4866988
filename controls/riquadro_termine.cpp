/*
 * Builds and places a floating panel that shows a term, its meaning and an optional picture, in
 * one of two kinds fixed at construction. The constructor stacks the term, the meaning (inside a
 * scroll area for Scheda only) and a hidden picture box. mostra sets the text, loads and sizes the
 * picture, fixes the width from the font's line height and moves the panel beside the given
 * rectangle. Every hide emits chiuso.
 */
#include "riquadro_termine.h"

#include "immagine.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Sizes in units of the text's line height, so the panel grows with the window's scale.
constexpr double LarghezzaAnteprima = 22;   // lines' height across
constexpr double LarghezzaScheda = 34;
constexpr double MiniaturaAnteprima = 6;    // the thumbnail's box, in lines' height
constexpr double ImmagineScheda = 22;
constexpr double AltezzaTestoScheda = 16;   // beyond it the meaning scrolls

// The first `righe` lines of `testo` wrapped at `larghezza`, the last one ended by "…" when the
// text goes on.
QString primeRighe(QString testo, const QFont &f, int larghezza, int righe)
{
    // A line break of the text is a line of its own.
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // QTextLayout breaks at LineSeparator, so each original newline forces a line of its own and
    // counts against righe.
    testo.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(testo, f);
    QTextOption o;
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(o);
    layout.beginLayout();
    int fine = 0;
    int n = 0;
    for (;;) {
        QTextLine riga = layout.createLine();
        if (!riga.isValid())
            break;
        riga.setLineWidth(larghezza);
        // Creating line righe+1 shows that the text goes on, so it is cut where line righe ended
        // and an ellipsis is added. With righe 4 and six wrapped lines, the fifth createLine gives
        // n 5 and the cut falls at the end of the fourth line.
        if (++n > righe) {
            layout.endLayout();
            return testo.left(fine).trimmed().replace(QChar::LineSeparator, QLatin1Char('\n')) + QStringLiteral("\u2026");
        }
        fine = riga.textStart() + riga.textLength();
    }
    layout.endLayout();
    return testo.replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// Shrinks but never enlarges: a picture that fits keeps its natural size, and a larger one is
// scaled into the box keeping its proportions and never below 1x1. An empty natural size gives an
// empty QSize, which mostra takes as no picture.
QSize adatta(const QSize &naturale, const QSize &massima)
{
    if (naturale.isEmpty())
        return {};
    if (naturale.width() <= massima.width() && naturale.height() <= massima.height())
        return naturale;
    return naturale.scaled(massima, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

} // namespace

// Anteprima is a frameless tooltip window; Scheda is a popup, which Qt closes on a click outside
// it.
RiquadroTermine::RiquadroTermine(Tipo tipo, QWidget *finestra)
    : QFrame(finestra, tipo == Tipo::Anteprima ? Qt::ToolTip | Qt::FramelessWindowHint : Qt::Popup), m_tipo(tipo)
{
    setObjectName(tipo == Tipo::Anteprima ? QStringLiteral("AnteprimaTermine") : QStringLiteral("SchedaTermine"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    // The colours of a tooltip, as the desktop draws them.
    setPalette(QPalette(palette().color(QPalette::ToolTipText), palette().color(QPalette::ToolTipBase)));
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    if (tipo == Tipo::Anteprima) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }
    auto *l = new QVBoxLayout(this);
    m_termine = new QLabel(this);
    m_termine->setObjectName(QStringLiteral("TermineRiquadro"));
    m_termine->setTextFormat(Qt::PlainText);
    m_termine->setWordWrap(true);
    l->addWidget(m_termine);
    m_testo = new QLabel;
    m_testo->setObjectName(QStringLiteral("TestoRiquadro"));
    m_testo->setTextFormat(Qt::PlainText);
    m_testo->setWordWrap(true);
    m_testo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (tipo == Tipo::Scheda) {
        // The whole meaning, selectable and copied with Ctrl+C; a long one scrolls.
        m_testo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_scorrimento = new QScrollArea(this);
        m_scorrimento->setFrameShape(QFrame::NoFrame);
        m_scorrimento->setWidgetResizable(true);
        m_scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scorrimento->setWidget(m_testo);
        m_scorrimento->viewport()->setAutoFillBackground(false);
        m_testo->setAutoFillBackground(false);
        l->addWidget(m_scorrimento);
    } else {
        m_testo->setParent(this);
        l->addWidget(m_testo);
    }
    m_immagine = new ImageBox(this, QStringLiteral("ImmagineRiquadro"));
    m_immagine->setStretch(true);
    m_immagine->setVisible(false);
    l->addWidget(m_immagine, 0, Qt::AlignHCenter);
}

QString RiquadroTermine::termine() const
{
    return m_termine->text();
}

QString RiquadroTermine::testo() const
{
    return m_testo->text();
}

void RiquadroTermine::mostra(const QString &termine, const QString &significato, const QString &cartellaFoto,
                             const QString &nomeFoto, const QFont &carattere, const QRect &vicinoA)
{
    // Every size follows the font's line height, taken as at least 8 pixels. With a 16-pixel line,
    // a preview is 352 pixels wide and a card is 544.
    const int riga = std::max(8, QFontMetrics(carattere).height());
    const int larghezza = int(riga * (m_tipo == Tipo::Anteprima ? LarghezzaAnteprima : LarghezzaScheda));
    QFont grassetto = carattere;
    grassetto.setBold(true);
    m_termine->setFont(grassetto);
    m_testo->setFont(carattere);
    m_termine->setText(termine);
    // This is the text's room inside the frame: the layout margin and the frame width come off
    // both sides, with the left margin counted for the right one too.
    const int interno = larghezza - 2 * (layout()->contentsMargins().left() + frameWidth());
    m_testo->setText(m_tipo == Tipo::Anteprima ? primeRighe(significato, carattere, interno, RighePreview) : significato);

    m_immagine->svuotaImmagine();
    m_immagine->setVisible(false);
    if (!nomeFoto.trimmed().isEmpty() && m_immagine->LoadPicture(cartellaFoto, nomeFoto)) {
        const double lato = riga * (m_tipo == Tipo::Anteprima ? MiniaturaAnteprima : ImmagineScheda);
        // The box is lato high and at most 4/3 of that wide, but no wider than the text. With a
        // 16-pixel line, a preview box is at most 128 by 96.
        const QSize box = adatta(m_immagine->dimensioneNaturale(), QSize(std::min<int>(interno, int(lato * 4 / 3)), int(lato)));
        if (!box.isEmpty()) {
            m_immagine->setFixedSize(box);
            m_immagine->setVisible(true);
        }
    }
    if (m_scorrimento) {
        // The label's width leaves room for the vertical scroll bar, and heightForWidth gives its
        // full height. The scroll area is capped at 16 lines.
        m_testo->setFixedWidth(interno - m_scorrimento->verticalScrollBar()->sizeHint().width());
        const int alto = m_testo->heightForWidth(m_testo->width());
        m_scorrimento->setFixedHeight(std::min(alto, int(riga * AltezzaTestoScheda)) + 2);
    }
    setFixedWidth(larghezza);
    adjustSize();

    // Under the term, or over it where the screen ends; within the screen's edges.
    QScreen *schermo = QGuiApplication::screenAt(vicinoA.center());
    const QRect area = schermo ? schermo->availableGeometry() : QRect(QPoint(0, 0), QSize(4096, 4096));
    QPoint p(vicinoA.left(), vicinoA.bottom() + 4);
    if (p.y() + height() > area.bottom())
        p.setY(std::max(area.top(), vicinoA.top() - 4 - height()));
    // The left edge stays on screen; a panel wider than the area starts at the area's left edge.
    p.setX(std::clamp(p.x(), area.left(), std::max(area.left(), area.right() - width())));
    move(p);
    show();
    if (m_tipo == Tipo::Scheda) {
        // Only Scheda takes the focus, so Ctrl+C and keyboard selection reach the meaning at once.
        activateWindow();
        m_testo->setFocus(Qt::PopupFocusReason);
    }
}

void RiquadroTermine::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void RiquadroTermine::hideEvent(QHideEvent *e)
{
    QFrame::hideEvent(e);
    // Emitted on every hide, so closing by Esc, by a click outside the popup or by the owner is
    // reported the same way.
    emit chiuso();
}
