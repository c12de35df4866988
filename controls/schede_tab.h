#pragma once

#include <QMouseEvent>
#include <QTabWidget>

// The tab control: its pages, its current tab, and a mouse-press signal for any button pressed on
// the control itself (its tabs and page background).
class SchedeTab : public QTabWidget
{
    Q_OBJECT
public:
    SchedeTab(QWidget *parent, const QString &nome) : QTabWidget(parent)
    {
        setObjectName(nome);
        // The tab strip keeps left presses for itself (other buttons reach the control): watch them,
        // so a press on a tab counts too.
        tabBar()->installEventFilter(this);
    }

    int Tab() const { return currentIndex(); }
    void setTab(int t) { setCurrentIndex(t); }

signals:
    void MouseDown();

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == tabBar() && e->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            emit MouseDown();
        return QTabWidget::eventFilter(o, e);
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        emit MouseDown();
        QTabWidget::mousePressEvent(e);
    }
};
