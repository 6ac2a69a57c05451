// bench_startup_bare: the least a Qt Widgets program does to show a window: a QApplication
// and one QWidget of the main window's size, shown. With "--client-attributes" it first sets
// the application attributes the client's launcher sets (a GL context shared by the whole
// application, OpenGL ES, 96 DPI), whose shared context Qt makes while it builds the
// application object.

#include <QApplication>
#include <QWidget>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--client-attributes") == 0) {
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
    }
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(968, 728);
    window.show();
    return application.exec();
}
