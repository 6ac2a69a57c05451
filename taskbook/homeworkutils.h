#pragma once
// The homework views' shared rules: how far an image is reduced before it is uploaded, where
// homework images live on disk, and how a file's suffix is taken. Static helpers only; any
// thread.

#include "taskbookexport.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

class TASKBOOK_EXPORT HomeworkUtils
{
public:
    HomeworkUtils() = default;

    // The image reduced for upload: a side above 1920 pixels is brought to 1920 (the shorter
    // side of a long strip, else the longer side; a strip with one side above the limit
    // stays), then the width is cut to 90 % until the encoding in `format` holds at most
    // 4 MiB. A null image, or a format the encoder does not know, ends the loop at once.
    static QPixmap adjustHomworkImage(QPixmap image, QString format);

    // The image file at `path` loaded and reduced as adjustHomworkImage reduces it, with the
    // same size and look. A JPEG is decoded already reduced: the decoder skips the detail
    // below the largest reduction it offers that stays at or above the target, and the
    // smooth scaling does the rest, so a photograph is never held at its full size. Null
    // when the file is no readable image.
    static QPixmap loadHomeworkImage(const QString &path, const QString &format);

    // The file to upload for the image file at `path`: the encoding in `format` of the image
    // loadHomeworkImage gives, the very bytes that passed the 4 MiB check, at the encoder's
    // default quality; a JPEG has optimised Huffman tables (a smaller file, the same pixels).
    // A JPEG photograph that the rule only reduces and that is written as JPEG is scaled row
    // by row while it is decoded, on two threads, and never held whole; the pixels are the
    // same. Empty when the file is no readable image or the format has no encoder.
    static QByteArray encodeHomeworkImage(const QString &path, const QString &format);

    // Writes `encoded` as the file `path`. False, and no file left, when `encoded` is empty
    // or the write fails.
    static bool saveHomeworkImage(const QByteArray &encoded, const QString &path);

    // AppData + "/homework" and AppData + "/homework/temp", in native separators, created
    // when missing.
    static QString getHomeworkFilesDir();
    static QString getHomeworkTempFilesDir();

    // The text after the last dot of the file name; empty without one.
    static QString getFileSuffix(const QString &path);

    // The local file for a server or page name of a homework image: the homework folder +
    // "/" + name, made absolute, when that file stays inside the homework folder (links of
    // existing folders and of the file itself followed); empty for a name that is empty,
    // absolute, holds a ".." part or resolves outside. Names may hold sub-folders. Nothing
    // is created.
    static QString homeworkFilePath(const QString &name);
};
