// The award animation download against the HTTP test server: which animations are fetched
// for which list, when the update time is written, and which entries are refused.
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore.h"
#include "httptestserver.h"
#include "pages/downloadawardfile.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSettings>
#include <QtEndian>
#include <QtTest>

using VunEngine::CoreEngineControl;

namespace {

// The run helper waits for a request to this path, and animationRequests() filters it out, so it
// must match the path the downloader asks for.
const QString kListPath = "/sysshare/custom/clientAwards.json";
const qint64 kOldTime = 1000;
const qint64 kNewTime = 2000;

// An undefined use leaves the key out, but a default QJsonValue() is null, not undefined, and is
// still written as "use": null. With no src given, "star" points to "/anim/star.gif".
QJsonObject entry(const QString &type, const QJsonValue &use = true,
                  const QString &language = "en_US", const QString &src = QString())
{
    QJsonObject attrs { { "language", language }, { "type", type } };
    if (!use.isUndefined())
        attrs.insert("use", use);
    return QJsonObject { { "src", src.isEmpty() ? "/anim/" + type + ".gif" : src },
                         { "attrs", attrs } };
}

QByteArray awardList(qint64 time, const QJsonArray &images)
{
    return QJsonDocument(QJsonObject { { "updateTime", time }, { "images", images } }).toJson();
}

QString folder()
{
    return VunUtils::getServer2path();
}

// Asks the downloader's own path function, so the tests look exactly where the code under test
// places an animation. The default "en" matches the interface language set in initTestCase().
QString animation(const QString &type, const QString &bcp47 = "en")
{
    return DownloadAwardFile::animationFile(folder(), type, bcp47);
}

// The marker text keeps an absent file distinguishable from an empty one in comparisons.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed QVERIFY returns from this helper only; the test is recorded as failed, but its caller
// carries on. The folder must already exist, which init() ensures.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

HttpTestServer::Resource notFound()
{
    HttpTestServer::Resource resource;
    resource.status = 404;
    return resource;
}

// The cache file holds the time as eight bytes, highest first. For example, 1000 is 0x03E8, giving
// six zero bytes followed by 03 and E8.
QByteArray timeBytes(qint64 time)
{
    QByteArray bytes(8, '\0');
    qToBigEndian(time, bytes.data());
    return bytes;
}

// Every file below the private home, with its content; the network cache aside.
QMap<QString, QByteArray> allFiles()
{
    // Walks the whole private home and not just the animation folder, so a file written to an
    // unexpected place shows up when two snapshots are compared.
    QMap<QString, QByteArray> files;
    QDirIterator it(TestEnv::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith("settings.ini") && !path.contains("/network/"))
            files.insert(path, readFile(path));
    }
    return files;
}

} // namespace

// One server serves all the tests, and init() clears its request log but not its resources. Each
// test therefore sets the list it needs.
class TestDownloadAwardFile : public QObject
{
    Q_OBJECT

    HttpTestServer server;

    // Starts a download and lets it run to its end: the object deleted itself, or the list
    // and every started transfer have been answered.
    bool run()
    {
        // Owns the download, so an object that has not deleted itself by the end of the run is
        // freed when this parent goes out of scope.
        QObject parent;
        // Turns null when the object is deleted, which is how the run notices that the download
        // finished.
        QPointer<DownloadAwardFile> download = new DownloadAwardFile(&parent);
        // The first wait, of up to 5 seconds, ends when the object is gone or the list request is
        // logged. Then up to 50 waits of 10 ms leave about half a second for the transfers.
        download->start();
        (void)QTest::qWaitFor(
            [&] { return !download || server.requests("GET", kListPath).size() == 1; }, 5000);
        // Answers of the started transfers arrive within this bound on 127.0.0.1.
        for (int i = 0; i < 50 && download; ++i)
            QTest::qWait(10);
        // Evaluated before the parent is destroyed, so true means that the download deleted itself
        // and not that the parent did it.
        return !download;
    }

