/*
 * Builds the sign-in window and turns the user's choice into one of three signals: sign in with an
 * account, join as a guest, or cancel. It does no signing in itself; LoginPlugin connects to the
 * signals and acts on them. Both positive choices set m_answered, emit their signal and then close
 * the window. closeEvent() reads that flag to tell an answered window from an abandoned one, so
 * the flag has to be set before close() is called.
 */
#include "signinwindow.h"

#include "corekit/vunutils.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

SignInWindow::SignInWindow(QWidget *parent)
    : QWidget(parent)
    , m_account(new QLineEdit(this))
    , m_signIn(new QPushButton(tr("Sign in"), this))
{
    // Closing deletes the window, so nothing may use it afterwards without a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // This name, like those of the child widgets, is what the style sheet's "#" selectors match.
    setObjectName(QStringLiteral("signInWindow"));
    setWindowTitle(tr("%1 - Sign in").arg(VunUtils::getAppTitle()));
    setFixedSize(360, 300);
    setStyleSheet(QStringLiteral(
        "QWidget#signInWindow{background:#FFFFFF;}"
        "QLabel#titleLabel{font-size:22px;color:#202020;}"
        "QLabel#hintLabel{font-size:12px;color:#888888;}"
        "QLineEdit{border:1px solid #D0D4DC;border-radius:4px;padding:0 8px;font-size:14px;}"
        "QLineEdit:focus{border-color:#4C6DF2;}"
        "QPushButton#signInButton{background:#4C6DF2;color:#FFFFFF;border:none;"
        "border-radius:4px;font-size:14px;}"
        "QPushButton#signInButton:disabled{background:#B7C4F8;}"
        "QPushButton#guestButton{background:transparent;color:#4C6DF2;border:none;"
        "font-size:13px;}"));

    auto *title = new QLabel(VunUtils::getAppTitle(), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setAlignment(Qt::AlignCenter);

    m_account->setObjectName(QStringLiteral("accountEdit"));
    m_account->setPlaceholderText(tr("Account"));
    m_account->setFixedHeight(36);
    // The limit applies to the text as typed, before the outer spaces are trimmed.
    m_account->setMaxLength(64);

    m_signIn->setObjectName(QStringLiteral("signInButton"));
    m_signIn->setFixedHeight(36);
    m_signIn->setDefault(true);
    // The field starts empty and textChanged has not fired yet, so the button must begin disabled.
    m_signIn->setEnabled(false);

    auto *guest = new QPushButton(tr("Join as guest"), this);
    guest->setObjectName(QStringLiteral("guestButton"));
    guest->setCursor(Qt::PointingHandCursor);

    auto *hint
        = new QLabel(tr("Offline demo. Accounts: teacher, student, newcomer, or any name."), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 24);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addSpacing(10);
    layout->addWidget(m_account);
    layout->addWidget(m_signIn);
    layout->addWidget(guest, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(hint);

    // The style sheet sets the palette when the field is polished; the placeholder's grey
    // goes on top of it.
    m_account->ensurePolished();
    // Changing a copy of the current palette keeps the field's other colours as the style sheet
    // set them.
    QPalette palette = m_account->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(0x9A, 0xA0, 0xAA));
    m_account->setPalette(palette);

    // The same trimming as in requestSignIn() keeps the button disabled for a text of spaces
    // alone.
    connect(m_account, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_signIn->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_account, &QLineEdit::returnPressed, this, &SignInWindow::requestSignIn);
    connect(m_signIn, &QPushButton::clicked, this, &SignInWindow::requestSignIn);
    // A guest needs no account, so whatever stands in the field is ignored.
    connect(guest, &QPushButton::clicked, this, [this] {
        m_answered = true;
        emit guestRequested();
        close();
    });
}

// Recentres the window on the mouse's screen at each show event, within the area that taskbars and
// docks leave free. If no screen holds the mouse, the window stays where it was placed.
void SignInWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos())) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void SignInWindow::requestSignIn()
{
    // " teacher " is sent as "teacher". Return in the field gets here even while the button is
    // disabled, hence the check for an empty account.
    const QString account = m_account->text().trimmed();
    if (account.isEmpty())
        return;
    // Setting this before the signal covers a receiver that closes the window itself. Left unset,
    // the close would emit cancelled(), which LoginPlugin answers by quitting the client.
    m_answered = true;
    emit signInRequested(account);
    close();
}

void SignInWindow::closeEvent(QCloseEvent *event)
{
    // Closing from the title bar without a choice arrives with the flag still false and counts as
    // cancelling.
    if (!m_answered)
        emit cancelled();
    event->accept();
}
