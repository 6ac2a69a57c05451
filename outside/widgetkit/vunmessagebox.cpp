#include "widgetkit/vunmessagebox.h"

#include "journal.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

VunMessageBox::Answerer &answerer()
{
    static VunMessageBox::Answerer a;
    return a;
}

// Buttons in the order they are laid out, left to right.
const VunMessageBox::StandardButton kOrder[]
    = { VunMessageBox::Yes, VunMessageBox::Ok, VunMessageBox::Save, VunMessageBox::No,
        VunMessageBox::Cancel };

QString buttonText(VunMessageBox::StandardButton b)
{
    switch (b) {
    case VunMessageBox::Ok:
        return VunMessageBox::tr("OK");
    case VunMessageBox::Save:
        return VunMessageBox::tr("Save");
    case VunMessageBox::Yes:
        return VunMessageBox::tr("Yes");
    case VunMessageBox::No:
        return VunMessageBox::tr("No");
    case VunMessageBox::Cancel:
        return VunMessageBox::tr("Cancel");
    case VunMessageBox::NoButton:
        break;
    }
    return QString();
}

} // namespace

void VunMessageBox::setAnswerer(Answerer a)
{
    // Replaces the single function shared by all boxes; an empty one leaves the answer to the
    // user.
    answerer() = std::move(a);
}

VunMessageBox::VunMessageBox(QWidget *parent, const QString &title, const QString &text,
                             StandardButtons buttons, StandardButton defaultButton)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_titleLabel(new QLabel(title, this))
    , m_iconLabel(new QLabel(this))
    , m_textLabel(new QLabel(text, this))
    , m_buttonRow(new QHBoxLayout)
    , m_buttons(buttons)
    , m_defaultButton(defaultButton)
{
    setObjectName("VunMessageBox");
    setWindowTitle(title);
    m_titleLabel->setObjectName("messageBoxTitle");
    m_titleLabel->installEventFilter(this);
    m_iconLabel->setVisible(false);
    m_textLabel->setObjectName("messageBoxText");
    m_textLabel->setWordWrap(true);
    m_textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_textLabel->setMinimumWidth(280);

    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(m_iconLabel, 0, Qt::AlignTop);
    body->addWidget(m_textLabel, 1);

    m_buttonRow->addStretch(1);
    m_buttonRow->setSpacing(10);
    for (StandardButton b : kOrder) {
        if (!buttons.testFlag(b))
            continue;
        auto *button = new QPushButton(buttonText(b), this);
        button->setMinimumWidth(80);
        button->setProperty("textButton", true);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, b] { done(b); });
        m_buttonMap.insert(b, button);
        m_buttonRow->addWidget(button);
    }
    if (QPushButton *d = m_buttonMap.value(defaultButton)) {
        d->setDefault(true);
        d->setFocus();
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 16);
    layout->setSpacing(16);
    layout->addWidget(m_titleLabel);
    layout->addLayout(body, 1);
    layout->addLayout(m_buttonRow);
}

VunMessageBox::~VunMessageBox() = default;

void VunMessageBox::setIcon(QMessageBox::Icon icon)
{
    m_icon = icon;
    QStyle::StandardPixmap pixmap = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case QMessageBox::Warning:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case QMessageBox::Critical:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case QMessageBox::Question:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        break;
    }
    m_iconLabel->setVisible(icon != QMessageBox::NoIcon);
    if (icon != QMessageBox::NoIcon)
        m_iconLabel->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(32, 32));
}

QString VunMessageBox::title() const
{
    return m_titleLabel->text();
}

QString VunMessageBox::text() const
{
    return m_textLabel->text();
}

QPushButton *VunMessageBox::button(StandardButton which) const
{
    return m_buttonMap.value(which);
}

int VunMessageBox::exec()
{
    const QString boxTitle = title();
    Journal::record("VunMessageBox.exec",
                    { boxTitle, text(), int(m_icon), int(m_theme), int(m_buttons) });
    // Rejected (0) is NoButton, so a box closed without a button never reports one. The
    // box may be gone on return (its parent window destroyed meanwhile): no member is
    // read after exec().
    const int answer = QDialog::exec();
    Journal::record("VunMessageBox.answer", { boxTitle, answer });
    return answer;
}

void VunMessageBox::initTheme(Theme theme)
{
    m_theme = theme;
    // The rules match object names set in the constructor, so renaming the box or its labels would
    // drop their style.
    if (theme == ThemeLight) {
        setStyleSheet("QDialog#VunMessageBox{background:#FFFFFF;border:1px solid #D9D9D9;}"
                      "QLabel#messageBoxTitle{color:#202020;font-weight:bold;}"
                      "QLabel#messageBoxText{color:#404040;}");
    } else {
        setStyleSheet("QDialog#VunMessageBox{background:#434555;border:1px solid #2E2F3A;}"
                      "QLabel#messageBoxTitle{color:#FFFFFF;font-weight:bold;}"
                      "QLabel#messageBoxText{color:#E0E0E0;}");
    }
    // Runs last, when the theme and its style sheet are in place.
    customizeUi();
}

bool VunMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box has no system frame: the title label drags it.
    if (watched == m_titleLabel) {
        // Only a mouse event is one: the label gets polish, paint and other events too.
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_dragOffset = mouse->globalPos() - frameGeometry().topLeft();
            }
            break;
        }
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_dragging && (mouse->buttons() & Qt::LeftButton))
                move(mouse->globalPos() - m_dragOffset);
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void VunMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The box is centred on the parent's window if that is visible, else on the screen under the
    // cursor, else on the primary screen; with no valid area it stays put.
    const QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (anchor && anchor->isVisible())
        area = anchor->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::screenAt(QCursor::pos()))
        area = screen->availableGeometry();
    else if (const QScreen *primary = QGuiApplication::primaryScreen())
        area = primary->availableGeometry();
    if (area.isValid())
        move(area.center() - rect().center());
    // Put off to the event loop so that showing is finished first; with the box as context, the
    // call is dropped if the box is destroyed before.
    if (answerer())
        QTimer::singleShot(0, this, &VunMessageBox::askAnswerer);
}

void VunMessageBox::askAnswerer()
{
    // The box may have been closed or the answerer cleared since the call was queued.
    if (!isVisible() || !answerer())
        return;
    // The answerer may destroy the box, so no member is touched afterwards until self is checked.
    QPointer<VunMessageBox> self(this);
    const int answer = answerer()(this);
    if (answer == LeaveOpen || !self)
        return;
    // close() leads to reject(), so exec() gives 0.
    if (answer == NoButton)
        close();
    else
        done(answer);
}
