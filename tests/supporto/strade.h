#pragma once

// The roads a person takes through the atlas by mouse alone (a node opened and clicked where the
// tree draws it, a tab clicked on its strip), and what must hold on the thumbnail page after any
// step: the page line, the shown thumbnails, their numbers and the arrows agree with the grid, and
// the name line names a thumbnail only when the mouse or a key was on it.

#include "controls/albero.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/schede_tab.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTabBar>
#include <QTreeWidgetItem>
#include <QWidget>
#include <QtTest>

namespace Strade {

constexpr int Miniature = 18;

inline QTreeWidgetItem *nodoDiNome(Albero *t, const QString &testo)
{
    const auto trovati = t->findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
    return trovati.isEmpty() ? nullptr : trovati.first();
}

// Opens the closed parents of `n` with a click on their branch sign, then clicks `n` on its text.
// A node out of view is scrolled to, as the wheel would; `Albero` then reports the click.
inline bool cliccaNodoColMouse(Albero *t, QTreeWidgetItem *n)
{
    if (!n)
        return false;
    QList<QTreeWidgetItem *> genitori;
    for (QTreeWidgetItem *g = n->parent(); g; g = g->parent())
        genitori.prepend(g);
    for (QTreeWidgetItem *g : std::as_const(genitori)) {
        if (g->isExpanded())
            continue;
        t->scrollToItem(g);
        const QRect r = t->visualItemRect(g);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.left() - t->indentation() / 2, r.center().y()));
        if (!g->isExpanded())
            return false;
    }
    t->scrollToItem(n);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    return true;
}

inline void cliccaScheda(SchedeTab *s, int scheda)
{
    QTest::mouseClick(s->tabBar(), Qt::LeftButton, {}, s->tabBar()->tabRect(scheda).center());
}

inline ImageBox *miniatura(const QWidget *f, int k)
{
    for (ImageBox *b : f->findChildren<ImageBox *>(QStringLiteral("Foto")))
        if (b->indice() == k)
            return b;
    return nullptr;
}

inline Etichetta *numero(const QWidget *f, int k)
{
    for (Etichetta *e : f->findChildren<Etichetta *>(QStringLiteral("LabelFoto")))
        if (e->indice() == k)
            return e;
    return nullptr;
}

inline QString nomeRiga(const QWidget *f)
{
    return f->findChild<Etichetta *>(QStringLiteral("LabelNomeFoto"))->Caption();
}

inline QString rigaPagina(const QWidget *f)
{
    return f->findChild<Etichetta *>(QStringLiteral("LabelTotFoto"))->Caption();
}

// The slot with the keyboard's focus, 0 for none.
inline int miniaturaColFuoco(const QWidget *f)
{
    for (int k = 1; k <= Miniature; ++k)
        if (ImageBox *b = miniatura(f, k); b && b->hasFocus())
            return k;
    return 0;
}

// The boxes of the atlas that show the keyboard's focus mark: the thumbnails and the photograph.
inline QStringList conSegnoFuoco(const QWidget *f)
{
    QStringList r;
    for (ImageBox *b : f->findChildren<ImageBox *>())
        if (b->segnoFuoco() && (b->objectName() == QLatin1String("Foto") || b->objectName() == QLatin1String("FotoCorrente")))
            r << b->objectName() + QString::number(b->indice());
    return r;
}

// The page against the grid it shows; empty when they agree, else what is wrong.
inline QString difettiPagina(const QWidget *f)
{
    const auto *griglia = f->findChild<Griglia *>(QStringLiteral("mshListaFoto"));
    const QWidget *avanti = f->findChild<QWidget *>(QStringLiteral("Avanti"));
    const QWidget *indietro = f->findChild<QWidget *>(QStringLiteral("Indietro"));
    const QString riga = rigaPagina(f);
    if (riga.isEmpty()) {
        // Nothing filled yet: the page as it starts.
        for (int k = 1; k <= Miniature; ++k)
            if (!miniatura(f, k)->isHidden())
                return QStringLiteral("miniatura %1 mostrata prima di ogni pagina").arg(k);
        return QString();
    }
    static const QRegularExpression forma(QStringLiteral("^Foto (\\d+),(\\d+) di (\\d+)$"));
    const auto m = forma.match(riga);
    if (!m.hasMatch())
        return QStringLiteral("riga di pagina \"%1\"").arg(riga);
    const int primo = m.captured(1).toInt(), ultimo = m.captured(2).toInt(), tutte = m.captured(3).toInt();
    if (tutte != griglia->Rows() - 1)
        return QStringLiteral("\"%1\" con %2 fotografie nella griglia").arg(riga).arg(griglia->Rows() - 1);
    const int mostrate = primo == 0 ? 0 : ultimo - primo + 1;
    if (primo < 0 || mostrate < 0 || mostrate > Miniature || ultimo > tutte)
        return QStringLiteral("riga di pagina \"%1\"").arg(riga);
    for (int k = 1; k <= Miniature; ++k) {
        const bool attesa = k <= mostrate;
        if (miniatura(f, k)->isHidden() == attesa)
            return QStringLiteral("\"%1\": miniatura %2 %3").arg(riga).arg(k).arg(attesa ? "nascosta" : "mostrata");
        if (attesa && numero(f, k)->Caption() != QString::number(primo + k - 1))
            return QStringLiteral("\"%1\": numero %2 della miniatura %3").arg(riga, numero(f, k)->Caption()).arg(k);
    }
    if (mostrate > 0 && avanti->isHidden() == (tutte > ultimo))
        return QStringLiteral("\"%1\": Avanti %2").arg(riga, avanti->isHidden() ? "nascosta" : "mostrata");
    if (mostrate > 0 && indietro->isHidden() == (primo > 1))
        return QStringLiteral("\"%1\": Indietro %2").arg(riga, indietro->isHidden() ? "nascosta" : "mostrata");
    return QString();
}

// The name line "r = chiave" of the shown slot k, as the grid gives it.
inline QString nomeAttesoDi(const QWidget *f, int k)
{
    const auto *griglia = f->findChild<Griglia *>(QStringLiteral("mshListaFoto"));
    const int r = numero(f, k)->Caption().toInt();
    return QString::number(r) + QStringLiteral(" = ") + griglia->TextMatrix(r, 2);
}

} // namespace Strade
