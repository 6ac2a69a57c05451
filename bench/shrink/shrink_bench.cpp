// The image road before a homework upload over 20 photo-like 4000 x 3000 JPEGs: our road
// (load, adjustHomworkImage, save), a plain QImage load/scaled/save, and ImageMagick's
// `convert -resize '1920x1920>'`, each one process per file, the tools taking turns round by
// round. Prints the median time of a round over all files, the peak memory of any one file,
// and the ratios ours / peer. Beside it, without a goal: the encoding rounds and times of
// our road on 4 photo-like 2400 x 1800 PNGs. The images are made once with ImageMagick and
// kept in the data folder.
//
//   bench_shrink [--runs 3] [--data <folder>]

#include "measuredrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>

namespace {

QTextStream out(stdout);

struct Tool
{
    QString name;
    QString program;
    // The arguments for one file; "%in" and "%out" are replaced.
    QStringList arguments;
    QVector<double> seconds;
    double peakMiB = 0;
};

QStringList fill(const QStringList &pattern, const QString &in, const QString &outFile)
{
    QStringList result;
    for (QString argument : pattern)
        result << argument.replace("%in", in).replace("%out", outFile);
    return result;
}

// Photo-like content: a plasma field (smooth areas and edges) with fine noise, as a camera
// gives, so that the encoders work as they do on photographs.
bool makeImage(const QString &convert, const QString &path, const QSize &size, int seed)
{
    const QString part = QFileInfo(path).path() + "/part-" + QFileInfo(path).fileName();
    const Measurement m = runMeasured(
        convert,
        { "-seed", QString::number(seed), "-size",
          QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), "plasma:fractal",
          "-attenuate", "0.4", "+noise", "Gaussian", "-quality", "92", part });
    return m.exitCode == 0 && QFile::rename(part, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    int runs = 3;
    QString data = QDir::tempPath() + "/vun-bench-shrink";
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments.at(i) == "--runs")
            runs = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == "--data")
            data = arguments.at(i + 1);
    }
    // ImageMagick's own program, not a wrapper of the same name earlier on the path.
    QString convert = QStandardPaths::findExecutable("convert-im6.q16");
    if (convert.isEmpty())
        convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        out << "ImageMagick's convert is not installed\n";
        return 1;
    }
    QDir().mkpath(data);
    QStringList photos, pngs;
    for (int i = 0; i < 20; ++i) {
        const QString path = QStringLiteral("%1/photo%2.jpg").arg(data).arg(i, 2, 10, QChar('0'));
        if (!QFile::exists(path) && !makeImage(convert, path, QSize(4000, 3000), 100 + i))
            return 1;
        photos << path;
    }
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("%1/shot%2.png").arg(data).arg(i);
        if (!QFile::exists(path) && !makeImage(convert, path, QSize(2400, 1800), 200 + i))
            return 1;
        pngs << path;
    }

    const QString runner = application.applicationDirPath() + "/bench_shrink_run";
    const QString output = data + "/out";
    QDir().mkpath(output);
    QList<Tool> tools = {
        { "ours (adjustHomworkImage)", runner, { "ours", "%in", "%out" }, {}, 0 },
        { "plain QImage loop", runner, { "plain", "%in", "%out" }, {}, 0 },
        { "convert -resize", convert, { "%in", "-resize", "1920x1920>", "%out" }, {}, 0 },
    };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int run = 0; run < runs; ++run) {
        for (Tool &tool : tools) {
            double seconds = 0;
            for (const QString &photo : photos) {
                const QString result = output + "/" + QFileInfo(photo).fileName();
                QFile::remove(result);
                const Measurement m
                    = runMeasured(tool.program, fill(tool.arguments, photo, result));
                if (m.exitCode != 0 || !QFileInfo(result).size()) {
                    out << tool.name << " failed on " << photo << " (exit " << m.exitCode << ")\n";
                    return 1;
                }
                seconds += m.wallSeconds;
                tool.peakMiB = std::max(tool.peakMiB, m.peakMiB);
            }
            tool.seconds << seconds;
            out << "run " << run + 1 << " " << tool.name << ": " << seconds << " s" << Qt::endl;
        }
    }
    out << "\n"
        << qSetFieldWidth(28) << Qt::left << "tool"
        << "median s (20 files)"
        << "peak MiB (one file)" << qSetFieldWidth(0) << "\n";
    for (const Tool &tool : tools)
        out << qSetFieldWidth(28) << tool.name << median(tool.seconds) << tool.peakMiB
            << qSetFieldWidth(0) << "\n";
    const double ours = median(tools[0].seconds);
    out << "\ntime ours/plain loop: " << ours / median(tools[1].seconds) << " (goal <= 1.6)\n"
        << "time ours/convert: " << ours / median(tools[2].seconds) << " (goal <= 1.0)\n"
        << "peak memory ours/plain loop: " << tools[0].peakMiB / tools[1].peakMiB << "\n"
        << "peak memory ours/convert: " << tools[0].peakMiB / tools[2].peakMiB << "\n";

    out << "\n2400 x 1800 PNGs (our road, no goal):\n";
    for (const QString &png : pngs) {
        const QString result = output + "/" + QFileInfo(png).fileName();
        QProcess process;
        process.start(runner, { "ours", png, result });
        process.waitForFinished(-1);
        const Measurement m = runMeasured(runner, { "ours", png, result });
        out << QFileInfo(png).fileName() << " (" << QFileInfo(png).size() / 1048576.0
            << " MiB): " << QString::fromUtf8(process.readAllStandardOutput()).trimmed() << ", "
            << m.wallSeconds << " s, " << m.peakMiB << " MiB peak, result "
            << QFileInfo(result).size() / 1048576.0 << " MiB\n";
    }
    QDir(output).removeRecursively();
    return 0;
}
