#include <QApplication>
#include <QDesktopWidget>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTextStream>

namespace {

// The desktop widget's geometry of screen `number`: -1 is the primary screen, a number
// without a screen gives the empty rectangle.
QRect screenGeometry(int number)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (number == -1)
        number = screens.indexOf(QGuiApplication::primaryScreen());
    return number >= 0 && number < screens.size() ? screens.at(number)->geometry() : QRect();
}

} // namespace

// Usage: displayprobe special [screen number]
// Prints "left,top,width,height" and exits with 0; -1 without arguments, -2 when the first
// argument is not "special".
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return -1;
    if (arguments.at(1) != QLatin1String("special"))
        return -2;

    QRect rect;
    if (arguments.size() == 2)
        rect = QApplication::desktop()->geometry();
    else if (arguments.size() == 3)
        rect = screenGeometry(arguments.at(2).toInt());

    QTextStream out(stdout);
    out << rect.left() << ',' << rect.top() << ',' << rect.width() << ',' << rect.height()
        << Qt::endl;
    return 0;
}
