// The client's start against the least a Qt Widgets program does to show a window, under one
// X server (Xvfb) kept for the whole run: the time from exec to the main window's map, as the
// X server reports it to a client that watches the root window. Ours is pelrow signed in
// through the demo account ("demoAutoLogin"), as a user who starts it again finds it (one
// home folder, warmed by an untimed first start of each program); the peer is a QApplication
// with one shown QWidget of the main window's size. A third program, for reference only, is
// that peer with the application attributes the launcher sets (a GL context shared by the
// whole application, which Qt makes while it builds the application object): the part of
// the gap that those attributes alone make. The programs take turns, each round in another
// order; prints every run, the medians and the ratios to the peer.
//
//   bench_startup [--runs 11] [--client <pelrow>]

#include "benchstats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

QTextStream out(stdout);

struct Program
{
    QString name;
    QString path;
    QByteArrayList arguments;
    QByteArray title; // of the window whose map ends the run
    QVector<double> seconds;
};

// Starts `argv` in a process group of its own with `environment` added; stdout and stderr to
// /dev/null unless `keepOutput`.
pid_t spawn(const std::vector<QByteArray> &argv, const std::vector<QByteArray> &environment,
            int keepFd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    setpgid(0, 0);
    for (const QByteArray &entry : environment)
        putenv(const_cast<char *>(entry.constData()));
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    if (keepFd >= 0)
        fcntl(keepFd, F_SETFD, 0);
    execvp(args[0], args.data());
    _exit(127);
}

// Ends the process group that spawn() started and waits for its leader.
void stop(pid_t pid)
{
    kill(-pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            kill(-pid, SIGKILL); // helpers that outlived their parent
            return;
        }
        usleep(50000);
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

QByteArray windowName(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return QByteArray();
    const QByteArray name(static_cast<const char *>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
    free(reply);
    return name;
}

// Seconds from the start of `program` to the map of its window, or -1.
double timeStart(xcb_connection_t *connection, const Program &program,
                 const std::vector<QByteArray> &environment)
{
    // Events of an earlier run must not end this one.
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        free(event);
    QElapsedTimer clock;
    clock.start();
    std::vector<QByteArray> argv { QFile::encodeName(program.path) };
    for (const QByteArray &argument : program.arguments)
        argv.push_back(argument);
    const pid_t pid = spawn(argv, environment);
    double seconds = -1;
    pollfd watch { xcb_get_file_descriptor(connection), POLLIN, 0 };
    while (seconds < 0 && clock.elapsed() < 60000) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            poll(&watch, 1, 100);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            const qint64 at = clock.nsecsElapsed();
            if (windowName(connection, map->window) == program.title)
                seconds = at / 1e9;
        }
        free(event);
    }
    stop(pid);
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int runs = 11;
    QString client = QDir::cleanPath(application.applicationDirPath() + "/../bin/pelrow");
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--client")
            client = arguments.at(i + 1);
    }
    if (!QFile::exists(client)) {
        out << "no client at " << client << "\n";
        return 1;
    }

    // One X server for every run; it names its display on the pipe.
    int fds[2];
    if (pipe(fds) != 0)
        return 1;
    const pid_t xvfb = spawn({ "Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0",
                               "1280x800x24", "-nolisten", "tcp" },
                             {}, fds[1]);
    close(fds[1]);
    QByteArray number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.isEmpty()) {
        out << "Xvfb did not start\n";
        stop(xvfb);
        return 1;
    }
    const QByteArray display = ":" + number;
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        out << "cannot reach Xvfb on " << display << "\n";
        stop(xvfb);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // A home of the bench's own: the user's settings and data stay untouched.
    QTemporaryDir home;
    const QString data = home.filePath(".local/share");
    QDir().mkpath(data + "/pelrow");
    QFile settings(data + "/pelrow/settings.ini");
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    settings.write("[General]\ndemoAutoLogin=teacher\n");
    settings.close();
    std::vector<QByteArray> environment = {
        "DISPLAY=" + display,
        "HOME=" + QFile::encodeName(home.path()),
        "XDG_DATA_HOME=" + QFile::encodeName(data),
        "XDG_CONFIG_HOME=" + QFile::encodeName(home.filePath(".config")),
        "XDG_CACHE_HOME=" + QFile::encodeName(home.filePath(".cache")),
        "XDG_RUNTIME_DIR=" + QFile::encodeName(home.path()),
        "QT_QPA_PLATFORM=xcb",
    };
    if (geteuid() == 0)
        environment.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");

    const QString bare = application.applicationDirPath() + "/bench_startup_bare";
    QList<Program> programs = {
        { "ours (pelrow, demo sign-in)", client, {}, "Pelrow", {} },
        { "QApplication + QWidget", bare, {}, "bare", {} },
        { "reference: the same with the launcher's GL attributes",
          bare,
          { "--client-attributes" },
          "bare",
          {} },
    };
    int status = 0;
    for (const Program &program : programs) {
        if (timeStart(connection, program, environment) < 0) {
            out << program.name << " showed no window\n";
            status = 1;
        }
    }
    for (int run = 0; run < runs && status == 0; ++run) {
        out << "run " << run + 1;
        for (int k = 0; k < programs.size(); ++k) {
            Program &program = programs[(k + run) % programs.size()];
            const double seconds = timeStart(connection, program, environment);
            if (seconds < 0) {
                out << "\n" << program.name << " showed no window\n";
                status = 1;
                break;
            }
            program.seconds << seconds;
            out << ", " << program.name << " " << seconds << " s";
        }
        out << Qt::endl;
    }
    xcb_disconnect(connection);
    stop(xvfb);
    if (status != 0)
        return status;

    out << "\nexec to main window mapped, median of " << runs << " runs\n";
    for (const Program &program : programs)
        out << "  " << program.name << ": " << median(program.seconds) << " s\n";
    const double peer = median(programs[1].seconds);
    out << "time ours/minimal window: " << median(programs[0].seconds) / peer << " (goal <= 1.5)\n";
    out << "time reference/minimal window: " << median(programs[2].seconds) / peer << "\n";
    return 0;
}
