/*
 * Checks how the command line is read in two stages that share one ExtractArguments object. take()
 * gets either the six or seven elements of the first stage or just two, the program and a JSON
 * text, and answers 0 or a negative code. toJson() links the stages: it writes what the first one
 * took as the text the second one reads. Since the object is a singleton, the tests that use it
 * get it through fresh(), which empties its text fields. The last three tests call Utils functions
 * that derive a platform, a language and a translation path, and do not touch that object.
 */
#include "extractarguments.h"
#include "testenv.h"
#include "utils.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtTest>

class TestExtractArguments : public QObject
{
    Q_OBJECT

private:
    // Returns the same object on each call, so a second call also wipes what an earlier pointer
    // shows; copy what is still needed first. A text field missing from this list would carry its
    // value from one data row into the next.
    ExtractArguments *fresh()
    {
        ExtractArguments *run = ExtractArguments::instance();
        for (QString *field :
             { &run->option, &run->mainAppVersion, &run->updateJsonUrl, &run->installPath,
               &run->userName, &run->mainAppName, &run->autoLoginUrl, &run->logFilePath,
               &run->platform, &run->lang, &run->workDir, &run->dataDir })
            field->clear();
        return run;
    }

    // Gives the elements in the order take() expects: program, installed version, description URL,
    // installation folder, client name, user name. A seventh element, the login URL, is optional
    // and is appended by the caller.
    static QStringList firstStage(const QString &url, const QString &installPath = "/opt/p",
                                  const QString &mainAppName = "pelrow")
    {
        return { "VunUpdater", "3.0.1.0", url, installPath, mainAppName, "alice" };
    }

private slots:
    // QtTest calls a slot ending in _data to fill the table for the test of the same name. Here
    // the value is cut at its stars and the second piece counts: "a*b*c" falls into "a", "b" and
    // "c" and gives "b", while "a*" has an empty second piece.
    void starRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prefix") << "a*b"
                                << "b";
        QTest::newRow("leading star") << "*b"
                                      << "b";
        QTest::newRow("trailing star") << "a*"
                                       << "";
        QTest::newRow("two stars") << "a*b*c"
                                   << "b";
        QTest::newRow("no star") << "/opt/pelrow"
                                 << "/opt/pelrow";
        QTest::newRow("empty") << ""
                               << "";
    }
    void starRule()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(Utils::normalizeArgument(value), expected);

        // The rule applies to the installation folder and the client name of the first stage.
        ExtractArguments *run = fresh();
        // One value serves as folder and client name, so each row checks both fields. The rows
        // that end in an empty text still expect code 0.
        QCOMPARE(run->take(firstStage("https://h/u.json", value, value)), 0);
        QCOMPARE(run->installPath, expected);
        QCOMPARE(run->mainAppName, expected);
    }

    // Installer and disk image addresses get ".json" at their very end, even behind a query:
    // "setup.exe?v=2" becomes "setup.exe?v=2.json". The suffix is matched by case, so "setup.EXE"
    // stays as it is.
    void descriptionUrl_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("installer") << "https://h/d/setup.exe"
                                   << "https://h/d/setup.exe.json";
        QTest::newRow("upper case suffix") << "https://h/d/setup.EXE"
                                           << "https://h/d/setup.EXE";
        QTest::newRow("query stays in front") << "https://h/d/setup.exe?v=2"
                                              << "https://h/d/setup.exe?v=2.json";
        QTest::newRow("disk image") << "https://h/d/setup.dmg"
                                    << "https://h/d/setup.dmg.json";
        QTest::newRow("description") << "https://h/d/update.json"
                                     << "https://h/d/update.json";
        QTest::newRow("encoded path") << "https://h/d/set%20up.exe"
                                      << "https://h/d/set%20up.exe.json";
    }
    void descriptionUrl()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        ExtractArguments *run = fresh();
        QCOMPARE(run->take(firstStage(argument)), 0);
        QCOMPARE(run->updateJsonUrl, expected);
    }

    void firstStageToSecond_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("autoLoginUrl");
        const QStringList six = firstStage("https://h/u.json");
        QTest::newRow("six elements") << six << "";
        QTest::newRow("seven elements")
            << (six + QStringList { "pelrow://login?t=1" }) << "pelrow://login?t=1";
        // An empty seventh element must give the same result as leaving it out.
        QTest::newRow("empty seventh") << (six + QStringList { "" }) << "";
    }
    void firstStageToSecond()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, autoLoginUrl);
        ExtractArguments *run = fresh();
        QCOMPARE(run->take(arguments), 0);
        // The first stage sets no option, and toJson() stays empty until one is set.
        QVERIFY(run->option.isEmpty());
        QVERIFY(run->toJson().isEmpty());

        run->option = "-call";
        const QString json = run->toJson();
        // None of the values used here holds a space or line break, so one found in the text could
        // only come from the JSON layout.
        QVERIFY(!json.contains(' ') && !json.contains('\n'));
        const QJsonObject object = QJsonDocument::fromJson(json.toUtf8()).object();
        // Seven members are the option and the six values taken. The login URL is written as an
        // empty string when there was none, not left out.
        QCOMPARE(object.size(), 7);
        QVERIFY(object.value("autoLoginUrl").isString());
        QCOMPARE(object.value("autoLoginUrl").toString(), autoLoginUrl);

        // The copy reads back exactly what the first stage took.
        ExtractArguments *copy = fresh();
        QCOMPARE(copy->take({ "VunUpdater", json }), 0);
        QCOMPARE(copy->option, QString("-call"));
        QCOMPARE(copy->mainAppVersion, QString("3.0.1.0"));
        QCOMPARE(copy->updateJsonUrl, QString("https://h/u.json"));
        QCOMPARE(copy->installPath, QString("/opt/p"));
        QCOMPARE(copy->mainAppName, QString("pelrow"));
        QCOMPARE(copy->userName, QString("alice"));
        QCOMPARE(copy->autoLoginUrl, autoLoginUrl);
    }

    // The codes follow the order of the checks: -1 for a wrong number of elements, -2 for a second
    // element that is not a JSON object, -3 for an option that is absent, unknown or no string.
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("three elements") << QStringList { "VunUpdater", "a", "b" } << -1;
        QTest::newRow("program only") << QStringList { "VunUpdater" } << -1;
        QTest::newRow("json array") << QStringList { "VunUpdater", "[\"-call\"]" } << -2;
        QTest::newRow("not json") << QStringList { "VunUpdater", "-call" } << -2;
        QTest::newRow("no option") << QStringList { "VunUpdater", "{\"mainAppName\":\"x\"}" } << -3;
        // Options are compared by case, so "-CALL" is as unknown as a missing one.
        QTest::newRow("option in capitals")
            << QStringList { "VunUpdater", "{\"option\":\"-CALL\"}" } << -3;
        QTest::newRow("option not a string")
            << QStringList { "VunUpdater", "{\"option\":1}" } << -3;
        QTest::newRow("call") << QStringList { "VunUpdater", "{\"option\":\"-call\"}" } << 0;
        QTest::newRow("fix") << QStringList { "VunUpdater", "{\"option\":\"-fix\"}" } << 0;
    }
    void exitCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        QCOMPARE(fresh()->take(arguments), code);
    }

    // parse() applies neither the star rule nor the ".json" rule, which belong to the first stage.
    // A member that is absent keeps its field, while one of another type, like the number 7,
    // empties it.
    void parseKeepsValuesAsTheyStand()
    {
        ExtractArguments *run = fresh();
        run->autoLoginUrl = "kept";
        run->userName = "replaced";
        QVERIFY(run->parse(R"({"option":"-fix","installPath":"a*b","updateJsonUrl":"h/s.exe",)"
                           R"("userName":7})"));
        QCOMPARE(run->installPath, QString("a*b"));
        QCOMPARE(run->updateJsonUrl, QString("h/s.exe"));
        QCOMPARE(run->userName, QString());
        QCOMPARE(run->autoLoginUrl, QString("kept"));

        // A text that is no JSON object is refused before any field changes, so the option of the
        // previous call survives.
        QVERIFY(!run->parse("[]"));
        QCOMPARE(run->option, QString("-fix"));
    }

    void platformKey_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("platform");
        QTest::newRow("xp") << "https://h/winxp/update.json"
                            << "xp";
        // The search for "winxp" is case-sensitive; an address without it falls back to win7.
        QTest::newRow("other case") << "https://h/WinXP/update.json"
                                    << "win7";
        QTest::newRow("win7") << "https://h/win7/update.json"
                              << "win7";
    }
    void platformKey()
    {
        QFETCH(QString, url);
        QFETCH(QString, platform);
        QCOMPARE(Utils::platformFromUrl(url), platform);
    }

    void systemLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("lang");
        QTest::newRow("Chinese (China)") << QLocale(QLocale::Chinese, QLocale::China) << "zh";
        QTest::newRow("Chinese (Taiwan)") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "zh-tw";
        // Chinese is split by country, and a country without its own entry gets English rather
        // than "zh". The Mexico row shows that Spanish does not depend on Spain.
        QTest::newRow("Chinese (Singapore)")
            << QLocale(QLocale::Chinese, QLocale::Singapore) << "en";
        QTest::newRow("Spanish (Mexico)") << QLocale(QLocale::Spanish, QLocale::Mexico) << "es";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "ja";
        QTest::newRow("Korean") << QLocale(QLocale::Korean, QLocale::SouthKorea) << "ko";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "en";
    }
    void systemLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, lang);
        QCOMPARE(Utils::systemLanguage(locale), lang);
    }

    void translationPath_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("path");
        QTest::newRow("zh") << "zh"
                            << ":/trans/zh.qm";
        QTest::newRow("zh-tw") << "zh-tw"
                               << ":/trans/zh-tw.qm";
        QTest::newRow("ko") << "ko"
                            << ":/trans/ko.qm";
        // Codes are matched by case, and an empty path is the answer for a language without a
        // translation file, English included.
        QTest::newRow("other case") << "ZH"
                                    << "";
        QTest::newRow("en") << "en"
                            << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void translationPath()
    {
        QFETCH(QString, lang);
        QFETCH(QString, path);
        QCOMPARE(Utils::translationPath(lang), path);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it, or the meta-object code would not be linked.
VUN_TEST_GUILESS_MAIN(TestExtractArguments)
#include "tst_extractarguments.moc"
