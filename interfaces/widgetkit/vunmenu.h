#pragma once
// A light pop-up menu that lives inside a window instead of as a window of its own: a
// column of text rows, one per action, with an optional arrow on one edge. Clicking a row
// triggers its action. carpace(window) puts the menu into a carrier widget on that window
// (made once; the carrier owns the menu from then on), which the caller places and shows.
// GUI thread.

#include <QMargins>
#include <QWidget>

class QAction;
class QVBoxLayout;

class VunMenu : public QWidget
{
    Q_OBJECT

public:
    explicit VunMenu(QWidget *parent = nullptr);

    using QWidget::addAction;
    QAction *addAction(const QString &text);
    // The padding of each row's text.
    void setItemMargins(const QMargins &margins);
    // An arrow of `size` (width along the edge, height away from it) on `edge`, starting
    // `offset` pixels from the edge's start.
    void setArrow(const QSize &size, Qt::Edge edge, int offset);
    QWidget *carpace(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildRows();

    QVBoxLayout *m_layout;
    QMargins m_itemMargins;
    QSize m_arrowSize;
    Qt::Edge m_arrowEdge = Qt::BottomEdge;
    int m_arrowOffset = 0;
    QWidget *m_carpace = nullptr;
};
