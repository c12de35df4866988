#include "pulsante.h"

#include "caratteri.h"

PulsanteGrafico::PulsanteGrafico(QWidget *parent, const QString &nome, const QString &caption,
                                 const QString &tooltip)
    : QToolButton(parent)
{
    setObjectName(nome);
    setText(caption);
    setToolTip(tooltip);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFont(Caratteri::font(QStringLiteral("MS Sans Serif"), 8.25));
    setFocusPolicy(Qt::TabFocus);
    setAutoRaise(false);
    setAttribute(Qt::WA_NoMousePropagation);
}

void PulsanteGrafico::setPicture(const QPixmap &p)
{
    setIcon(QIcon(p));
    setIconSize(p.size() / p.devicePixelRatio());
}
