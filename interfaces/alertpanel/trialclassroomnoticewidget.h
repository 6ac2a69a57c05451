/*
 * Supplies the wording and click action for one meeting invitation on top of the PopupNotice base.
 */
#pragma once

#include "alertpanel/freemeetingnoticeinfo.h"
#include "alertpanel/popupnotice.h"

// An invitation to a trial meeting.
class TrialClassroomNoticeWidget : public PopupNotice
{
    Q_OBJECT

public:
    explicit TrialClassroomNoticeWidget(const FreeMeetingNoticeInfo &info,
                                        QWidget *parent = nullptr);

    FreeMeetingNoticeInfo info() const { return m_info; }

protected:
    QString title() const override;
    QString text() const override;
    void contentClicked() override;

private:
    // Held by value, so later changes to the caller's struct do not reach the notice.
    FreeMeetingNoticeInfo m_info;
};
