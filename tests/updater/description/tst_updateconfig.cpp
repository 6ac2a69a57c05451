/*
 * Checks how UpdateConfig reads an update description and splits it into installer, fix packet,
 * partial packet and settings. load() writes a text to a scratch file and lets the singleton read
 * it into configData; the parse functions then work on that text, each for one platform. Results
 * stay in the singleton between calls and tests, so much of the checking is about what a later
 * parse clears, replaces or keeps. A parser answers true when the values it needs are there as
 * strings, while hasPartialPacket only tells that an entry for the installed version exists.
 */
#include "testenv.h"
#include "updateconfig.h"
#include "utils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The digest of a file holding the single letter "a", as upperCaseMd5NeverMatches confirms. The
// second digest differs, so values stored in each other's fields would be noticed.
const QByteArray md5A = "0cc175b9c0f1b6a831c399e269772661";
const QByteArray md5B = "92eb5ffee6ae2fec3ad71c777531578f";

// A platform object with every block; `partial` is the entry for the installed version.
QByteArray description(
    const QByteArray &partial,
    const QByteArray &installer
    = R"("installerMd5":"0cc175b9c0f1b6a831c399e269772661","installerUrl":"https://h/p/setup.exe","newestVersion":"3.1.0.0")",
    const QByteArray &fix
    = R"("fixUpdatePacket":{"fixUpdatePacketMd5":"92eb5ffee6ae2fec3ad71c777531578f","fixUpdatePacketUrl":"https://h/p/fix.7z","fixUpdateUesedVersion":["3.0.1"]})")
{
    // Each argument is a list of JSON members without outer braces. The installer and fix parts
    // are joined by commas and so must not be empty, while the partial part may be. The four
    // closing braces end the version entry, partialPacket, the platform and the whole object.
    return "{\"win7\":{" + installer + "," + fix + ",\"partialPacket\":{\"3.0.1.0\":{" + partial
        + "}}}}";
}

// Holds all four package values and no trailing comma, so a test can append further members that
// start with one.
const QByteArray fullPartial
    = R"("partialPacketMd5":"0cc175b9c0f1b6a831c399e269772661","partialPacketUrl":"https://h/p/patch.7z",)"
      R"("replacePacketMd5":"92eb5ffee6ae2fec3ad71c777531578f","replacePacketUrl":"https://h/p/replace.7z")";

} // namespace

class TestUpdateConfig : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir scratch;

    // Returns the shared object, or null when the scratch file cannot be written. The file is
    // written anew for each call, because readFile() removes it after reading.
    UpdateConfig *load(const QByteArray &text)
    {
        const QString path = scratch.filePath("update.json");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        file.write(text);
        // Closing flushes the text to disk; readFile() opens the file by its path and could
        // otherwise find it incomplete.
        file.close();
        UpdateConfig *config = UpdateConfig::instance();
        config->readFile(path);
        return config;
    }

