#include "journal.h"
#include "messageconnection.h"
#include "singleinstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int watchIntervalMs = 1000;

// A folder only this user can enter: exactly what lstat shows, not what was asked for, since
// another user may have made it first (the temporary folder is shared) or put a link there.
bool ownedPrivateFolder(const QString &folder)
{
    struct stat info
    {
    };
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

// The user's runtime folder, which Qt accepts only when it is the user's own and 0700.
// Without one (unset, or refused because somebody else made it), a folder of the shared
// temporary folder made here with the same rights; if that name is taken by anything but
// such a folder, a folder under the user's own data location.
QString privateFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    const QString shared = QDir::tempPath() + QStringLiteral("/instances-%1").arg(getuid());
    if (mkdir(QFile::encodeName(shared).constData(), 0700) != 0 && errno != EEXIST)
        qWarning("single instance: cannot make %s: %s", qPrintable(shared), std::strerror(errno));
    if (ownedPrivateFolder(shared))
        return shared;
    qWarning("single instance: %s is not a private folder of this user; using the data folder",
             qPrintable(shared));
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/instances");
    QDir().mkpath(own);
    chmod(QFile::encodeName(own).constData(), 0700);
    return own;
}

bool sameUserListens(const QLocalSocket &socket)
{
    ucred peer {};
    socklen_t size = sizeof(peer);
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == getuid();
}

// Whether an instance of this user listens on `serverName`. A listener of another user is
// not one: it never gets a message, and this instance may take the name over.
bool answers(const QString &serverName, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    if (!sameUserListens(socket)) {
        qWarning("single instance: %s is served by another user", qPrintable(serverName));
        return false;
    }
    return true;
}

int remaining(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? -1 : int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

QtSingleApplication::QtSingleApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    QString name = applicationName();
    if (name.isEmpty())
        name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    m_serverName
        = privateFolder() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(getuid());
    if (listen(3000) && !m_server)
        watchListener();
}

QtSingleApplication::~QtSingleApplication() = default;

bool QtSingleApplication::listen(int lockWaitMs)
{
    // Two instances starting together must not both remove the socket and listen: the
    // check, the removal of a stale socket and the listen happen under one lock.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    if (!lock.tryLock(lockWaitMs))
        return true;
    if (answers(m_serverName, 1000))
        return true;
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning("single instance: cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &QtSingleApplication::acceptConnections);
    return true;
}

void QtSingleApplication::watchListener()
{
    // The instance that listens may end while this one keeps running (a client restarting
    // itself starts its successor first); later starts must then still find a running
    // instance. A connection attempt every second tells whether the listener is still there.
    m_probe = new QLocalSocket(this);
    connect(m_probe, &QLocalSocket::connected, m_probe, &QLocalSocket::abort, Qt::QueuedConnection);
    connect(m_probe, &QLocalSocket::errorOccurred, this,
            [this](QLocalSocket::LocalSocketError error) {
                // Only a missing socket, or one nobody accepts on, means the listener has
                // gone; a time-out (a full backlog) means it is busy.
                if (error == QLocalSocket::ServerNotFoundError
                    || error == QLocalSocket::ConnectionRefusedError)
                    QTimer::singleShot(0, this, &QtSingleApplication::takeOver);
            });
    m_watch = new QTimer(this);
    connect(m_watch, &QTimer::timeout, this, [this] {
        if (m_probe->state() == QLocalSocket::UnconnectedState)
            m_probe->connectToServer(m_serverName);
    });
    m_watch->start(watchIntervalMs);
}

void QtSingleApplication::takeOver()
{
    if (m_server || !m_watch)
        return;
    // Another instance answers again, or holds the lock to take over itself: keep watching.
    if (listen(0) && !m_server)
        return;
    delete m_watch;
    m_watch = nullptr;
    m_probe->deleteLater();
    m_probe = nullptr;
}

void QtSingleApplication::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        auto *connection = new MessageConnection(socket, this);
        connect(connection, &MessageConnection::received, this,
                &QtSingleApplication::messageReceived);
    }
}

bool QtSingleApplication::isRunning()
{
    if (m_server)
        return false;
    return answers(m_serverName, 1000);
}

bool QtSingleApplication::sendMessage(const QString &message, int timeout)
{
    Journal::record(QStringLiteral("QtSingleApplication.sendMessage"), { message, timeout });
    if (m_server)
        return false;
    const QDeadlineTimer deadline(timeout);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remaining(deadline)))
        return false;
    if (!sameUserListens(socket)) {
        qWarning("single instance: %s is served by another user; nothing sent",
                 qPrintable(m_serverName));
        return false;
    }
    const QByteArray text = message.toUtf8();
    if (quint32(text.size()) > MessageConnection::maxMessageBytes)
        return false;
    QByteArray frame(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(text.size()), frame.data());
    frame += text;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining(deadline)))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remaining(deadline)))
            return false;
    }
    return socket.read(1) == "\1";
}

void QtSingleApplication::setInputMsg(const QString &message)
{
    Journal::record(QStringLiteral("QtSingleApplication.setInputMsg"), { message });
    m_inputMsg = message;
}

QString QtSingleApplication::getInputMsg() const
{
    return m_inputMsg;
}

QString QtSingleApplication::protocol() const
{
    return QString();
}

QString QtSingleApplication::serverName() const
{
    return m_serverName;
}
