// A batch of the 20 photo-like 4000 x 3000 JPEGs of bench_shrink through a homework list
// page: from the page's imgsUpload call (the pick answered at once) to the page's answer,
// every photo shrunk and uploaded in turn to the upload endpoint of the test HTTP server.
// Peer on the same photos and endpoint: `convert -resize '1920x1920>'` then `curl -F` per
// photo, one after the other. The two take turns run by run; prints the median seconds of
// each and the ratio ours / peer (goal <= 1.0).
//
//   bench_upload [--runs 3] [--data <folder>]
//
// The photos are made with ImageMagick as bench_shrink makes them (same seeds, same folder
// by default), so the two benchmarks share them.

#include "enginecore/coreenginecontrol.h"
#include "filechooser.h"
#include "homeworkwidget.h"
#include "httptestserver.h"
#include "testenv.h"
#include "widgetkit/vunwebpage.h"
#include "widgetkit/vunwebview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <unistd.h>

namespace {

// One process plays the client, the server and the stopwatch, all driven by the event loop, so
// waiting is done by run() and waitFor(), which keep events flowing. The test page reports through
// its title: "ready" once its bridge is there, "answered N" when the upload loop has answered with
// N entries. main sets up the environment, photos, server and page in that order, then times both
// roads in turn and counts the POST requests after each.
QTextStream out(stdout);

// Runs a program to its end while the event loop (and so the test server) keeps running.
int run(const QString &program, const QStringList &arguments)
{
    // waitForFinished() would hold up the event loop, and a curl posting to the server in this
    // process would wait for an answer that cannot come.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QEventLoop loop;
    QObject::connect(&process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    // A program that cannot be started emits errorOccurred but not finished, so without this
    // connection the loop would not end.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    // A crash gives -1, so callers that compare with 0 take it as a failure.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// As bench_shrink makes its photos: a plasma field with fine noise.
bool makePhoto(const QString &convert, const QString &path, int seed)
{
    // The prefix leaves the .jpg ending in place, from which convert picks the format. The final
    // name appears only after success, so a photo found by a later run is a finished one.
    const QString part = QFileInfo(path).path() + "/part-" + QFileInfo(path).fileName();
    return run(convert,
               { "-seed", QString::number(seed), "-size", "4000x3000", "plasma:fractal",
                 "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "92", part })
        == 0
        && QFile::rename(part, path);
}

// Checks the condition between short slices of event processing, and once more at the end, so a
// success in the last slice still counts.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return done();
}

// Sorts its own copy, so the caller's run order stays. With an even count it takes the upper
// middle value: of 4 values the third smallest.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnv::isolate();
    // Chromium does not start as root with its sandbox on. This and the variables below are set
    // before the application and its web engine exist, because they are read at startup.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            QTextStream(stderr) << text << "\n";
    });
    // Has to come before the QApplication is constructed; Qt WebEngine needs the shared OpenGL
    // contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    int runs = 3;
    // Equals the default of bench_shrink where QDir::tempPath() is /tmp; elsewhere both need the
    // same --data to share the photos.
    QString data = QStringLiteral("/tmp/vun-bench-shrink");
    const QStringList arguments = application.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--data")
            data = arguments.at(i + 1);
    }
    QString convert = QStandardPaths::findExecutable("convert-im6.q16");
    if (convert.isEmpty())
        convert = QStandardPaths::findExecutable("convert");
    const QString curl = QStandardPaths::findExecutable("curl");
    if (convert.isEmpty() || curl.isEmpty()) {
        out << "ImageMagick's convert and curl are needed\n";
        return 1;
    }
    QDir().mkpath(data);
    QStringList photos;
    // Names and seeds (photo00.jpg with 100 up to photo19.jpg with 119) have to match
    // bench_shrink, as whichever benchmark runs first makes the files for both.
    for (int i = 0; i < 20; ++i) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(data).arg(i, 2, 10, QChar('0'));
        if (!QFile::exists(path) && !makePhoto(convert, path, 100 + i)) {
            out << "could not make " << path << "\n";
            return 1;
        }
        photos << path;
    }

    HttpTestServer server;
    if (!server.start())
        return 1;
    const QJsonObject image { { "Path", "p" }, { "Src", "bench/photo.jpg" },
                              { "Qal", "q" },  { "Lpic", "L" },
                              { "Mpic", "M" }, { "Spic", "S" } };
    // The same canned answer goes to the upload loop and to curl, so the server's part is alike
    // for both sides.
    server.setContent("/homework/upload",
                      QJsonDocument(QJsonObject { { "errorNo", 1 }, { "image", image } })
                          .toJson(QJsonDocument::Compact));
    // The title turns to "ready" inside the channel's callback, after window.hw is set, so a
    // script that calls hw may run from then on. The query has to match the course and role given
    // to loadHomeworkListUrl below.
    server.setContent("/client/homework/index_im.html?courseId=1&role=student",
                      "<!DOCTYPE html><html><head><script>"
                      "window.vunClientAPI = { callback: function (key, json) {"
                      "  document.title = 'answered ' + JSON.parse(json).list.length; } };"
                      "new QWebChannel(qt.webChannelTransport, function (channel) {"
                      "  window.hw = channel.objects.myHomework; document.title = 'ready'; });"
                      "</script></head><body></body></html>");
    // Drops the trailing slash, so that paths beginning with "/" can be appended without doubling
    // it.
    QString base = server.url("/").toString();
    base.chop(1);
    VunEngine::CoreEngineControl::setServerUrl(base);
    // Stands in for the file dialog. The lambda holds photos by reference, so the list has to
    // outlive the page's calls.
    FileChooser::setListChooser([&photos](const FileChooser::Request &) { return photos; });

    HomeworkWidget widget;
    widget.resize(800, 600);
    widget.show();
    widget.loadHomeworkListUrl("1", "student");
    VunWebView *view = widget.getWebView();
    if (!waitFor([view] { return view->title() == "ready"; }, 30000)) {
        out << "the page did not take its bridge\n";
        return 1;
    }

    const QString work = QDir::tempPath() + "/vun-bench-upload";
    QDir().mkpath(work);
    QVector<double> ours, peer;
    for (int r = 0; r < runs; ++r) {
        server.clearRequests();
        // From the second run on the title still reads "answered 20", which would end the timed
        // wait at once. The script runs asynchronously, so the reset is awaited before the clock
        // starts.
        view->page()->runJavaScript("document.title = 'ready'");
        waitFor([view] { return view->title() == "ready"; }, 5000);
        QElapsedTimer clock;
        clock.start();
        view->page()->runJavaScript("hw.imgsUpload('{\"max\":20}', 'upload')");
        // The title has to match exactly: an answer with 19 entries does not count, and the wait
        // goes on up to its limit of 10 minutes.
        const QString answered = QStringLiteral("answered %1").arg(photos.size());
        if (!waitFor([view, &answered] { return view->title() == answered; }, 600000)) {
            out << "no answer from the upload loop (" << view->title() << ")\n";
            return 1;
        }
        ours << clock.elapsed() / 1000.0;
        // The answer alone does not show that the photos arrived, so the POSTs since
        // clearRequests() are counted too.
        if (server.requests("POST", "/homework/upload").size() != photos.size()) {
            out << "uploads missing\n";
            return 1;
        }

        server.clearRequests();
        clock.restart();
        const QString endpoint = server.url("/homework/upload").toString();
        for (const QString &photo : photos) {
            const QString shrunk = work + "/" + QFileInfo(photo).fileName();
            // No shell is involved, so the ">" reaches convert as it is: shrink only what is
            // larger, here from 4000 x 3000 to 1920 x 1440. curl runs only if convert succeeded.
            if (run(convert, { photo, "-resize", "1920x1920>", shrunk }) != 0
                || run(curl, { "-sS", "-o", "/dev/null", "-F", "file=@" + shrunk, endpoint })
                    != 0) {
                out << "peer failed on " << photo << "\n";
                return 1;
            }
        }
        peer << clock.elapsed() / 1000.0;
        if (server.requests("POST", "/homework/upload").size() != photos.size()) {
            out << "peer uploads missing\n";
            return 1;
        }
        out << "run " << r + 1 << ": ours " << ours.last() << " s, convert + curl " << peer.last()
            << " s" << Qt::endl;
    }
    // Removes the peer's shrunk copies; the photos stay in the data folder for later runs.
    QDir(work).removeRecursively();
    // The ratio is taken between the two medians, not as a median of the ratios per run, and a
    // missed goal still ends with exit code 0.
    out << "\nbatch of " << photos.size() << " photos, median of " << runs << " runs\n"
        << "ours (upload loop, pick to answer): " << median(ours) << " s\n"
        << "convert -resize + curl -F per photo: " << median(peer) << " s\n"
        << "time ours/peer: " << median(ours) / median(peer) << " (goal <= 1.0)\n";
    return 0;
}
