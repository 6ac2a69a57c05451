#pragma once
// The client's light frameless pop-up dialog: a title row over a content area that callers
// fill with addContentWidget. Movable by its top rows; the close button rejects.

#include <QDialog>

class MeetingNormaDialogTitle;
class Movable;
class QVBoxLayout;

class MeetingNormalPopupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MeetingNormalPopupDialog(QWidget *parent = nullptr);

    void addContentWidget(QWidget *widget);
    void setTitle(const QString &text);
    void setMinimizeButtonVisible(bool visible);
    MeetingNormaDialogTitle *titleWidget() const { return title; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Movable *movable = nullptr;
    QWidget *contentWidget = nullptr;
    MeetingNormaDialogTitle *title = nullptr;
    QVBoxLayout *contentLayout = nullptr;
};
