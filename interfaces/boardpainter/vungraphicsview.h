#pragma once
// The view that holds the drawing items of a board: strokes, texts and pasted images, in
// the coordinates of the picture under it. The scene is owned by the view. GUI thread.

#include <QGraphicsView>

class VunGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit VunGraphicsView(QWidget *parent = nullptr);

    // The drawing items on the board (strokes, texts, images); 0 on an empty board.
    int getItemCount() const;
    // Removes every drawing item; emits dataModified when there were any.
    void clear();

signals:
    // The drawing items changed; `itemCount` is the count afterwards.
    void dataModified(int itemCount);
};
