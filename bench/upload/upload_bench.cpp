// A batch of the 20 photo-like 4000 x 3000 JPEGs of bench_shrink through a homework list
// page: from the page's imgsUpload call (the pick answered at once) to the page's answer,
// every photo shrunk and uploaded in turn to the upload endpoint of the test HTTP server.
// Peer on the same photos and endpoint, one photo after the other, set up as one would for
// the job: `convert -define jpeg:size=<result size> ... -resize '1920x1920>' -quality 75
// -sampling-factor 2x2,1x1,1x1` (our encoder's quality and chroma) then
// `curl -H 'Expect:' -F`, which sends at once instead of waiting for an answer to
// "Expect: 100-continue" that the server never gives. The form without the size hint, the
// quality and the Expect header stays as an extra row. The tools take turns run by run;
// prints the median seconds, the bytes sent and the peak memory of each, and the ratios
// ours / expert peer.
//
//   bench_upload [--runs 3] [--data <folder>]
//
// The photos are made with ImageMagick as bench_shrink makes them (same seeds, same folder
// by default), so the two benchmarks share them.

#include "benchstats.h"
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
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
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

// This process's resident memory (VmRSS) or its peak (VmHWM) in MiB.
double ownMiB(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The kernel then counts this process's peak from its present size on.
void resetOwnPeak()
{
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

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

// Runs a program as run() does under GNU time and gives its peak resident memory in MiB
// (0 when it failed). Only for a pass that is not timed: time adds its own start.
double runPeak(const QString &program, const QStringList &arguments)
{
    QTemporaryFile report;
    if (!report.open())
        return 0;
    if (run("/usr/bin/time",
            QStringList { "-f", "%M", "-o", report.fileName(), program } + arguments)
        != 0)
        return 0;
    return report.readAll().trimmed().toDouble() / 1024;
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

} // namespace

int main(int argc, char *argv[])
{
    TestEnv::isolate();
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            QTextStream(stderr) << text << "\n";
    });
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    int runs = 3;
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
    server.setContent("/homework/upload",
                      QJsonDocument(QJsonObject { { "errorNo", 1 }, { "image", image } })
                          .toJson(QJsonDocument::Compact));
    server.setContent("/client/homework/index_im.html?courseId=1&role=student",
                      "<!DOCTYPE html><html><head><script>"
                      "window.vunClientAPI = { callback: function (key, json) {"
                      "  document.title = 'answered ' + JSON.parse(json).list.length; } };"
                      "new QWebChannel(qt.webChannelTransport, function (channel) {"
                      "  window.hw = channel.objects.myHomework; document.title = 'ready'; });"
                      "</script></head><body></body></html>");
    QString base = server.url("/").toString();
    base.chop(1);
    VunEngine::CoreEngineControl::setServerUrl(base);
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
    const QString endpoint = server.url("/homework/upload").toString();
    // The size the result needs, as the decoder hint: what `-resize '1920x1920>'` gives.
    const QSize fitted
        = QImageReader(photos.constFirst()).size().scaled(1920, 1920, Qt::KeepAspectRatio);
    const QString hint = QStringLiteral("jpeg:size=%1x%2").arg(fitted.width()).arg(fitted.height());
    struct Peer
    {
        QString name;
        QStringList convert; // "%in" and "%out" are replaced
        QStringList curl; // before the form field
        QVector<double> seconds;
        qint64 bytes = 0;
        double peakMiB = 0;
    };
    QList<Peer> peers = {
        { "convert (expert) + curl -H 'Expect:'",
          { "-define", hint, "%in", "-resize", "1920x1920>", "-quality", "75", "-sampling-factor",
            "2x2,1x1,1x1", "%out" },
          { "-sS", "-o", "/dev/null", "-H", "Expect:" },
          {},
          0,
          0 },
        { "convert -resize + curl -F (naive, extra)",
          { "%in", "-resize", "1920x1920>", "%out" },
          { "-sS", "-o", "/dev/null" },
          {},
          0,
          0 },
    };
    const auto fill = [](QStringList pattern, const QString &in, const QString &result) {
        pattern.replaceInStrings("%in", in);
        pattern.replaceInStrings("%out", result);
        return pattern;
    };
    // One peer batch; with `measure`, each program under GNU time for its peak and not timed.
    const auto runPeer = [&](Peer &tool, bool measure) {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        server.clearRequests();
        for (const QString &photo : photos) {
            const QString shrunk = work + "/" + QFileInfo(photo).fileName();
            const QStringList convertArguments = fill(tool.convert, photo, shrunk);
            const QStringList curlArguments
                = tool.curl + QStringList { "-F", "file=@" + shrunk, endpoint };
            if (measure) {
                const double a = runPeak(convert, convertArguments);
                const double b = runPeak(curl, curlArguments);
                if (a == 0 || b == 0)
                    return false;
                tool.peakMiB = std::max({ tool.peakMiB, a, b });
            } else if (run(convert, convertArguments) != 0 || run(curl, curlArguments) != 0) {
                return false;
            }
        }
        tool.bytes = folderBytes(work);
        return server.requests("POST", "/homework/upload").size() == photos.size();
    };

    const QString temp
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/homework/temp";
    QVector<double> ours;
    qint64 oursBytes = 0;
    double oursPeakMiB = 0, oursBeforeMiB = 0;
    for (int r = 0; r < runs; ++r) {
        server.clearRequests();
        QDir(temp).removeRecursively();
        view->page()->runJavaScript("document.title = 'ready'");
        waitFor([view] { return view->title() == "ready"; }, 5000);
        const double before = ownMiB("VmRSS:");
        resetOwnPeak();
        QElapsedTimer clock;
        clock.start();
        view->page()->runJavaScript("hw.imgsUpload('{\"max\":20}', 'upload')");
        const QString answered = QStringLiteral("answered %1").arg(photos.size());
        if (!waitFor([view, &answered] { return view->title() == answered; }, 600000)) {
            out << "no answer from the upload loop (" << view->title() << ")\n";
            return 1;
        }
        ours << clock.elapsed() / 1000.0;
        const double peak = ownMiB("VmHWM:");
        if (peak > oursPeakMiB) {
            oursPeakMiB = peak;
            oursBeforeMiB = before;
        }
        oursBytes = folderBytes(temp);
        if (server.requests("POST", "/homework/upload").size() != photos.size()) {
            out << "uploads missing\n";
            return 1;
        }
        out << "run " << r + 1 << ": ours " << ours.last() << " s";
        for (Peer &tool : peers) {
            clock.restart();
            if (!runPeer(tool, false)) {
                out << "\n" << tool.name << " failed\n";
                return 1;
            }
            tool.seconds << clock.elapsed() / 1000.0;
            out << ", " << tool.name << " " << tool.seconds.last() << " s";
        }
        out << Qt::endl;
    }
    for (Peer &tool : peers) {
        if (!runPeer(tool, true)) {
            out << tool.name << " failed under time\n";
            return 1;
        }
    }
    QDir(work).removeRecursively();

    out << "\nbatch of " << photos.size() << " photos, median of " << runs << " runs\n"
        << qSetFieldWidth(44) << Qt::left << "tool"
        << "median s"
        << "bytes sent (20 files)" << qSetFieldWidth(0) << "peak MiB\n"
        << qSetFieldWidth(44) << "ours (upload loop, pick to answer)" << median(ours) << oursBytes
        << qSetFieldWidth(0) << oursPeakMiB << " (the whole client process; "
        << oursPeakMiB - oursBeforeMiB << " above its size before the batch)\n";
    for (const Peer &tool : peers)
        out << qSetFieldWidth(44) << tool.name << median(tool.seconds) << tool.bytes
            << qSetFieldWidth(0) << tool.peakMiB << " (largest of one convert or curl)\n";
    const Peer &expert = peers.first();
    out << "\ntime ours/expert peer: " << median(ours) / median(expert.seconds)
        << " (goal <= 0.5)\n"
        << "bytes ours/expert peer: " << double(oursBytes) / expert.bytes << " (goal <= 1.1)\n"
        << "time ours/naive peer (extra): " << median(ours) / median(peers.last().seconds) << "\n";
    return 0;
}
