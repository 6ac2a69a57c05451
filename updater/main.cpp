/*
 * Sets up the Qt application and its default font, then returns the result of
 * UpdaterStartup::run() as the exit code.
 */
#include "updaterstartup.h"
#include "utils.h"

#include <QApplication>
#include <QFont>

int main(int argc, char **argv)
{
    Utils::setDpiAwareness();
    QApplication application(argc, argv);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    return UpdaterStartup::run(QCoreApplication::arguments());
}
