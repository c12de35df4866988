#pragma once

#include <QMouseEvent>
#include <QTabWidget>

// The tab control: its pages, its current tab, and a mouse-press signal for any button pressed on
// the control itself (its tabs and page background).
class SchedeTab : public QTabWidget
{
    Q_OBJECT
public:
    SchedeTab(QWidget *parent, const QString &nome) : QTabWidget(parent) { setObjectName(nome); }

    int Tab() const { return currentIndex(); }
    void setTab(int t) { setCurrentIndex(t); }

signals:
    void mouseDown();

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        emit mouseDown();
        QTabWidget::mousePressEvent(e);
    }
};
