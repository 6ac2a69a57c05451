#include "logonkit/addmeetingdialog.h"

#include "journal.h"
#include "standinnotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Created on first use, so an answerer can be set before there is a dialog.
AddMeetingDialog::Answerer &answerer()
{
    static AddMeetingDialog::Answerer a;
    return a;
}

} // namespace

void AddMeetingDialog::setAnswerer(Answerer a)
{
    answerer() = std::move(a);
}

AddMeetingDialog::AddMeetingDialog(QWidget *parent)
    : QDialog(parent)
    , m_numberEdit(new QLineEdit(this))
    , m_joinButton(new QPushButton(tr("Join"), this))
{
    Journal::record("AddMeetingDialog.create");
    setObjectName("AddMeetingDialog");
    setWindowTitle(tr("Join Meeting"));
    setModal(true);
    setFixedSize(360, 170);
    setStyleSheet("QDialog#AddMeetingDialog{background:#FFFFFF;}"
                  "QLabel{color:#333333;font-size:14px;}"
                  "QLineEdit{border:1px solid #DCDFE6;border-radius:4px;padding:6px;"
                  "font-size:14px;}"
                  "QPushButton{min-width:80px;min-height:30px;border-radius:4px;"
                  "font-size:13px;border:1px solid #DCDFE6;background:#FFFFFF;}"
                  "QPushButton#joinButton{background:#2F80ED;color:#FFFFFF;border:none;}"
                  "QPushButton#joinButton:disabled{background:#A9C8F5;}");

    auto *label = new QLabel(tr("Meeting number"), this);
    m_numberEdit->setObjectName("serialNumberEdit");
    m_numberEdit->setPlaceholderText(tr("Enter the meeting number"));
    m_joinButton->setObjectName("joinButton");
    m_joinButton->setDefault(true);
    // The field starts empty and textChanged has not fired yet, so the first state is set by hand.
    m_joinButton->setEnabled(false);
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName("cancelButton");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(m_joinButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    layout->addWidget(label);
    layout->addWidget(m_numberEdit);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // Spaces alone do not count: "  " keeps Join disabled, " 123 " enables it.
    connect(m_numberEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_joinButton->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_joinButton, &QPushButton::clicked, this, &AddMeetingDialog::join);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void AddMeetingDialog::setMeetingSerialNumber(const QString &serialNumber)
{
    Journal::record("AddMeetingDialog.setMeetingSerialNumber", { serialNumber });
    m_numberEdit->setText(serialNumber);
}

// Gives the text as typed, spaces included; join() trims just its own copy.
QString AddMeetingDialog::meetingSerialNumber() const
{
    return m_numberEdit->text();
}

void AddMeetingDialog::join()
{
    const QString number = m_numberEdit->text().trimmed();
    if (number.isEmpty())
        return;
    // Offline there is no meeting to enter: the number is what the login side would use,
    // and a notice over the dialog's window says so.
    Journal::record("AddMeetingDialog.join", { number });
    QWidget *owner = parentWidget();
    accept();
    showStandInNotice(owner, tr("Join Meeting"),
                      tr("Meeting %1 would open here. The meeting room belongs to the service "
                         "and is not part of this offline demo.")
                          .arg(number));
}

void AddMeetingDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The zero timer lets the show finish first, since done() would otherwise hide the dialog in
    // the middle of its own showEvent.
    if (answerer())
        QTimer::singleShot(0, this, &AddMeetingDialog::askAnswerer);
}

void AddMeetingDialog::askAnswerer()
{
    // The dialog may have been closed, or the answerer taken away, while the call was queued.
    if (!isVisible() || !answerer())
        return;
    // The answerer may run any code, even delete this dialog, so self is tested before a member is
    // touched again.
    QPointer<AddMeetingDialog> self(this);
    const int answer = answerer()(this);
    if (answer == LeaveOpen || !self || !isVisible())
        return;
    done(answer);
}
