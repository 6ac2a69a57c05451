#include "registerurlprotocol.h"

#include <QCoreApplication>

// No arguments are read and nothing is printed: the settings window starts this program
// hidden and does not wait for it.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    registerUrlProtocol();
    return 0;
}
