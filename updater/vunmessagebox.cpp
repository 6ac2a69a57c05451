#include "vunmessagebox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace Updater {

namespace {

// Created on first use and empty until setAnswerer is called; while it is empty, exec simply waits
// for the user.
VunMessageBox::Answerer &boxAnswerer()
{
    static VunMessageBox::Answerer instance;
    return instance;
}

// The names do not depend on the language, so a style sheet can select a button, for example as
// #btnOk, whatever its text is. An unknown value gives an empty name.
QString buttonObjectName(QDialogButtonBox::StandardButton button)
{
    switch (button) {
    case QDialogButtonBox::Ok:
        return QStringLiteral("btnOk");
    case QDialogButtonBox::Open:
        return QStringLiteral("btnOpen");
    case QDialogButtonBox::Save:
        return QStringLiteral("btnSave");
    case QDialogButtonBox::Cancel:
        return QStringLiteral("btnCancel");
    case QDialogButtonBox::Close:
        return QStringLiteral("btnClose");
    case QDialogButtonBox::Discard:
        return QStringLiteral("btnDiscard");
    case QDialogButtonBox::Apply:
        return QStringLiteral("btnApply");
    case QDialogButtonBox::Reset:
        return QStringLiteral("btnReset");
    case QDialogButtonBox::RestoreDefaults:
        return QStringLiteral("btnRestoreDefaults");
    case QDialogButtonBox::Help:
        return QStringLiteral("btnHelp");
    case QDialogButtonBox::SaveAll:
        return QStringLiteral("btnSaveAll");
    case QDialogButtonBox::Yes:
        return QStringLiteral("btnYes");
    case QDialogButtonBox::YesToAll:
        return QStringLiteral("btnYesToAll");
    case QDialogButtonBox::No:
        return QStringLiteral("btnNo");
    case QDialogButtonBox::NoToAll:
        return QStringLiteral("btnNoToAll");
    case QDialogButtonBox::Abort:
        return QStringLiteral("btnAbort");
    case QDialogButtonBox::Retry:
        return QStringLiteral("btnRetry");
    case QDialogButtonBox::Ignore:
        return QStringLiteral("btnIgnore");
    default:
        return QString();
    }
}

// Any theme but 0 and 1 gives an empty path; opening it fails in initTheme, and the box is then
// shown unstyled.
QString styleSheetPath(int theme)
{
    switch (theme) {
    case 0:
        return QStringLiteral(":/qss/Quorvel_msg.qss");
    case 1:
        return QStringLiteral(":/qss/pelrow_msg.qss");
    default:
        return QString();
    }
}

// Every standard button value from the first to the last, in the order the box adds them.
template<typename Visit> void forEachStandardButton(Visit visit)
{
    // Each standard button is a single bit, so doubling walks through them: Ok is 0x400, Save
    // 0x800, and so on up to RestoreDefaults at 0x8000000.
    for (uint value = QDialogButtonBox::FirstButton; value <= QDialogButtonBox::LastButton;
         value <<= 1)
        visit(QDialogButtonBox::StandardButton(value));
}

} // namespace

// Affects every box whose exec starts afterwards; an empty answerer hands the boxes back to the
// user.
void VunMessageBox::setAnswerer(Answerer answerer)
{
    boxAnswerer() = std::move(answerer);
}

VunMessageBox::VunMessageBox(QWidget *parent, const QString &title, const QString &text,
                             QDialogButtonBox::StandardButtons buttons,
                             QDialogButtonBox::StandardButton defaultButton)
    : QDialog(parent)
    , titleBar(new QWidget(this))
    , titleLabel(new QLabel(this))
    , btnClose(new QPushButton(this))
    , centralWidget(new QWidget(this))
    , messageLabel(new QLabel(this))
    , buttonBox(new QDialogButtonBox(this))
{
    // These names are what style sheet rules can refer to, so renaming one means changing the
    // rules that use it.
    titleBar->setObjectName(QStringLiteral("vun_msgbox_titleBar"));
    titleLabel->setObjectName(QStringLiteral("vun_msgbox_titleLabel"));
    btnClose->setObjectName(QStringLiteral("vun_msgbox_btnClose"));
    centralWidget->setObjectName(QStringLiteral("vun_msgbox_centralWidget"));
    messageLabel->setObjectName(QStringLiteral("vun_msgbox_messageLabel"));
    buttonBox->setObjectName(QStringLiteral("vun_msgbox_buttonBox"));

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Lets the margin around the content stay see-through, so that the drop shadow is drawn over
    // what lies behind the box and not over a solid rectangle.
    setAttribute(Qt::WA_TranslucentBackground);

    initTitleBar(title);
    initButtons(buttons, defaultButton);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &VunMessageBox::onButtonClicked);

    // The filter has to be in place before initTheme applies the style sheet, because it waits for
    // the font change that this causes.
    messageLabel->installEventFilter(this);
    messageLabel->setOpenExternalLinks(true);
    messageLabel->setText(text);

    // The box keeps the focus, so that Escape and Enter reach keyPressEvent, which drops them.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();

    // Needs the buttons that initButtons has added; it replaces the texts Qt gave them.
    setButtonTexts();

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 1);
    // Black at about half opacity: alpha 127 of 255.
    shadow->setColor(QColor(0, 0, 0, 127));
    shadow->setBlurRadius(24);
    setGraphicsEffect(shadow);
}

