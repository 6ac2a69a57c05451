#pragma once
// The remote-screen view: a widget laid over a classroom window that shows the pictures of
// a remote screen. It does not connect anywhere itself: the classroom's sharing manager
// hands it each new picture (setFrame) and takes it away when the share ends (clear). The
// picture is drawn scaled to the widget, keeping its proportions, on black; without a
// picture the widget draws nothing. Mouse input passes through to the window below. GUI
// thread; owned by its parent.

#include <QImage>
#include <QWidget>

class PeekviewRecv : public QWidget
{
    Q_OBJECT

public:
    explicit PeekviewRecv(QWidget *parent);
    ~PeekviewRecv() override;

    void setFrame(const QImage &frame);
    void clear();

    // The picture shown; null while there is none.
    QImage frame() const { return m_frame; }
    bool hasFrame() const { return !m_frame.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_frame;
};
