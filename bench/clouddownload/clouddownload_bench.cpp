// The cloud-disk download queue against curl on the same six files served by nginx on
// 127.0.0.1: curl fetches them with --parallel --parallel-max 3, the queue three at once as
// well. Median wall time of each, the tools taking turns, and the queue's peak memory above
// the same program idle, printed with the ratio ours / curl.
//
//   bench_clouddownload [--files 6] [--size-mib 256] [--runs 3] [--work <folder>]

#include "benchserver.h"
#include "measuredrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

namespace {

// Progress lines end in Qt::endl, which flushes this buffered stream, so they show up while the
// long runs are still going on.
QTextStream out(stdout);

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int files = 6;
    qint64 sizeMiB = 256;
    int runs = 3;
    QString workParent = QDir::tempPath();
    // Options are read as pairs of name and value. With "--files 3 --runs" the first pair is taken
    // and the loop ends at the lone "--runs", which keeps its default. An unknown name is skipped
    // together with its value.
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--files")
            files = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--size-mib")
            sizeMiB = arguments.at(i + 1).toLongLong();
        else if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--work")
            workParent = arguments.at(i + 1);
    }
    for (const char *program : { "nginx", "curl" }) {
        if (!programInstalled(program)) {
            out << program << " is not installed\n";
            return 1;
        }
    }

    QTemporaryDir work(workParent + "/vun-bench-clouddownload-XXXXXX");
    const QString www = work.filePath("www");
    const QString target = work.filePath("target");
    QDir().mkpath(www);
    QFile::setPermissions(work.path(),
                          QFile::permissions(work.path()) | QFile::ReadOther | QFile::ExeOther);
    const qint64 size = sizeMiB * 1024 * 1024;
    out << "writing " << files << " files of " << sizeMiB << " MiB" << Qt::endl;
    QList<QByteArray> sums;
    for (int i = 0; i < files; ++i) {
        const QString path = www + QStringLiteral("/file%1.bin").arg(i);
        // The seed differs per file, so the contents differ too, and a download stored under
        // another file's name fails the MD5 comparison in verify.
        if (!writeRandomFile(path, size, 2024 + i))
            return 1;
        sums << fileMd5(path);
    }

    // Declared after work and so destroyed before it: on an early return the server is stopped
    // before its folder is deleted.
    BenchNginx nginx;
    if (!nginx.start(work.path(), www)) {
        out << "nginx did not start\n";
        return 1;
    }
    const quint16 port = nginx.port();

    QStringList urls;
    QStringList curlArguments = { "-s", "--parallel", "--parallel-max", "3" };
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("file%1.bin").arg(i);
        urls << QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(name);
        curlArguments << "-o" << target + "/" + name << urls.last();
    }
    const QString fetch = application.applicationDirPath() + "/bench_clouddownload_fetch";

    // Gives each measured run an empty target folder. The sync writes pending data out first, so
    // that the disk work left by one tool is not charged to the next. The first call also creates
    // the folder, which nothing before it does.
    auto clean = [&] {
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        ::sync();
    };
    // Goes on after a mismatch, so that one call reports each wrong file instead of just the
    // first.
    auto verify = [&](const QString &tool) {
        bool ok = true;
        for (int i = 0; i < files; ++i) {
            const QString path = target + QStringLiteral("/file%1.bin").arg(i);
            // The size is compared first, which spares the hashing of a file that is already known
            // to be wrong.
            if (QFileInfo(path).size() != size || fileMd5(path) != sums.at(i)) {
                out << tool << " wrote a wrong file" << path << "\n";
                ok = false;
            }
        }
        return ok;
    };

    clean();
    // With a folder and no URLs the fetch program builds its queue, waits 200 ms and quits. Its
    // peak is the baseline that is subtracted from the queue's peak at the end.
    const Measurement idle = runMeasured(fetch, { target });
    out << "idle program: " << idle.peakMiB << " MiB peak" << Qt::endl;

    QVector<double> oursWall, curlWall, oursPeak, curlPeak;
    int status = idle.exitCode == 0 ? 0 : 1;
    for (int run = 0; run < runs; ++run) {
        clean();
        const Measurement ours = runMeasured(fetch, QStringList { target } + urls);
        // Contents are checked in the first run only and after the clock has stopped, so hashing
        // adds nothing to the measured time. A non-zero exit code skips the check.
        if (ours.exitCode != 0 || (run == 0 && !verify("queue"))) {
            out << "queue failed (exit " << ours.exitCode << ")\n";
            status = 1;
        }
        clean();
        const Measurement peer = runMeasured("curl", curlArguments);
        if (peer.exitCode != 0 || (run == 0 && !verify("curl"))) {
            out << "curl failed (exit " << peer.exitCode << ")\n";
            status = 1;
        }
        oursWall << ours.wallSeconds;
        curlWall << peer.wallSeconds;
        oursPeak << ours.peakMiB;
        curlPeak << peer.peakMiB;
        out << "run " << run + 1 << ": queue " << ours.wallSeconds << " s, " << ours.peakMiB
            << " MiB peak; curl " << peer.wallSeconds << " s, " << peer.peakMiB << " MiB peak"
            << Qt::endl;
    }
    clean();
    nginx.stop();

    // The worst run counts here, not the median: peaks of 90, 95 and 92 MiB over an idle 60 MiB
    // give 35 MiB.
    const double peakAboveIdle = *std::max_element(oursPeak.begin(), oursPeak.end()) - idle.peakMiB;
    // Medians are divided, not single runs: 2.2 s against 2.0 s prints 1.1. The goals are only
    // printed; the exit status tells whether the runs succeeded, not whether the goals were met.
    out << "\nwall time ours/curl: " << median(oursWall) / median(curlWall) << " (goal <= 1.1; "
        << median(oursWall) << " s against " << median(curlWall) << " s)\n"
        << "peak memory above the idle program: " << peakAboveIdle << " MiB (goal < 64); curl "
        << *std::max_element(curlPeak.begin(), curlPeak.end()) << " MiB\n";
    return status;
}
