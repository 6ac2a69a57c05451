#pragma once
// logonkit: the dialog that joins a meeting by its number. Modal, GUI thread; the caller
// owns it (a Qt parent or delete after exec()).
//
// The number field starts with what setMeetingSerialNumber gave it. "Join" records the
// number and accepts (entering the meeting is the login side's own work, not done
// offline); "Cancel" or closing rejects.
//
// Tests answer dialogs through setAnswerer(): while one is set, every dialog asks it right
// after it has appeared (modal, inside exec()) and ends with what it returns.

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class AddMeetingDialog : public QDialog
{
    Q_OBJECT

public:
    // What an answerer returns: QDialog::Accepted or Rejected to end the dialog with, or
    // LeaveOpen to leave it running (the test ends it later).
    static constexpr int LeaveOpen = -1;
    using Answerer = std::function<int(AddMeetingDialog *dialog)>;
    static void setAnswerer(Answerer answerer);

    explicit AddMeetingDialog(QWidget *parent = nullptr);

    void setMeetingSerialNumber(const QString &serialNumber);
    // What the number field holds now.
    QString meetingSerialNumber() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void join();
    void askAnswerer();

    QLineEdit *m_numberEdit;
    QPushButton *m_joinButton;
};
