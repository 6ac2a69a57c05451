// bench_shrink_run ours|full|plain <image> <output>: one image on its way to an upload.
//   ours:  HomeworkUtils::encodeHomeworkImage (a photo scaled while it is decoded and encoded
//          on a second thread, the rule, one encoding) and saveHomeworkImage of those bytes,
//          with the file's suffix, as the page upload loop and the editor do;
//   full:  the road before the decoder reduced JPEGs: corekit's loader (the whole image),
//          HomeworkUtils::adjustHomworkImage, QPixmap::save at the default quality;
//   plain: QImage load, scaled to fit 1920 x 1920 (smooth), save.
// Prints the rounds of the encoding loop (its log lines) and the result's size.

#include "corekit/vunutils.h"
#include "homeworkutils.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTextStream>

namespace {
int g_rounds = 0;
}

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
        if (message.startsWith("--------------homework image compress size"))
            ++g_rounds;
    });
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const QString mode = arguments.at(1), input = arguments.at(2), output = arguments.at(3);
    const QString suffix = HomeworkUtils::getFileSuffix(input);
    QSize size;
    if (mode == "ours") {
        if (!HomeworkUtils::saveHomeworkImage(HomeworkUtils::encodeHomeworkImage(input, suffix),
                                              output))
            return 1;
        size = QImageReader(output).size(); // from the header: the road is measured, not a check
    } else if (mode == "full") {
        const QPixmap image
            = HomeworkUtils::adjustHomworkImage(VunUtils::loadFromPath(input), suffix);
        if (image.isNull() || !image.save(output, suffix.toLatin1().constData()))
            return 1;
        size = image.size();
    } else {
        QImage image(input);
        if (image.width() > 1920 || image.height() > 1920)
            image = image.scaled(1920, 1920, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (image.isNull() || !image.save(output))
            return 1;
        size = image.size();
    }
    QTextStream(stdout) << "rounds " << g_rounds << " size " << size.width() << "x" << size.height()
                        << Qt::endl;
    return 0;
}