private slots:
    void parsers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("installer");
        QTest::addColumn<bool>("fixUpdate");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("hasPartial");

        QTest::newRow("complete") << description(fullPartial) << "win7" << true << true << true
                                  << true;
        QTest::newRow("other platform")
            << description(fullPartial) << "xp" << false << false << false << false;
        QTest::newRow("no partialPacket")
            << QByteArray(R"({"win7":{"installerMd5":"a","installerUrl":"u","newestVersion":"1"}})")
            << "win7" << true << false << false << false;
        QTest::newRow("no entry for the version")
            << QByteArray(R"({"win7":{"partialPacket":{"3.0.1":{"partialPacketMd5":"a"}}}})")
            << "win7" << false << false << false << false;
        // One missing package value makes the parse fail, but the entry was found: partial is
        // false and hasPartial stays true. The next row shows the same with only the two replace
        // values.
        QTest::newRow("three of four package values") << description(
            R"("partialPacketMd5":"a","partialPacketUrl":"u","replacePacketMd5":"b")")
                                                      << "win7" << true << true << false << true;
        QTest::newRow("replace values only")
            << description(R"("replacePacketMd5":"b","replacePacketUrl":"u")") << "win7" << true
            << true << false << true;
        QTest::newRow("no newestVersion")
            << description(fullPartial, R"("installerMd5":"a","installerUrl":"u")") << "win7"
            << false << true << true << true;
        // The list of versions is optional for a fix packet; its digest and address are enough.
        QTest::newRow("fix packet without versions") << description(
            fullPartial, R"("installerMd5":"a","installerUrl":"u","newestVersion":"1")",
            R"("fixUpdatePacket":{"fixUpdatePacketMd5":"b","fixUpdatePacketUrl":"u"})")
                                                     << "win7" << true << true << true << true;
        // A number, an array or a string in place of an object counts as missing. The version
        // entry itself is an object, so hasPartial is still true.
        QTest::newRow("values of other types") << description(
            R"("partialPacketMd5":"a","partialPacketUrl":1,"replacePacketMd5":"b","replacePacketUrl":"u")",
            R"("installerMd5":"a","installerUrl":["u"],"newestVersion":"1")",
            R"("fixUpdatePacket":"packet")") << "win7"
                                               << false << false << false << true;
        QTest::newRow("not JSON") << QByteArray("{\"win7\":") << "win7" << false << false << false
                                  << false;
        QTest::newRow("array") << QByteArray("[{\"win7\":{}}]") << "win7" << false << false << false
                               << false;
        QTest::newRow("empty") << QByteArray() << "win7" << false << false << false << false;
    }
    void parsers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, platform);
        QFETCH(bool, installer);
        QFETCH(bool, fixUpdate);
        QFETCH(bool, partial);
        QFETCH(bool, hasPartial);

        // Results of a complete description first: each parser must clear what decides it.
        UpdateConfig *config = load(description(fullPartial));
        // Leaves hasPartialPacket true, so the rows that expect false fail if the next parse
        // forgets to reset it.
        QVERIFY(config->parsePartialPacket("win7", "3.0.1.0"));

        config = load(text);
        QVERIFY(config);
        QCOMPARE(config->configData, text);
        QCOMPARE(config->parseInstaller(platform), installer);
        QCOMPARE(config->parseFixUpdatePacket(platform), fixUpdate);
        QCOMPARE(config->parsePartialPacket(platform, "3.0.1.0"), partial);
        // Read only after parsePartialPacket(), which is the call that sets it for the current
        // text.
        QCOMPARE(config->hasPartialPacket, hasPartial);
        // Expected to succeed in each row, even for text that is not JSON: having no settings is
        // not an error.
        QVERIFY(config->parseSettings(platform));
        if (!hasPartial)
            QVERIFY(config->patchMap.isEmpty());
    }

    void valuesAsWritten()
    {
        UpdateConfig *config = load(description(fullPartial));
        QVERIFY(config->parseInstaller("win7"));
        QVERIFY(config->parseFixUpdatePacket("win7"));
        QVERIFY(config->parsePartialPacket("win7", "3.0.1.0"));
        QCOMPARE(config->installerMd5, md5A);
        QCOMPARE(config->installerUrl, QString("https://h/p/setup.exe"));
        QCOMPARE(config->newestVersion, QString("3.1.0.0"));
        QCOMPARE(config->fixUpdatePacketMd5, md5B);
        QCOMPARE(config->fixUpdatePacketUrl, QString("https://h/p/fix.7z"));
        QCOMPARE(config->partialPacketUrl, QString("https://h/p/patch.7z"));
        QCOMPARE(config->replacePacketMd5, md5B);

        // Versions compare as exact strings: "3.0.1" is not the installed "3.0.1.0".
        QVERIFY(config->fixUpdateUesedVersion.contains(QJsonValue("3.0.1")));
        QVERIFY(!config->fixUpdateUesedVersion.contains(QJsonValue("3.0.1.0")));
        // Comes last because this failing parse resets hasPartialPacket, which the successful one
        // above had set.
        QVERIFY(!config->parsePartialPacket("win7", "3.0.1"));
        QVERIFY(!config->hasPartialPacket);
    }

    // Digests are compared as bytes. Utils::fileMd5() gives lower case, and the parser keeps the
    // description's spelling, so a digest in capitals is accepted by the parser but equals no
    // file's digest.
    void upperCaseMd5NeverMatches()
    {
        QFile file(scratch.filePath("a.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a");
        file.close();
        UpdateConfig *config = load(
            R"({"win7":{"installerMd5":"0CC175B9C0F1B6A831C399E269772661","installerUrl":"u","newestVersion":"1"}})");
        QVERIFY(config->parseInstaller("win7"));
        QCOMPARE(Utils::fileMd5(file.fileName()), md5A);
        QVERIFY(config->installerMd5 != Utils::fileMd5(file.fileName()));
    }

    // The flag accepts more than true and false. Numbers count unless zero, and a text counts
    // unless it is "0" or "false" in any case, which agrees with QVariant::toBool(). An absent or
    // null member means false.
    void patchEntries_data()
    {
        QTest::addColumn<QByteArray>("exec"); // the "exec" member, "" for none
        QTest::addColumn<bool>("expected");
        QTest::newRow("absent") << QByteArray() << false;
        QTest::newRow("true") << QByteArray(",\"exec\":true") << true;
        QTest::newRow("false") << QByteArray(",\"exec\":false") << false;
        QTest::newRow("number") << QByteArray(",\"exec\":1") << true;
        QTest::newRow("zero") << QByteArray(",\"exec\":0") << false;
        QTest::newRow("text") << QByteArray(",\"exec\":\"yes\"") << true;
        QTest::newRow("text false") << QByteArray(",\"exec\":\"False\"") << false;
        QTest::newRow("text zero") << QByteArray(",\"exec\":\"0\"") << false;
        QTest::newRow("null") << QByteArray(",\"exec\":null") << false;
    }
    void patchEntries()
    {
        QFETCH(QByteArray, exec);
        QFETCH(bool, expected);
        // The exec part brings its own leading comma, so an empty one still leaves a valid object.
        const QByteArray entry
            = R"({"filePatch":"bin/app.patch","oldFileMd5":"0cc175b9c0f1b6a831c399e269772661","newFileMd5":"92eb5ffee6ae2fec3ad71c777531578f")"
            + exec + "}";
        // The modify block goes inside the version entry, next to the package values. Both files
        // share one entry text, so only the keys tell them apart.
        UpdateConfig *config = load(description(fullPartial + R"(,"modify":{"patch":{"z.dll":)"
                                                + entry + R"(,"bin/app":)" + entry
                                                + R"(},"delete":["old.dll"],"add":["new.dll"]})"));
        QVERIFY(config->parsePartialPacket("win7", "3.0.1.0"));
        // The description names "z.dll" first, yet "bin/app" comes out first: the map sorts by
        // key, so the order in the description is lost.
        QCOMPARE(config->patchMap.keys(), QStringList({ "bin/app", "z.dll" }));
        const PatchEntry patch = config->patchMap.value("bin/app");
        QCOMPARE(patch.filePatch, QString("bin/app.patch"));
        QCOMPARE(patch.oldFileMd5, md5A);
        QCOMPARE(patch.newFileMd5, md5B);
        QCOMPARE(patch.exec, expected);
        QCOMPARE(config->deleteFiles, QJsonArray({ "old.dll" }));
        QCOMPARE(config->addFiles, QJsonArray({ "new.dll" }));
    }

    void settingsEdits()
    {
        UpdateConfig *config = UpdateConfig::instance();
        // Earlier tests have called parseSettings() on the same object, and settingsAdd is not
        // emptied by it, so this test has to start from a known state.
        config->settingsAdd.clear();
        config->settingsDelete = QJsonArray();

        load(R"({"win7":{"settings":{"delete":["oldKey"],"add":{"lang":"es","count":3}}}})");
        QVERIFY(config->parseSettings("win7"));
        QCOMPARE(config->settingsDelete, QJsonArray({ "oldKey" }));
        // The number 3 is not a string, so its key is kept with an empty value instead of being
        // dropped.
        QCOMPARE(config->settingsAdd,
                 (QMap<QString, QString> { { "count", "" }, { "lang", "es" } }));

        // Without a readable description, nothing changes.
        load("not json");
        QVERIFY(config->parseSettings("win7"));
        QCOMPARE(config->settingsDelete, QJsonArray({ "oldKey" }));

        // Another description adds to what an earlier one set.
        load(R"({"win7":{"settings":{"add":{"lang":"ko","theme":"1"}}}})");
        QVERIFY(config->parseSettings("win7"));
        // The two members behave differently. Additions are merged: "lang" changes from "es" to
        // "ko", "theme" is new and "count" remains. The delete list is replaced, and since this
        // text has none, "oldKey" is gone.
        QCOMPARE(config->settingsAdd,
                 (QMap<QString, QString> { { "count", "" }, { "lang", "ko" }, { "theme", "1" } }));
        QVERIFY(config->settingsDelete.isEmpty());
    }

    void readFile()
    {
        const QString path = scratch.filePath("update.json");
        UpdateConfig *config = load("{ not json");
        // The file is removed once read, whether or not its text is valid JSON. The text is kept
        // as it was, and only the parsers reject it.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(config->configData, QByteArray("{ not json"));
        QVERIFY(!config->parseInstaller("win7"));

        // A missing file keeps the text read last.
        config->readFile(path);
        QCOMPARE(config->configData, QByteArray("{ not json"));
    }
};

VUN_TEST_GUILESS_MAIN(TestUpdateConfig)
#include "tst_updateconfig.moc"
