#pragma once
// The guest's "join a meeting" window of the offline demo: a meeting number, "Join" and
// "Cancel". It stands where the service's login library searches the meeting a guest asks
// for; the demo has no meetings to find, so "Join" only says so. Closing it or "Cancel"
// emits cancelled(). Deletes itself when closed.

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class GuestMeetingWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GuestMeetingWindow(QWidget *parent = nullptr);

signals:
    // The user gave up joining: the guest has nothing else to do in the client.
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Centred on the screen under the mouse, as the client's windows are.
    void showEvent(QShowEvent *event) override;

private:
    void join();

    QLineEdit *m_number;
    QPushButton *m_join;
    QLabel *m_result;
};
