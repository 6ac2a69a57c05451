#pragma once
// The single-instance application object (library `singleinstance`).
//
// The first instance of an application for a user listens on a local socket whose name is
// made of the application name and the user id, in a folder only that user can enter: the
// runtime folder; when Qt refuses that, "instances-<uid>" in the temporary folder, made 0700
// and used only when lstat shows it is this user's own 0700 folder and no link; otherwise
// "instances" in the application's data folder. A listener of another user never counts
// as a running instance and is sent nothing (its credentials are checked). Later instances find it with isRunning() and hand it a text with
// sendMessage(); the first instance emits messageReceived(). Nothing forces a later
// instance to end: the program decides what to do with isRunning(). A later instance that
// keeps running checks about once a second whether the listener still answers and takes the
// socket over once it has gone (so a client that restarted itself is found by later starts).
//
// Wire format: a 4-byte big-endian length, then that many bytes of UTF-8; the receiver
// answers one byte once it has taken the message. Messages from another user are refused
// (the peer's credentials are checked), as are over-long or incomplete ones.
//
// Build the object once, on main's stack, after QCoreApplication::setApplicationName.

#include <QApplication>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QTimer;

class QtSingleApplication : public QApplication
{
    Q_OBJECT

public:
    QtSingleApplication(int &argc, char **argv);
    ~QtSingleApplication() override;

    // Whether another instance of this application runs for this user (and this object is
    // not the one that answers).
    bool isRunning();
    // Hands `message` to the running instance; true once that instance has taken it.
    // Gives up after `timeout` milliseconds.
    bool sendMessage(const QString &message, int timeout = 5000);

    // The text the program started with (a URL, or empty), kept for the plug-ins.
    void setInputMsg(const QString &message);
    QString getInputMsg() const;

    // The prefix that makes a program argument a URL of this application; empty here.
    virtual QString protocol() const;

    // The local socket this application's instances meet on.
    QString serverName() const;

signals:
    void messageReceived(const QString &message);

private:
    // Listens unless another instance answers (or is starting to listen). False only when
    // listening failed for a reason of its own, which a later attempt would not change.
    bool listen(int lockWaitMs);
    void acceptConnections();
    void watchListener();
    void takeOver();

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    // While another instance listens: the timer and the socket that check it still answers.
    QTimer *m_watch = nullptr;
    QLocalSocket *m_probe = nullptr;
    QString m_inputMsg;
};

// The client's application object: its URLs start with "pelrow://".
class FarloxApplication : public QtSingleApplication
{
    Q_OBJECT

public:
    FarloxApplication(int &argc, char **argv);

    QString protocol() const override;
};
