#include "boardpainter/peekviewrecv.h"

#include "journal.h"

#include <QPainter>

PeekviewRecv::PeekviewRecv(QWidget *parent)
    : QWidget(parent)
{
    Journal::record("PeekviewRecv.create");
    setObjectName("PeekviewRecv");
    // A viewer only: clicks meant for the classroom below must still reach it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

PeekviewRecv::~PeekviewRecv()
{
    Journal::record("PeekviewRecv.destroy");
}

void PeekviewRecv::setFrame(const QImage &frame)
{
    // Not journalled: a remote screen sends many pictures a second.
    m_frame = frame;
    update();
}

void PeekviewRecv::clear()
{
    Journal::record("PeekviewRecv.clear");
    m_frame = QImage();
    update();
}

void PeekviewRecv::paintEvent(QPaintEvent *)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}
