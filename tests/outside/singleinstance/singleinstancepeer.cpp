#include "singleinstance.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    QCoreApplication::setApplicationName(QString::fromLocal8Bit(argv[1]));
    FarloxApplication app(argc, argv);
    const bool running = app.isRunning();
    std::printf("running=%d\n", running ? 1 : 0);
    if (argc < 3)
        return 0;
    return app.sendMessage(QString::fromUtf8(argv[2]), 5000) ? 0 : 1;
}
