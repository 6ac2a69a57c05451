#include "singleinstance.h"

#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// singleinstancepeer <name> [message]: reports whether another instance runs and sends the
// message when one is given (exit code 0: delivered).
// singleinstancepeer <name> --serve: reports the same, then keeps running and prints every
// message it receives as "message=<text>" until its standard input is closed.
int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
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
