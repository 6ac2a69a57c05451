#include "singleinstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// Runs the event loop until the standard input is closed.
static int runUntilInputCloses(QCoreApplication &app)
{
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[256];
        if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return app.exec();
}

// singleinstancepeer <name> [message]: reports whether another instance runs and sends the
// message when one is given (exit code 0: delivered).
// singleinstancepeer <name> --serve: reports the same, then keeps running and prints every
// message it receives as "message=<text>" until its standard input is closed.
// singleinstancepeer --listen-at <socket>: a listener anybody may reach, as another user
// would set one up; prints "listening", then every byte it gets as "got=<text>", until its
// standard input is closed.
int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    if (argc == 3 && std::strcmp(argv[1], "--listen-at") == 0) {
        QCoreApplication app(argc, argv);
        QLocalServer server;
        server.setSocketOptions(QLocalServer::WorldAccessOption);
        QLocalServer::removeServer(QString::fromLocal8Bit(argv[2]));
        if (!server.listen(QString::fromLocal8Bit(argv[2])))
            return 3;
        std::printf("listening\n");
        std::fflush(stdout);
        QObject::connect(&server, &QLocalServer::newConnection, [&server] {
            QLocalSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
                std::printf("got=%s\n", socket->readAll().toPercentEncoding().constData());
                std::fflush(stdout);
                socket->write("\1", 1);
            });
        });
        return runUntilInputCloses(app);
    }
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    FarloxApplication app(argc, argv);
    const bool running = app.isRunning();
    std::printf("running=%d\n", running ? 1 : 0);
    std::fflush(stdout);
    if (argc < 3)
        return 0;
    if (std::strcmp(argv[2], "--serve") != 0)
        return app.sendMessage(QString::fromUtf8(argv[2]), 5000) ? 0 : 1;

    QObject::connect(&app, &QtSingleApplication::messageReceived, [](const QString &message) {
        std::printf("message=%s\n", message.toUtf8().constData());
        std::fflush(stdout);
    });
    return runUntilInputCloses(app);
}
