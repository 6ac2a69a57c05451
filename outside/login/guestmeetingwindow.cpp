/*
 * Builds the guest's meeting window and answers "Join" with a fixed message instead of a search.
 * Typing a number enables the button; Return and the button both lead to join(), which journals
 * the bare number and leaves the window open for another try. "Cancel" takes the same road as the
 * title bar's close button, so closeEvent() is the one place that reports giving up.
 */
#include "guestmeetingwindow.h"

#include "corekit/vunutils.h"
#include "journal.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>

GuestMeetingWindow::GuestMeetingWindow(QWidget *parent)
    : QWidget(parent)
    , m_number(new QLineEdit(this))
    , m_join(new QPushButton(tr("Join"), this))
    , m_result(new QLabel(this))
{
    // The window frees itself on closing, so an owner should hold it through a guarded pointer, as
    // LoginPlugin does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The style sheet selects by object name, here and for the labels and buttons below; renaming
    // one silently drops its style.
    setObjectName(QStringLiteral("guestMeetingWindow"));
    setWindowTitle(tr("%1 - Join a meeting").arg(VunUtils::getAppTitle()));
    setFixedSize(360, 260);
    setStyleSheet(QStringLiteral(
        "QWidget#guestMeetingWindow{background:#FFFFFF;}"
        "QLabel#titleLabel{font-size:18px;color:#202020;}"
        "QLabel#resultLabel{font-size:12px;color:#888888;}"
        "QLineEdit{border:1px solid #D0D4DC;border-radius:4px;padding:0 8px;font-size:14px;}"
        "QLineEdit:focus{border-color:#4C6DF2;}"
        "QPushButton{border-radius:4px;font-size:14px;min-width:96px;}"
        "QPushButton#joinButton{background:#4C6DF2;color:#FFFFFF;border:none;}"
        "QPushButton#joinButton:disabled{background:#B7C4F8;}"
        "QPushButton#cancelButton{background:#FFFFFF;color:#4C6DF2;"
        "border:1px solid #4C6DF2;}"));

    auto *title = new QLabel(tr("Join a meeting"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);

    m_number->setObjectName(QStringLiteral("meetingNumberEdit"));
    m_number->setPlaceholderText(tr("Meeting number"));
    m_number->setFixedHeight(36);
    // Spaces count towards this limit, so a number typed in groups has room for fewer digits.
    m_number->setMaxLength(20);
    // The pattern also accepts an empty text, so Return is still reported for an empty field and
    // join() has to check for itself.
    m_number->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), this));

    m_join->setObjectName(QStringLiteral("joinButton"));
    m_join->setFixedHeight(34);
    m_join->setDefault(true);
    m_join->setEnabled(false);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFixedHeight(34);

    m_result->setObjectName(QStringLiteral("resultLabel"));
    m_result->setWordWrap(true);
    m_result->setAlignment(Qt::AlignCenter);
    m_result->setText(tr("Offline demo: meetings are searched by the service."));

    // Created without a parent: addLayout() below hands it to the window's layout, which then owns
    // it.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_join);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 28, 40, 20);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(m_number);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(m_result);

    // Spaces alone don't enable the button: "   " becomes empty here, while "12 34" leaves "1234".
    connect(m_number, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_join->setEnabled(!text.simplified().remove(QLatin1Char(' ')).isEmpty());
    });
    connect(m_number, &QLineEdit::returnPressed, this, &GuestMeetingWindow::join);
    connect(m_join, &QPushButton::clicked, this, &GuestMeetingWindow::join);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

// Each show event centres the window again, even if the user had moved it. With the mouse on no
// known screen, the position is left as it is.
void GuestMeetingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        QRect frame = frameGeometry();
        // This moves only the local rectangle. It includes the window frame, as move() expects, so
        // the title bar is part of what gets centred.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void GuestMeetingWindow::join()
{
    // "123 456 789" is journalled and shown as "123456789".
    const QString number = m_number->text().remove(QLatin1Char(' '));
    if (number.isEmpty())
        return;
    Journal::record(QStringLiteral("Login.searchMeeting"), { number });
    m_result->setText(tr("Offline demo: there is no meeting %1 to join.").arg(number));
}

void GuestMeetingWindow::closeEvent(QCloseEvent *event)
{
    // There is no flag for a completed join, so every close is reported as giving up; LoginPlugin
    // answers it by quitting the client.
    emit cancelled();
    event->accept();
}
