#pragma once

// Opening the atlas window in a test, as the menu opens it, and small helpers to drive it.

#include "atlas/tesmi1.h"
#include "app/menu.h"
#include "controlli.h"
#include "ripristino.h"

#include "archive/dati_ado.h"
#include "controls/albero.h"
#include "controls/casella_elenco.h"
#include "controls/etichetta.h"
#include "controls/griglia.h"
#include "controls/immagine.h"
#include "controls/lista_dati.h"
#include "controls/pulsante.h"
#include "controls/schede_tab.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

// Registers the menu and the atlas and opens the atlas in the current directory's base folder.
// nullptr when the load failed (the message was shown, the window unloaded, the menu shown).
inline Tesmi1 *apriAtlante()
{
    Finestre::registraPrincipale(QStringLiteral("Menu"), [] { return new Menu; });
    Finestre::registra(QStringLiteral("Tesmi1"), [] { return new Tesmi1; });
    return qobject_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
}

// Every window and every cache: the next test starts from nothing.
inline void chiudiTutto()
{
    ripristinaTutto();
}

// The control's own Visible property: a control on a tab that is not shown is not "visible" on
// screen, yet it is not hidden either.
inline bool visibile(const QWidget *w)
{
    return !w->isHidden();
}

// A mouse move over a control, with no button pressed.
inline void muoviSopra(QWidget *w)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
