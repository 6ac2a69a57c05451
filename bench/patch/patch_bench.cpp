// The patcher against Debian's bspatch on one pair of 100+ MiB builds, and the unpacker against
// `7zz x` on one archive: median time and peak memory of each, the tools taking turns, printed
// with the ratios ours / peer. Our unpacker is the Lib7z facade, which runs the same 7zz
// program: that comparison measures the facade's overhead over 7zz, not a second unpacker.
// The pair, its patch (bsdiff takes minutes on this size) and the archive are kept in the
// data folder and reused by later runs.
//
//   bench_patch [--size-mib 112] [--runs 5] [--data <folder>]

#include "measuredrun.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextStream>
#include <unistd.h>

namespace {

// Two contests go through the same compare(): first the patchers, then the unpackers. main makes
// or reuses the input files, takes the MD5 of new.bin as the right answer for both contests, and
// computes the closing ratios from the measurements that compare() leaves in the Tool lists. The
// inputs have to be complete before the first timed run, since the tools get them as arguments.
QTextStream out(stdout);

// An unreadable file gives an empty array, which cannot equal the 32 hex digits of a real digest,
// so a missing output fails the comparison.
QByteArray md5(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex()
                                                                 : QByteArray();
}

// Build-like content: records drawn from a dictionary of snippets with small changes, so that
// it compresses and diffs the way program files do.
QByteArray oldBuild(qint64 size)
{
    // The fixed seed gives the same bytes for the same size, so a deleted data folder can be
    // rebuilt with equal content.
    QRandomGenerator generator(11);
    QVector<QByteArray> snippets(4096);
    for (QByteArray &snippet : snippets) {
        // bounded(112) gives 0 to 111, so a snippet has 16 to 127 bytes and is never empty when a
        // byte of it is drawn below.
        snippet.resize(16 + int(generator.bounded(112)));
        for (char &c : snippet)
            c = char(generator.bounded(256));
    }
    QByteArray data;
    // The last record may overshoot size by up to 126 bytes; the spare 256 hold it until the
    // resize below cuts it off. The length passes through int, which the default 112 MiB
    // (117440512) fits.
    data.reserve(int(size) + 256);
    while (data.size() < size) {
        QByteArray record = snippets.at(int(generator.bounded(snippets.size())));
        record[int(generator.bounded(record.size()))] = char(generator.bounded(256));
        data += record;
    }
    data.resize(int(size));
    return data;
}

// The next build: every MiB a changed stretch, an insertion and a removal.
QByteArray newBuild(const QByteArray &old)
{
    QRandomGenerator generator(12);
    QByteArray data;
    // A full block grows by 2048 - 1024 = 1024 bytes, about 0.1 %, so the spare 1 % covers it.
    data.reserve(old.size() + old.size() / 100);
    const int step = 1 << 20;
    for (int offset = 0; offset < old.size(); offset += step) {
        QByteArray block = old.mid(offset, step);
        // Touches indices 0, 37, 74 up to 4070: 111 scattered bytes of a full block, with their
        // neighbours unchanged.
        for (int i = 0; i < 4096 && i < block.size(); i += 37)
            block[i] = char(block[i] + 1);
        QByteArray inserted(2048, Qt::Uninitialized);
        for (char &c : inserted)
            c = char(generator.bounded(256));
        block.insert(block.size() / 2, inserted);
        // The size is read after the insertion, so a full block loses 1024 bytes from offset
        // 262656 on. That lies ahead of the inserted stretch, which thereby moves from 524288 to
        // 523264.
        block.remove(block.size() / 4, 1024);
        data += block;
    }
    return data;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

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
    // compare() appends to both together and for successful runs only, so equal indices belong to
    // the same run.
    QVector<double> seconds, peak;
};

// Runs the tools in turns; `prepare` clears the output before each run, `check` tells whether
// a run produced the right result.
bool compare(QList<Tool> &tools, int runs, const std::function<void()> &prepare,
             const std::function<bool()> &check)
{
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        for (Tool &tool : tools) {
            // Clearing first keeps a leftover output from passing the check. The sync then writes
            // out dirty pages, so that a tool does not pay for the writes of the one before it.
            prepare();
            ::sync();
            const Measurement m = runMeasured(tool.program, tool.arguments);
            // The content is checked in the first round alone, after the measurement; later rounds
            // rely on the exit code. A wrong first result with a good exit code therefore reads
            // "failed (exit 0)".
            if (m.exitCode != 0 || (run == 0 && !check())) {
                out << tool.name << " failed (exit " << m.exitCode << ")\n";
                ok = false;
                continue;
            }
            tool.seconds.append(m.wallSeconds);
            tool.peak.append(m.peakMiB);
            out << "run " << run + 1 << " " << tool.name << ": " << m.wallSeconds << " s, "
                << m.peakMiB << " MiB peak" << Qt::endl;
        }
    }
    // The field width stays set on the stream, so it goes back to 0 before the line break, which
    // would otherwise be padded to 24 characters.
    out << qSetFieldWidth(24) << Qt::left << "tool"
        << "median s"
        << "peak MiB" << qSetFieldWidth(0) << "\n";
    for (const Tool &tool : tools) {
        out << qSetFieldWidth(24) << tool.name << median(tool.seconds)
            << *std::max_element(tool.peak.begin(), tool.peak.end()) << qSetFieldWidth(0) << "\n";
    }
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    qint64 sizeMiB = 112;
    int runs = 5;
    QString data = QDir::tempPath() + "/vun-bench-patch";
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--size-mib")
            sizeMiB = arguments.at(i + 1).toLongLong();
        else if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--data")
            data = arguments.at(i + 1);
    }
    for (const char *program : { "bsdiff", "bspatch", "7zz" }) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            out << program << " is not installed\n";
            return 1;
        }
    }
    data += QStringLiteral("-%1").arg(sizeMiB);
    QDir().mkpath(data);
    const QString oldFile = data + "/old.bin", newFile = data + "/new.bin";
    const QString patchFile = data + "/new.patch", archive = data + "/package.7z";
    if (!QFile::exists(patchFile)) {
        out << "making a pair of " << sizeMiB << " MiB and its patch (once)" << Qt::endl;
        const QByteArray old = oldBuild(sizeMiB << 20);
        if (!writeFile(oldFile, old) || !writeFile(newFile, newBuild(old)))
            return 1;
        const Measurement diff = runMeasured("bsdiff", { oldFile, newFile, patchFile + ".part" });
        if (diff.exitCode != 0 || !QFile::rename(patchFile + ".part", patchFile))
            return 1;
        out << "bsdiff: " << diff.wallSeconds << " s" << Qt::endl;
    }
    if (!QFile::exists(archive)) {
        const Measurement pack = runMeasured(
            "7zz", { "a", "-m0=LZMA2", archive + ".part.7z", oldFile, newFile, patchFile });
        if (pack.exitCode != 0 || !QFile::rename(archive + ".part.7z", archive))
            return 1;
    }
    const QByteArray newMd5 = md5(newFile);
    out << "patch " << QFileInfo(patchFile).size() / 1048576.0 << " MiB, archive "
        << QFileInfo(archive).size() / 1048576.0 << " MiB\n\n";

    const QString patched = data + "/patched.bin";
    const QString bin = application.applicationDirPath();
    QList<Tool> patchers = {
        Tool("bspatch (ours)", bin + "/bench_bspatch_run", { oldFile, patched, patchFile }),
        Tool("bspatch (Debian)", "bspatch", { oldFile, patched, patchFile }),
    };
    bool ok = compare(
        patchers, runs, [&]() { QFile::remove(patched); },
        [&]() { return md5(patched) == newMd5; });
    QFile::remove(patched);

    const QString unpacked = data + "/unpacked";
    QList<Tool> unpackers = {
        Tool("Q7z facade over 7zz", bin + "/bench_unpack_run", { archive, unpacked }),
        Tool("7zz x", "7zz", { "x", "-y", "-o" + unpacked, archive }),
    };
    out << "\n";
    ok = compare(
             unpackers, runs, [&]() { QDir(unpacked).removeRecursively(); },
             [&]() { return md5(unpacked + "/new.bin") == newMd5; })
        && ok;
    QDir(unpacked).removeRecursively();

    out << "\nbspatch throughput ours/Debian: "
        << median(patchers[1].seconds) / median(patchers[0].seconds) << " (goal >= 1.0)\n"
        << "bspatch peak memory ours/Debian: "
        << *std::max_element(patchers[0].peak.begin(), patchers[0].peak.end())
            / *std::max_element(patchers[1].peak.begin(), patchers[1].peak.end())
        << " (goal <= 1.0)\n"
        << "unpack time ours/7zz (the facade's overhead over the same 7zz): "
        << median(unpackers[0].seconds) / median(unpackers[1].seconds) << " (goal <= 1.1)\n";
    return ok ? 0 : 1;
}
