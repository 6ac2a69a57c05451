// bench_startup_bare: the least a Qt Widgets program does to show a window: a QApplication
// and one QWidget of the main window's size, shown.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(968, 728);
    window.show();
    return application.exec();
}
