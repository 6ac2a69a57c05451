// The image road before a homework upload over 20 photo-like 4000 x 3000 JPEGs, each tool one
// process per file, the tools taking turns round by round:
//   ours             the upload loop's road: a photo decoded at a halving scale, scaled as its
//                    rows arrive and encoded beside that on a second thread, the bytes of the
//                    size check saved;
//   previous road    the whole image decoded, adjustHomworkImage, save (what ours replaced);
//   plain QImage     QImage load, scaled, save;
//   convert (expert) ImageMagick as one would set it up for this job: the decoder told the
//                    size the result needs (-define jpeg:size), the same quality (75) and
//                    chroma sampling (4:2:0) as our encoder's defaults;
//   convert (naive)  `convert -resize '1920x1920>'` alone: it keeps the source's quality 92
//                    and decodes the whole image. An extra row, no ratio.
// Prints the median time of a round over all files, the peak memory of any one file and the
// bytes written per round, then the ratios. Beside it, without a goal: the encoding rounds and
// times of our road on 4 photo-like 2400 x 1800 PNGs. The images are made once with
// ImageMagick and kept in the data folder.
//
//   bench_shrink [--runs 3] [--data <folder>]

#include "measuredrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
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
    qint64 bytes = 0; // written in one round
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
    // The size the result needs, as the decoder hint: what `-resize '1920x1920>'` gives.
    const QSize photoSize = QImageReader(photos.constFirst()).size();
    const QSize fitted = photoSize.scaled(1920, 1920, Qt::KeepAspectRatio);
    const QString hint = QStringLiteral("jpeg:size=%1x%2").arg(fitted.width()).arg(fitted.height());
    QList<Tool> tools = {
        { "ours (upload road)", runner, { "ours", "%in", "%out" }, {}, 0, 0 },
        { "convert (expert)",
          convert,
          { "-define", hint, "%in", "-resize", "1920x1920>", "-quality", "75", "-sampling-factor",
            "2x2,1x1,1x1", "%out" },
          {},
          0,
          0 },
        { "previous road (full decode)", runner, { "full", "%in", "%out" }, {}, 0, 0 },
        { "plain QImage loop", runner, { "plain", "%in", "%out" }, {}, 0, 0 },
        { "convert (naive, extra)", convert, { "%in", "-resize", "1920x1920>", "%out" }, {}, 0, 0 },
    };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int run = 0; run < runs; ++run) {
        for (Tool &tool : tools) {
            double seconds = 0;
            qint64 bytes = 0;
            for (const QString &photo : photos) {
                const QString result = output + "/" + QFileInfo(photo).fileName();
                QFile::remove(result);
                const Measurement m
                    = runMeasured(tool.program, fill(tool.arguments, photo, result));
                const QSize size = QImageReader(result).size();
                if (m.exitCode != 0 || size != fitted) {
                    out << tool.name << " failed on " << photo << " (exit " << m.exitCode
                        << ", result " << size.width() << "x" << size.height() << ")\n";
                    return 1;
                }
                seconds += m.wallSeconds;
                bytes += QFileInfo(result).size();
                tool.peakMiB = std::max(tool.peakMiB, m.peakMiB);
            }
            tool.seconds << seconds;
            tool.bytes = bytes;
            out << "run " << run + 1 << " " << tool.name << ": " << seconds << " s" << Qt::endl;
        }
    }
    out << "\n"
        << qSetFieldWidth(30) << Qt::left << "tool"
        << "median s (20 files)"
        << "peak MiB (one file)"
        << "bytes (20 files)" << qSetFieldWidth(0) << "\n";
    for (const Tool &tool : tools)
        out << qSetFieldWidth(30) << tool.name << median(tool.seconds) << tool.peakMiB << tool.bytes
            << qSetFieldWidth(0) << "\n";
    const Tool &ours = tools[0], &expert = tools[1], &previous = tools[2], &plain = tools[3];
    out << "\ntime ours/convert (expert): " << median(ours.seconds) / median(expert.seconds)
        << "\nbytes ours/convert (expert): " << double(ours.bytes) / expert.bytes
        << " (goal <= 1.1)"
        << "\npeak memory ours/convert (expert): " << ours.peakMiB / expert.peakMiB
        << "\npeak memory ours/previous road: " << ours.peakMiB / previous.peakMiB
        << " (goal <= 0.5)"
        << "\ntime ours/previous road: " << median(ours.seconds) / median(previous.seconds)
        << "\ntime ours/plain loop: " << median(ours.seconds) / median(plain.seconds)
        << " (goal <= 1.6)\n";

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
