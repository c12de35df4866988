#pragma once

// Tests reach a window's controls the way the window names them: by objectName and, for the
// members of a control array, by element index.

#include "controls/albero.h"
#include "controls/etichetta.h"
#include "controls/immagine.h"

#include <QtGlobal>

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtTest>

// The control `nome` of `finestra` (with `indice` >= 0, the array element of that index), as T;
// nullptr when there is none of that type.
template <class T = QWidget>
T *controllo(const QObject *finestra, const QString &nome, int indice = -1)
{
    for (T *w : finestra->findChildren<T *>(nome)) {
        if (indice < 0)
            return w;
        if (auto *i = qobject_cast<ImageBox *>(w); i && i->indice() == indice)
            return w;
        if (auto *e = qobject_cast<Etichetta *>(w); e && e->indice() == indice)
            return w;
    }
    return nullptr;
}

// The control `nome` (element `indice` of its array) that the window must hold. A missing one
// ends the test program with its name, where a null pointer would end it without one.
template <class T = QWidget>
T *presente(const QObject *finestra, const QString &nome, int indice = -1)
{
    T *w = controllo<T>(finestra, nome, indice);
    if (!w)
        qFatal("%s has no control %s(%d) of the expected type", qPrintable(finestra->objectName()),
               qPrintable(nome), indice);
    return w;
}

// A click on the node `chiave` of a tree as a user makes it: its parent opened by hand first, the
// node scrolled into view, then clicked where it is drawn.
inline void cliccaNodo(Albero *t, const QString &chiave)
{
    const int i = t->indicePerChiave(chiave);
    QVERIFY2(i > 0, qPrintable(chiave));
    if (const int g = t->genitore(i))
        t->setEspanso(g, true);
    t->scrollToItem(t->nodo(i));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->nodo(i)).center());
}