// Deliberately empty: the box has no place for an icon, and the call changes nothing.
void VunMessageBox::setIcon(QMessageBox::Icon) { }

// Set by onButtonClicked only, so a box closed from its title bar leaves it unchanged.
QAbstractButton *VunMessageBox::clickedButton() const
{
    return m_clickedButton;
}

// Gives NoButton for a button that is not one of the box's standard buttons.
QDialogButtonBox::StandardButton VunMessageBox::standardButton(QAbstractButton *button) const
{
    return buttonBox->standardButton(button);
}

// Returns the value of the clicked standard button, for example 0x4000 for Yes. Closing from the
// title bar rejects the dialog and gives 0, which equals NoButton. The answerer is copied first,
// so replacing it while the box is open does not affect this run.
int VunMessageBox::exec()
{
    if (const Answerer answer = boxAnswerer()) {
        // Queued, so that it runs inside the modal loop that QDialog::exec is about to start.
        QMetaObject::invokeMethod(
            this,
            [this, answer] {
                answer(this);
                // An answerer that clicked a button has already hidden the box; one that did
                // nothing would leave the modal loop waiting, so the box is closed for it.
                if (isVisible())
                    close();
            },
            Qt::QueuedConnection);
    }
    return QDialog::exec();
}

// Applies the style sheet and builds the layouts. A second call would try to give widgets a layout
// they already have, which Qt refuses.
void VunMessageBox::initTheme(int theme)
{
    QFile file(styleSheetPath(theme));
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));
    else
        qDebug() << "message box style sheet" << file.fileName() << "open error" << file.error();

    // Laid out with or without its style sheet: an unstyled box must still show the question.
    auto *centralLayout = new QVBoxLayout(centralWidget);
    centralLayout->setContentsMargins(30, 20, 30, 20);
    centralLayout->setSpacing(15);
    centralLayout->addWidget(messageLabel);
    centralLayout->addWidget(buttonBox);

    // The wide margins leave room for the drop shadow.
    auto *boxLayout = new QVBoxLayout(this);
    boxLayout->setContentsMargins(20, 20, 20, 20);
    boxLayout->setSpacing(0);
    boxLayout->addWidget(titleBar);
    boxLayout->addWidget(centralWidget);
}

