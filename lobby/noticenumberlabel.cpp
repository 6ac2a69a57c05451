#include "noticenumberlabel.h"

#include "alertengine.h"

using VunEngine::NoticeEngine;

NoticeNumberLabel::NoticeNumberLabel(QWidget *parent)
    : NumberLabel(parent)
{
    NoticeEngine *notices = NoticeEngine::instance();
    connect(notices, &NoticeEngine::updateUnreadNoticeCount, this,
            &NoticeNumberLabel::numberChanged);
    connect(notices, &NoticeEngine::signalUnreadGroupNoticeChange, this,
            &NoticeNumberLabel::redDotChanged);
}

void NoticeNumberLabel::numberChanged()
{
    number = NoticeEngine::instance()->getUnreadNoticeCount();
    update();
}

void NoticeNumberLabel::redDotChanged()
{
    redDot = NoticeEngine::instance()->hasUnreadGroupNotice();
    update();
}

void NoticeNumberLabel::paintEvent(QPaintEvent *event)
{
    NumberLabel::paintEvent(event);
    // A number says more than the dot: the dot only stands in for it.
    if (redDot && number == 0)
        paintRedDot();
}
