/*
 * Plays the classroom around the peekview component and writes the component's calls into one
 * event list that the test owns, so their order can be compared across toolbar, window and sharing
 * manager. The component itself comes from a function resolved at run time in the built library.
 * Log lines are gathered by a process-wide message handler for as long as a MessageLog lives. A
 * timer finds the connect form from inside its modal event loop, passes it to the test's handler
 * and rejects it if it is still open. The event list must outlive the objects that write to it.
 */
#include "peekviewtestkit.h"

#include "corekit/buttonfortoolbar.h"
#include "corekit/componentinterface.h"
#include "widgetkit/vundialog.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLibrary>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

TestToolbar::TestToolbar(ClassroomInterface *classroom, QStringList *events, QWidget *parent)
    : QWidget(parent)
    , m_classroom(classroom)
    , m_events(events)
    , m_layout(new QHBoxLayout(this))
{
    setFixedHeight(48);
    setStyleSheet("background-color: #2B2C33;");
    // Buttons are inserted at index 0, before this stretch, so they gather at the left with the
    // newest first.
    m_layout->addStretch();
}

TestToolbar::~TestToolbar()
{
    // This runs before the QWidget destructor deletes the children, so a button still placed is
    // not deleted here and again by its component. Entries of buttons already gone are null.
    for (const QPointer<ButtonForToolbar> &button : qAsConst(m_buttons)) {
        if (button)
            button->setParent(nullptr);
    }
}

void TestToolbar::addToolButton(ClassroomConfig::ToolbarButton key, ButtonForToolbar *button,
                                bool visible)
{
    *m_events << QStringLiteral("addToolButton %1 %2").arg(key).arg(visible ? "true" : "false");
    m_buttons.insert(key, button);
    button->setParent(this);
    button->setFixedSize(40, 40);
    m_layout->insertWidget(0, button);
    // setParent() hides a widget, so the visibility has to be set after it.
    button->setVisible(visible);
}

void TestToolbar::removeToolButton(ClassroomConfig::ToolbarButton key)
{
    *m_events << QStringLiteral("removeToolButton %1").arg(key);
    // take() gives null for an unknown key or a deleted button. A live button only leaves the
    // layout; its parent stays the toolbar and deleting it is up to its owner.
    if (ButtonForToolbar *button = m_buttons.take(key))
        m_layout->removeWidget(button);
}

ButtonForToolbar *TestToolbar::button(ClassroomConfig::ToolbarButton key) const
{
    return m_buttons.value(key);
}

TestClassroom::TestClassroom(QStringList *events, bool withToolbar)
    : m_events(events)
{
    // Resources linked in from a static library are not registered unless they are initialised by
    // name.
    Q_INIT_RESOURCE(classroom);
    resize(640, 400);
    setObjectName("classroom");
    // A QWidget subclass paints no style sheet background without this attribute. The selector
    // below names the object, so child widgets do not inherit the colour.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("QWidget#classroom{background-color: #1E1F24;}");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (withToolbar) {
        m_toolbar = new TestToolbar(this, events, this);
        layout->addWidget(m_toolbar);
    }
    layout->addStretch();
}

void TestClassroom::attachDialog(QDialog *dialog, int placement)
{
    *m_events << QStringLiteral("attachDialog %1").arg(placement);
    // The size must be final before the centre is taken. In a 640 by 400 window, a 200 by 100
    // dialog lands at (319 - 99, 199 - 49) = (220, 150) from the window's corner. The placement is
    // only recorded.
    dialog->adjustSize();
    dialog->move(mapToGlobal(rect().center()) - dialog->rect().center());
}

ButtonForToolbar *TestClassroom::vncButton() const
{
    return m_toolbar ? m_toolbar->button(ClassroomConfig::ButtonVNC) : nullptr;
}

RecordingPptMgr::RecordingPptMgr(QStringList *events, QObject *parent)
    : IPptMgr(parent)
    , m_events(events)
{
}

void RecordingPptMgr::showRemoteScreen(const QString &address, quint16 port,
                                       const QString &password)
{
    *m_events << QStringLiteral("showRemoteScreen %1 %2 %3").arg(address).arg(port).arg(password);
    // An empty address ends the share. A further address while one is running keeps the same
    // object, so pointers from findShare() stay valid.
    if (address.isEmpty())
        m_share.reset();
    else if (!m_share)
        m_share = std::make_unique<QObject>();
}

QObject *RecordingPptMgr::findShare(const QString &name)
{
    return name == QLatin1String("VNC") ? m_share.get() : nullptr;
}

void RecordingPptMgr::teardownBegin(bool closeShares)
{
    *m_events << QStringLiteral("teardownBegin %1").arg(closeShares ? "true" : "false");
}

void RecordingPptMgr::teardownEnd()
{
    *m_events << QStringLiteral("teardownEnd");
}

QString PeekviewLibrary::path()
{
    return QStringLiteral(VUN_BIN_DIR "/libpeekview.so");
}

