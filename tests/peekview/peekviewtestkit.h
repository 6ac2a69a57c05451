#pragma once
// What the remote-screen component's tests share: a classroom host (window, a toolbar that
// records adds and removes, attachDialog), a sharing manager that records its calls, the
// component made through the library's createComponent export, the library's log lines,
// and an answerer that acts on the connect form while its dialog runs modally.

#include "corekit/classroominterface.h"
#include "corekit/classroomtoolbar.h"
#include "corekit/ipptmgr.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class ButtonForToolbar;
class ComponentInterface;
class QDialog;
class QHBoxLayout;
class VunDialog;

// The toolbar strip of the test classroom; records "addToolButton <key> <visible>" and
// "removeToolButton <key>" into the shared event list.
class TestToolbar : public QWidget, public ClassroomToolbar
{
public:
    TestToolbar(ClassroomInterface *classroom, QStringList *events, QWidget *parent);
    // The buttons still placed belong to their components: they are handed back unparented.
    ~TestToolbar() override;

    ClassroomInterface *classroomInterface() override { return m_classroom; }
    void addToolButton(ClassroomConfig::ToolbarButton key, ButtonForToolbar *button,
                       bool visible) override;
    void removeToolButton(ClassroomConfig::ToolbarButton key) override;

    ButtonForToolbar *button(ClassroomConfig::ToolbarButton key) const;

private:
    ClassroomInterface *m_classroom;
    QStringList *m_events;
    QHBoxLayout *m_layout;
    QMap<int, QPointer<ButtonForToolbar>> m_buttons;
};

// A classroom window: a toolbar strip on top (or none) over an empty board.
class TestClassroom : public QWidget, public ClassroomInterface
{
public:
    explicit TestClassroom(QStringList *events, bool withToolbar = true);

    QWidget *classroomWidget() override { return this; }
    ClassroomToolbar *getToolbar() override { return m_toolbar; }
    void attachDialog(QDialog *dialog, int placement) override;

    TestToolbar *toolbar() const { return m_toolbar; }
    // The VNC button on the toolbar; null when there is none.
    ButtonForToolbar *vncButton() const;

private:
    QStringList *m_events;
    TestToolbar *m_toolbar = nullptr;
};

// A sharing manager that records its calls ("showRemoteScreen <address> <port> <password>",
// "findShare <name>" is not recorded, "teardownBegin <bool>", "teardownEnd") into the shared
// event list; a remote screen shown makes the share "VNC" exist until it is stopped.
class RecordingPptMgr : public IPptMgr
{
    Q_OBJECT
    Q_INTERFACES(IPptMgr)

public:
    explicit RecordingPptMgr(QStringList *events, QObject *parent = nullptr);

    void showRemoteScreen(const QString &address, quint16 port, const QString &password) override;
    QObject *findShare(const QString &name) override;
    void teardownBegin(bool closeShares) override;
    void teardownEnd() override;

private:
    QStringList *m_events;
    std::unique_ptr<QObject> m_share;
};

namespace PeekviewLibrary {
// The library's file in the build tree: the very file the installation stages (it is built
// with its installed RPATH and copied unchanged).
QString path();
// A component made by the library's createComponent export; fails the test when the library
// or the export cannot be loaded.
ComponentInterface *create(ClassroomInterface *classroom);
} // namespace PeekviewLibrary

// The messages logged while it lives; `peekview()` keeps those that the component's
// library logged, each "<I|W> <text>".
class MessageLog
{
public:
    MessageLog();
    ~MessageLog();

    QStringList all() const;
    QStringList peekview() const;
    // "file:line" of each of the library's messages, as the log shows their source.
    QStringList peekviewPlaces() const;
};

// The connect form of an open dialog.
struct ConnectForm
{
    VunDialog *dialog = nullptr;
    QWidget *form = nullptr;
    QLineEdit *ip = nullptr;
    QLineEdit *port = nullptr;
    QLineEdit *password = nullptr;
    QPushButton *connect = nullptr;
    QPushButton *cancel = nullptr;

    // Replaces an edit's text by typing, so that its validator filters each key.
    static void type(QLineEdit *edit, const QString &text);
};

// Waits (from the event loop, without sleeping) for the connect form's dialog to run
// modally and calls the handler once on it; the handler ends the dialog. A dialog the
// handler leaves open is rejected and counted as a fault. Stops looking after a few
// seconds or when disarmed.
class FormAnswerer : public QObject
{
public:
    using Handler = std::function<void(ConnectForm &)>;
    explicit FormAnswerer(Handler handler);

    bool answered() const { return m_answered; }
    bool leftOpen() const { return m_leftOpen; }
    void disarm() { m_timer.stop(); }

private:
    void poll();

    Handler m_handler;
    QTimer m_timer;
    int m_polls = 0;
    bool m_answered = false;
    bool m_leftOpen = false;
};