    // Sorted because the order in which requests arrive is not part of the contract; expected
    // lists must be alphabetical too. Any path other than the list counts, so a stray request
    // fails the comparison.
    QStringList animationRequests() const
    {
        QStringList paths;
        const QList<HttpTestServer::Request> requests = server.requests();
        for (const HttpTestServer::Request &request : requests)
            if (request.path != kListPath.toUtf8())
                paths << QString::fromUtf8(request.path);
        paths.sort();
        return paths;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.start());
        QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat).setValue("lang", "en");
        // Dropping the settings object after the write makes the next instance() read "en" from
        // the file, which the following check confirms.
        VunSettings::release();
        QCOMPARE(VunSettings::instance()->getUiLocaleLang().bcp47Name(), QString("en"));
        // The address is known only once the server has started, so this must stay below start().
        CoreEngineControl::setServerUrl(server.url("").toString());
        QVERIFY(QDir().mkpath(folder()));
        for (const QString &type : QStringList { "star", "praise", "other" })
            server.setContent("/anim/" + type + ".gif", "GIF89a-new-" + type.toUtf8());
    }

    void init()
    {
        QDir(folder()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
        // The run helper waits for exactly one list request, so requests left over from an earlier
        // row would upset that count.
        server.clearRequests();
    }

    void selection_data()
    {
        QTest::addColumn<qint64>("cachedTime");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("fetched");
        QTest::addColumn<qint64>("writtenTime");
        QTest::addColumn<bool>("finished");

        const QJsonArray both { entry("star"), entry("praise") };
        // Only "star" passes. The others fail one condition each: use is false, use is null, or
        // the language is zh_CN while the interface is English.
        const QJsonArray filtered { entry("star"), entry("praise", false),
                                    entry("other", QJsonValue()), entry("praise", true, "zh_CN") };
        const QStringList all { "/anim/praise.gif", "/anim/star.gif" };
        // clang-format off
        //                                 cachedTime  present                              list                            fetched                           writtenTime finished
        QTest::newRow("same, all present") << kOldTime << QStringList { "star", "praise" } << awardList(kOldTime, both)     << QStringList()                   << kOldTime << false;
        // With an unchanged time, only animations missing on disk are fetched, here "praise".
        QTest::newRow("same, one missing") << kOldTime << QStringList { "star" }           << awardList(kOldTime, both)     << QStringList { "/anim/praise.gif" } << kOldTime << true;
        // A changed time fetches everything again, including files already present.
        QTest::newRow("new time")          << kOldTime << QStringList { "star", "praise" } << awardList(kNewTime, both)     << all                             << kNewTime << true;
        // The value -1 tells selection() to write no cache file.
        QTest::newRow("no cache file")     << qint64(-1) << QStringList()                  << awardList(kNewTime, both)     << all                             << kNewTime << true;
        QTest::newRow("filters")           << kOldTime << QStringList()                    << awardList(kNewTime, filtered) << QStringList { "/anim/star.gif" } << kNewTime << true;
        // Valid JSON but an array at the top, so it ends like the cut-off text in the next row:
        // nothing is fetched and the old time stays.
        QTest::newRow("list not object")   << kOldTime << QStringList()                    << QByteArray("[1, 2]")          << QStringList()                   << kOldTime << false;
        QTest::newRow("list malformed")    << kOldTime << QStringList()                    << QByteArray("{\"updateTime\":")<< QStringList()                   << kOldTime << false;
        // clang-format on
    }

    void selection()
    {
        QFETCH(qint64, cachedTime);
        QFETCH(QStringList, present);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, fetched);
        QFETCH(qint64, writtenTime);
        QFETCH(bool, finished);

        const QString cache = folder() + "/ClientAwards";
        if (cachedTime >= 0)
            writeFile(cache, timeBytes(cachedTime));
        // The old content differs from what the server sends, so the later comparison can tell a
        // replaced file from one left alone.
        for (const QString &type : present)
            writeFile(animation(type), "old-" + type.toUtf8());
        // The Chinese animation of another language is never touched.
        writeFile(animation("praise", "zh"), "old-zh");
        server.setContent(kListPath, list);

        // The run has to come first, since the checks below read the request log and the files it
        // leaves behind.
        QCOMPARE(run(), finished);
        QCOMPARE(animationRequests(), fetched);
        for (const QString &path : fetched) {
            // The type is recovered from the address: "/anim/praise.gif" gives "praise".
            const QString type = QFileInfo(path).completeBaseName();
            QCOMPARE(readFile(animation(type)), "GIF89a-new-" + type.toUtf8());
        }
        QCOMPARE(readFile(animation("praise", "zh")), QByteArray("old-zh"));
        // A time file must exist if one was there before or the download finished. In the "no
        // cache file" row it appears with 2000.
        if (cachedTime >= 0 || finished)
            QCOMPARE(readFile(cache), timeBytes(writtenTime));
        else
            QVERIFY(!QFile::exists(cache));
    }

    void failedAnimationKeepsTimeAndOldFile()
    {
        const QString cache = folder() + "/ClientAwards";
        writeFile(cache, timeBytes(kOldTime));
        writeFile(animation("star"), "old-star");
        writeFile(animation("broken"), "old-broken");
        server.setResource("/anim/broken.gif", notFound());
        // One animation can be fetched and one answers 404, so the download ends only partly
        // successful.
        server.setContent(kListPath,
                          awardList(kNewTime, QJsonArray { entry("star"), entry("broken") }));

        QVERIFY(!run());
        QCOMPARE(animationRequests(), (QStringList { "/anim/broken.gif", "/anim/star.gif" }));
        QCOMPARE(readFile(animation("broken")), QByteArray("old-broken"));
        // The time stays at 1000, so the list's 2000 still counts as new on the next start and the
        // failed animation can be tried again.
        QCOMPARE(readFile(cache), timeBytes(kOldTime));
    }

    void listNotFoundDoesNothing()
    {
        server.setResource(kListPath, notFound());
        const QMap<QString, QByteArray> before = allFiles();
        QVERIFY(!run());
        QCOMPARE(animationRequests(), QStringList());
        QCOMPARE(allFiles(), before);
        // Replaces the 404, so that it does not stay on the shared server after this test.
        server.setContent(kListPath, QByteArray());
    }

    // The first four rows vary the type and keep a good address; the last three keep "star" and
    // vary the address. Each refusal thus has a single cause.
    void hostileEntriesWriteNothing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("src");
        // clang-format off
        //                                type                 src
        QTest::newRow("parent folder") << "../../escaped"    << "/anim/star.gif";
        QTest::newRow("slash")         << "a/b"              << "/anim/star.gif";
        QTest::newRow("empty")         << ""                 << "/anim/star.gif";
        QTest::newRow("too long")      << QString(65, 'a')   << "/anim/star.gif";
        QTest::newRow("host suffix")   << "star"             << ".evil.example/anim/star.gif";
        QTest::newRow("user info")     << "star"             << "@evil.example/anim/star.gif";
        // Appended straight to a base ending in port 4000, this would read as port 40001. The two
        // rows above would change the host in a similar way.
        QTest::newRow("other port")    << "star"             << "1/anim/star.gif";
        // clang-format on
    }

    void hostileEntriesWriteNothing()
    {
        QFETCH(QString, type);
        QFETCH(QString, src);
        writeFile(folder() + "/ClientAwards", timeBytes(kOldTime));
        // The entry is in use, in the right language and under a newer time, so only its type or
        // address can be the reason it is not fetched.
        server.setContent(kListPath,
                          awardList(kNewTime, QJsonArray { entry(type, true, "en_US", src) }));
        // Taken after the old time is written, so the final comparison also proves that the time
        // was not updated.
        const QMap<QString, QByteArray> before = allFiles();
        QVERIFY(!run());
        QCOMPARE(animationRequests(), QStringList());
        QCOMPARE(allFiles(), before);
    }
};

VUN_TEST_MAIN(TestDownloadAwardFile)
#include "tst_downloadawardfile.moc"