// Serves two watched widgets: the label's event is only observed and passed on, while a title bar
// event used for dragging is swallowed by returning true.
bool VunMessageBox::eventFilter(QObject *watched, QEvent *event)
{
    // The theme's font reaches the label as a font change; only then is its width known.
    if (watched == messageLabel && event->type() == QEvent::FontChange) {
        // With the width fixed at 300 pixels, long text wraps and makes the box taller, not wider.
        messageLabel->setWordWrap(true);
        messageLabel->setFixedWidth(300);
    }
    if (watched == titleBar && dragTitleBar(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// QDialog's own handler would reject on Escape and click the default button on Enter. A button
// that has the focus still handles its keys itself, as they reach it first.
void VunMessageBox::keyPressEvent(QKeyEvent *) { }

void VunMessageBox::changeEvent(QEvent *event)
{
    // Only the button texts are renewed; title and message were passed in as finished texts and
    // stay as they are.
    if (event->type() == QEvent::LanguageChange)
        setButtonTexts();
    else
        QWidget::changeEvent(event);
}

void VunMessageBox::onButtonClicked(QAbstractButton *button)
{
    // Stored before done ends the modal loop, so that the caller finds it set when exec returns.
    m_clickedButton = button;
    done(buttonBox->standardButton(button));
}

void VunMessageBox::initTitleBar(const QString &title)
{
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    btnClose->setFixedSize(24, 24);
    btnClose->setIcon(QIcon(QStringLiteral(":/images/close.svg")));
    btnClose->setIconSize(QSize(24, 24));
    btnClose->setFocusPolicy(Qt::NoFocus);
    // The button carries its sheet itself: it outranks the theme's rule for it, and a box
    // without a theme still gets it.
    QFile closeSheet(QStringLiteral(":/qss/msgbox_close.qss"));
    if (closeSheet.open(QIODevice::ReadOnly))
        btnClose->setStyleSheet(QString::fromUtf8(closeSheet.readAll()));

    titleLabel->setText(title);
    titleLabel->setAlignment(Qt::AlignCenter);

    auto *layout = new QHBoxLayout(titleBar);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 3, 0);
    layout->addSpacing(btnClose->width());
    layout->addWidget(titleLabel);
    layout->addWidget(btnClose);
    titleBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleBar->setFixedHeight(30);
    titleBar->installEventFilter(this);
}

void VunMessageBox::initButtons(QDialogButtonBox::StandardButtons buttons,
                                QDialogButtonBox::StandardButton requested)
{
    buttonBox->setCenterButtons(true);
    buttonBox->layout()->setSpacing(50);
    // Without buttons the empty row is hidden, and the close button of the title bar is what
    // remains to end the box.
    if (buttons == QDialogButtonBox::NoButton) {
        buttonBox->hide();
        return;
    }
    forEachStandardButton([&](QDialogButtonBox::StandardButton standard) {
        if (!buttons.testFlag(standard))
            return;
        QPushButton *button = buttonBox->addButton(standard);
        button->setObjectName(buttonObjectName(standard));
        // The first match keeps the default; later buttons are still added and named, but no
        // longer considered.
        if (defaultButton)
            return;
        // Without a request the first button with the accept role is chosen, such as Ok or Save.
        // Yes has a role of its own, so a box of Yes and No is given no default here.
        const bool isDefault = requested == QDialogButtonBox::NoButton
            ? buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole
            : standard == requested;
        if (isDefault)
            makeDefault(button);
    });
}

// Buttons the box does not contain are looked up as null and skipped.
void VunMessageBox::setButtonTexts()
{
    // Translated afresh each time, so that a language change shows the new language.
    forEachStandardButton([this](QDialogButtonBox::StandardButton standard) {
        if (QPushButton *button = buttonBox->button(standard))
            button->setText(buttonText(standard));
    });
}

void VunMessageBox::makeDefault(QPushButton *button)
{
    // A button from elsewhere is ignored, so defaultButton always belongs to this box's row.
    if (!buttonBox->buttons().contains(button))
        return;
    defaultButton = button;
    button->setDefault(true);
}

// Returns true when the event was used for dragging and must not be processed further.
bool VunMessageBox::dragTitleBar(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // The window system moves the box where it can; otherwise the box follows the mouse.
        QWindow *window = windowHandle();
        dragging = !(window && window->startSystemMove());
        // The distance from the box's corner to the mouse, kept constant while dragging: a press
        // at (500, 300) with the box at (400, 250) gives (100, 50), and moving the mouse to (520,
        // 310) puts the box at (420, 260).
        dragOffset = mouse->globalPos() - pos();
        mouse->accept();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Also false while the window system does the moving, so the two never move the box at
        // once.
        if (!dragging || !(mouse->buttons() & Qt::LeftButton))
            return false;
        move(mouse->globalPos() - dragOffset);
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // Ends the drag but lets the release continue on its normal way.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            dragging = false;
        return false;
    default:
        return false;
    }
}

// Looks texts up under the literal context "VunMessageBox", which has to match the translation
// files. Each literal is both the lookup key and the text shown when no translation is found, so
// changing one, such as "SaveAll", also loses its translations.
QString VunMessageBox::buttonText(QDialogButtonBox::StandardButton button)
{
    switch (button) {
    case QDialogButtonBox::Ok:
        return QCoreApplication::translate("VunMessageBox", "OK");
    case QDialogButtonBox::Open:
        return QCoreApplication::translate("VunMessageBox", "Open");
    case QDialogButtonBox::Save:
        return QCoreApplication::translate("VunMessageBox", "Save");
    case QDialogButtonBox::Cancel:
        return QCoreApplication::translate("VunMessageBox", "Cancel");
    case QDialogButtonBox::Close:
        return QCoreApplication::translate("VunMessageBox", "Close");
    case QDialogButtonBox::Discard:
        return QCoreApplication::translate("VunMessageBox", "Discard");
    case QDialogButtonBox::Apply:
        return QCoreApplication::translate("VunMessageBox", "Apply");
    case QDialogButtonBox::Reset:
        return QCoreApplication::translate("VunMessageBox", "Reset");
    case QDialogButtonBox::RestoreDefaults:
        return QCoreApplication::translate("VunMessageBox", "RestoreDefaults");
    case QDialogButtonBox::Help:
        return QCoreApplication::translate("VunMessageBox", "Help");
    case QDialogButtonBox::SaveAll:
        return QCoreApplication::translate("VunMessageBox", "SaveAll");
    case QDialogButtonBox::Yes:
        return QCoreApplication::translate("VunMessageBox", "Yes");
    case QDialogButtonBox::YesToAll:
        return QCoreApplication::translate("VunMessageBox", "YesToAll");
    case QDialogButtonBox::No:
        return QCoreApplication::translate("VunMessageBox", "No");
    case QDialogButtonBox::NoToAll:
        return QCoreApplication::translate("VunMessageBox", "NoToAll");
    case QDialogButtonBox::Abort:
        return QCoreApplication::translate("VunMessageBox", "Abort");
    case QDialogButtonBox::Retry:
        return QCoreApplication::translate("VunMessageBox", "Retry");
    case QDialogButtonBox::Ignore:
        return QCoreApplication::translate("VunMessageBox", "Ignore");
    default:
        return QString();
    }
}

} // namespace Updater
