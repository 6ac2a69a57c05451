// The ranged downloader against curl and aria2c (two connections) on the same package served
// by nginx on 127.0.0.1: median throughput, CPU seconds per GiB and peak memory of each, the
// tools taking turns, printed with the ratios ours / peer. Beside them the page-cache write
// limit of the same folder: dd copying the cached package there, with no network at all, the
// fastest of three copies each round; no downloader can write faster. Every run's file is
// checked whole (size and MD5).
//
//   bench_download [--size-mib 1024] [--runs 5] [--work <folder>]

#include "benchserver.h"
#include "measuredrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <unistd.h>

namespace {

QTextStream out(stdout);

struct Tool
{
    Tool(const QString &name, const QString &program, const QStringList &arguments)
        : name(name)
        , program(program)
        , arguments(arguments)
    {
    }
    QString name;
    QString program;
    QStringList arguments;
    int attempts = 1; // per round; the fastest counts
    QVector<double> throughput, cpuPerGiB, peak;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments();
    qint64 sizeMiB = 1024;
    int runs = 5;
    QString workParent = QDir::tempPath();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--size-mib")
            sizeMiB = arguments.at(i + 1).toLongLong();
        else if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--work")
            workParent = arguments.at(i + 1);
    }
    for (const char *program : { "nginx", "curl", "aria2c" }) {
        if (!programInstalled(program)) {
            out << program << " is not installed\n";
            return 1;
        }
    }

    QTemporaryDir work(workParent + "/vun-bench-download-XXXXXX");
    const QString www = work.filePath("www");
    QDir().mkpath(www);
    // nginx's workers may run as another user: the files must be readable for them.
    QFile::setPermissions(work.path(),
                          QFile::permissions(work.path()) | QFile::ReadOther | QFile::ExeOther);
    const qint64 size = sizeMiB * 1024 * 1024;
    out << "writing a package of " << sizeMiB << " MiB" << Qt::endl;
    if (!writeRandomFile(www + "/package.bin", size, 2024))
        return 1;
    const QByteArray expectedMd5 = fileMd5(www + "/package.bin");

    BenchNginx nginx;
    if (!nginx.start(work.path(), www)) {
        out << "nginx did not start\n";
        return 1;
    }
    const quint16 port = nginx.port();
    const QString url = QStringLiteral("http://127.0.0.1:%1/package.bin").arg(port);
    const QString target = work.filePath("fetched.bin");

    QList<Tool> tools = {
        Tool("dd (page-cache limit)", "dd",
             { "if=" + www + "/package.bin", "of=" + target, "bs=1M" }),
        Tool("DownloadControl", application.applicationDirPath() + "/bench_fetch", { url, target }),
        Tool("curl", "curl", { "-s", "-o", target, url }),
        Tool("aria2c -x2 -s2", "aria2c",
             { "-x2", "-s2", "-q", "--allow-overwrite=true", "--auto-file-renaming=false", "-d",
               work.path(), "-o", "fetched.bin", url }),
    };

    tools.first().attempts = 3;
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        for (Tool &tool : tools) {
            // The limit is the best the folder gives: a page-cache copy varies with the
            // memory the kernel has to reclaim first.
            Measurement m;
            for (int attempt = 0; attempt < tool.attempts; ++attempt) {
                QFile::remove(target);
                ::sync();
                const Measurement one = runMeasured(tool.program, tool.arguments);
                if (attempt == 0 || one.exitCode != 0 || one.wallSeconds < m.wallSeconds)
                    m = one;
                if (one.exitCode != 0)
                    break;
            }
            if (m.exitCode != 0 || QFileInfo(target).size() != size) {
                out << tool.name << " failed (exit " << m.exitCode << ")\n";
                status = 1;
                continue;
            }
            if (fileMd5(target) != expectedMd5) {
                out << tool.name << " wrote a wrong file\n";
                status = 1;
                continue; // a wrong file is no throughput
            }
            const double gib = size / double(1 << 30);
            tool.throughput.append(sizeMiB / m.wallSeconds);
            tool.cpuPerGiB.append(m.cpuSeconds / gib);
            tool.peak.append(m.peakMiB);
            out << "run " << run + 1 << " " << tool.name << ": " << sizeMiB / m.wallSeconds
                << " MiB/s, " << m.cpuSeconds << " s CPU, " << m.peakMiB << " MiB peak" << Qt::endl;
        }
    }
    QFile::remove(target);
    nginx.stop();

    out << "\n"
        << qSetFieldWidth(24) << Qt::left << "tool"
        << "MiB/s"
        << "CPU s/GiB"
        << "peak MiB" << qSetFieldWidth(0) << "\n";
    for (const Tool &tool : tools) {
        out << qSetFieldWidth(24) << tool.name << median(tool.throughput) << median(tool.cpuPerGiB)
            << *std::max_element(tool.peak.begin(), tool.peak.end()) << qSetFieldWidth(0) << "\n";
    }
    const Tool &limit = tools.at(0), &ours = tools.at(1), &curl = tools.at(2), &aria = tools.at(3);
    out << "\nthroughput ours/page-cache limit: "
        << median(ours.throughput) / median(limit.throughput) << " (goal >= 0.8)"
        << "\nthroughput curl/page-cache limit: "
        << median(curl.throughput) / median(limit.throughput)
        << "\nthroughput aria2c/page-cache limit: "
        << median(aria.throughput) / median(limit.throughput)
        << "\nthroughput ours/aria2c: " << median(ours.throughput) / median(aria.throughput)
        << " (goal >= 0.95)\n"
        << "CPU ours/curl: " << median(ours.cpuPerGiB) / median(curl.cpuPerGiB)
        << " (goal <= 1.2)\n"
        << "peak memory ours: " << *std::max_element(ours.peak.begin(), ours.peak.end())
        << " MiB (goal <= 32); ours/curl "
        << *std::max_element(ours.peak.begin(), ours.peak.end())
            / *std::max_element(curl.peak.begin(), curl.peak.end())
        << ", ours/aria2c "
        << *std::max_element(ours.peak.begin(), ours.peak.end())
            / *std::max_element(aria.peak.begin(), aria.peak.end())
        << "\n";
    return status;
}
