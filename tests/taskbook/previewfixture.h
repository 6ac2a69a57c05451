#pragma once
// What the preview and editor tests share: a test HTTP server as the service, image files
// made here, records, a scripted answerer for the message boxes and a scripted file
// chooser.

#include "enginecore/coreenginecontrol.h"
#include "filechooser.h"
#include "homeworkimagepreview.h"
#include "homeworkservice.h"
#include "homeworkutils.h"
#include "httptestserver.h"
#include "journal.h"
#include "testenv.h"
#include "widgetkit/vunmessagebox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QtTest>

namespace Fixture {

inline QByteArray imageBytes(const QSize &size, const QColor &color, const char *format = "png")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline QString homework()
{
    return QDir::fromNativeSeparators(HomeworkUtils::getHomeworkFilesDir());
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below `folder`, relative to it.
inline QStringList filesBelow(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

inline QJsonObject record(const QString &path, const QString &src, const QString &srcSource)
{
    return QJsonObject { { "path", path },
                         { "src", src },
                         { "src_source", srcSource },
                         { "qal", "q-" + src },
                         { "viewsrc",
                           QJsonObject { { "Lpic", "l" }, { "Mpic", "m" }, { "Spic", "s" } } } };
}

inline QByteArray uploadAnswer(int errorNo, const QString &src, const QString &path = "p2")
{
    const QJsonObject image { { "Path", path }, { "Src", src },  { "Qal", "q" },
                              { "Lpic", "L" },  { "Mpic", "M" }, { "Spic", "S" } };
    return QJsonDocument(QJsonObject { { "errorNo", errorNo }, { "image", image } })
        .toJson(QJsonDocument::Compact);
}

// The body of the part "file" of a multipart request.
inline QByteArray filePart(const QByteArray &body)
{
    const int name = body.indexOf("name=\"file\"");
    if (name < 0)
        return QByteArray();
    const int start = body.indexOf("\r\n\r\n", name) + 4;
    const int end = body.indexOf("\r\n--", start);
    return body.mid(start, end - start);
}

// The boxes shown, as "title|text"; each is answered with `answer` (Ok where it has no
// such button).
struct Boxes
{
    QStringList shown;
    int answer = VunMessageBox::Yes;

    void install()
    {
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            shown << box->title() + "|" + box->text();
            if (box->button(VunMessageBox::StandardButton(answer)))
                return answer;
            return int(VunMessageBox::Ok);
        });
    }
};

// The service as the window sees it: the test server's address as the server's base.
using Service = HomeworkService;

inline void resetHomework()
{
    QDir(homework()).removeRecursively();
    HomeworkUtils::getHomeworkFilesDir();
    Journal::clear();
}

} // namespace Fixture