ComponentInterface *PeekviewLibrary::create(ClassroomInterface *classroom)
{
    using Create = ComponentInterface *(*)(ClassroomInterface *);
    // Resolved once per process, and a failure is remembered too. The QLibrary object may go out
    // of scope because its destructor does not unload the library.
    static Create create = [] {
        QLibrary library(path());
        auto function = reinterpret_cast<Create>(library.resolve("createComponent"));
        if (!function)
            qWarning("cannot load createComponent: %s", qPrintable(library.errorString()));
        return function;
    }();
    if (!create) {
        // QFAIL would return without a value, which this function cannot do. qFail() only records
        // the failure, so callers still have to check for null.
        QTest::qFail("the peekview library or its createComponent export did not load", __FILE__,
                     __LINE__);
        return nullptr;
    }
    return create(classroom);
}

namespace {

struct Captured
{
    QtMsgType type;
    QString text;
    QString file;
    int line;
};

// A message of the library: one that names the source file the log gives it, or one whose
// file lies below the library's folder.
bool fromPeekview(const Captured &message)
{
    return message.file == QLatin1String("componentPeekview")
        || message.file.contains(QLatin1String("/peekview/"));
}

// Messages can be logged from any thread, so the list is only touched under this mutex.
QMutex g_mutex;
QList<Captured> g_messages;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        // The inner block frees the mutex before the previous handler runs, so foreign code is
        // never called with the lock held.
        QMutexLocker locker(&g_mutex);
        g_messages.append(
            { type, text, QString::fromUtf8(context.file ? context.file : ""), context.line });
    }
    if (g_previous)
        g_previous(type, context, text);
}

QString typeLetter(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg:
        return QStringLiteral("I");
    case QtWarningMsg:
        return QStringLiteral("W");
    case QtDebugMsg:
        return QStringLiteral("D");
    // Critical and fatal messages share the letter E.
    default:
        return QStringLiteral("E");
    }
}

} // namespace

// Only one log may live at a time: the list and the previous handler belong to the file, and a
// nested log would make capture() its own predecessor.
MessageLog::MessageLog()
{
    QMutexLocker locker(&g_mutex);
    g_messages.clear();
    g_previous = qInstallMessageHandler(capture);
}

MessageLog::~MessageLog()
{
    // The handler goes back first, so new messages stop being routed here before the list is
    // emptied.
    qInstallMessageHandler(g_previous);
    QMutexLocker locker(&g_mutex);
    g_messages.clear();
}

QStringList MessageLog::all() const
{
    QMutexLocker locker(&g_mutex);
    QStringList lines;
    for (const Captured &message : qAsConst(g_messages))
        lines << typeLetter(message.type) + ' ' + message.text;
    return lines;
}

QStringList MessageLog::peekview() const
{
    QMutexLocker locker(&g_mutex);
    QStringList lines;
    for (const Captured &message : qAsConst(g_messages)) {
        if (fromPeekview(message))
            lines << typeLetter(message.type) + ' ' + message.text;
    }
    return lines;
}

// Uses the same filter and order as peekview(), so entry i here is the source of line i there.
QStringList MessageLog::peekviewPlaces() const
{
    QMutexLocker locker(&g_mutex);
    QStringList places;
    for (const Captured &message : qAsConst(g_messages)) {
        if (fromPeekview(message))
            places << message.file + ':' + QString::number(message.line);
    }
    return places;
}

void ConnectForm::type(QLineEdit *edit, const QString &text)
{
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

FormAnswerer::FormAnswerer(Handler handler)
    : m_handler(std::move(handler))
{
    m_timer.setInterval(10);
    // The click that opens the form blocks until the dialog ends, but the dialog's own event loop
    // still fires this timer. The answerer must therefore exist before the click.
    connect(&m_timer, &QTimer::timeout, this, &FormAnswerer::poll);
    m_timer.start();
}

void FormAnswerer::poll()
{
    // About five seconds of looking; a click that opens no form never gets here in time.
    if (++m_polls > 500) {
        m_timer.stop();
        return;
    }
    auto *dialog = qobject_cast<VunDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // Stopped before the handler runs, since the handler may spin the event loop and would
    // otherwise be called again.
    m_timer.stop();
    ConnectForm form;
    form.dialog = dialog;
    form.form = dialog->content();
    form.ip = dialog->findChild<QLineEdit *>("ipEdit");
    form.port = dialog->findChild<QLineEdit *>("portEdit");
    form.password = dialog->findChild<QLineEdit *>("passwordEdit");
    form.connect = dialog->findChild<QPushButton *>("btnConnect");
    form.cancel = dialog->findChild<QPushButton *>("btnCancel");
    // Set once a dialog is found, before its parts are checked. If one is missing, the handler is
    // skipped and the dialog is rejected below.
    m_answered = true;
    QPointer<VunDialog> guard(dialog);
    if (form.form && form.ip && form.port && form.password && form.connect && form.cancel)
        m_handler(form);
    // Rejecting ends the modal loop; without it the click that opened the dialog would never
    // return and the test would hang.
    if (guard && guard->isVisible()) {
        m_leftOpen = true;
        guard->reject();
    }
}
