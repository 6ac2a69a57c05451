#pragma once
// The meeting home page (page 0 of the main window's page stack): the contact search above
// the Create, Join and Notes tiles on the left, the recent meetings on the right.
//
// The page answers every request on the signal hub to open a meeting by its number
// (ImSignalObject::menuSearchOpenClass) with the join dialog. Owns its children; the notes
// window is a child of the page's top-level window and is only watched here.

#include <QPointer>
#include <QWidget>

class MeetingNoteListWidget;
class QStackedWidget;
class SearchWidget;

class MeetingMainWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeetingMainWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void createMeetingButtonClicked();
    void joinMeetingButtonClicked();
    void meetingMinutesButtonClicked();
    // Runs the join dialog modally; the page may be gone when it returns.
    void onSearchOpenClass(QString serialNumber, bool flag);

private:
    QStackedWidget *rightStack;
    SearchWidget *searchWidget;
    QWidget *leftWidget;
    QWidget *recentWidget;
    QPointer<MeetingNoteListWidget> meetingNotes;
};
