/*
 * Checks by table how LauncherCommandLine finds a URL and a restart wish among the arguments, and
 * which version texts isUsableVersionSetting accepts. A slot ending in _data fills the rows, and
 * Qt Test then runs the slot of the same name once for each, which fetches its columns by name.
 * The rows share no state, so new ones can go anywhere in a table.
 */
#include "launchercommandline.h"
#include "launcherversion.h"
#include "testenv.h"

#include <QtTest>

class TestLauncherRules : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("restart");

        const QString url = "pelrow://join?sn=12345";
        // clang-format off
        //                                     arguments                                                url                           restart
        QTest::newRow("none")               << QStringList {}                                        << ""                         << false;
        QTest::newRow("url")                << QStringList { url }                                   << url                        << false;
        // The word counts only as the second argument and only in this exact spelling; the next
        // three rows differ from it by case or a trailing blank and ask for no restart.
        QTest::newRow("url, Restart")       << QStringList { url, "Restart" }                        << url                        << true;
        QTest::newRow("url, restart")       << QStringList { url, "restart" }                        << url                        << false;
        QTest::newRow("url, RESTART")       << QStringList { url, "RESTART" }                        << url                        << false;
        QTest::newRow("url, Restart blank") << QStringList { url, "Restart " }                       << url                        << false;
        QTest::newRow("url, Restart, more") << QStringList { url, "Restart", "x" }                   << url                        << true;
        // The two results are judged apart: a first argument without the prefix gives no URL, yet
        // the restart wish behind it still counts.
        QTest::newRow("no prefix, Restart") << QStringList { "join?sn=1", "Restart" }                << ""                         << true;
        QTest::newRow("empty, Restart")     << QStringList { "", "Restart" }                         << ""                         << true;
        QTest::newRow("upper-case prefix")  << QStringList { "PELROW://join" }                       << ""                         << false;
        QTest::newRow("other scheme")       << QStringList { "https://pelrow://x" }                  << ""                         << false;
        QTest::newRow("short prefix")       << QStringList { "pelrow:/join" }                        << ""                         << false;
        // Here the word stands in the place of the URL, where it is neither a URL nor a restart
        // wish.
        QTest::newRow("Restart first")      << QStringList { "Restart" }                             << ""                         << false;
        QTest::newRow("bare prefix")        << QStringList { "pelrow://" }                           << "pelrow://"                << false;
        // Quotes, blanks and shell characters behind the prefix must come through unchanged.
        QTest::newRow("hostile text")       << QStringList { "pelrow://x\"; rm -rf ~ #", "Restart" } << "pelrow://x\"; rm -rf ~ #" << true;
        // clang-format on
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, url);
        QFETCH(bool, restart);

        // The constructor expects the list as a program receives it, with the program's own path
        // at index 0, so the rows start at index 1.
        arguments.prepend("/opt/pelrow/pelrow");
        const LauncherCommandLine commandLine(arguments, "pelrow://");
        QCOMPARE(commandLine.url, url);
        QCOMPARE(commandLine.restart, restart);
    }

    void noPrefixMeansNoUrl()
    {
        // Each text starts with an empty prefix, so a bare prefix test would take "anything" for a
        // URL. The restart wish does not depend on the prefix.
        const LauncherCommandLine commandLine({ "pelrow", "anything", "Restart" }, QString());
        QVERIFY(commandLine.url.isEmpty());
        QVERIFY(commandLine.restart);
    }

    void versionSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("usable");

        QTest::newRow("four numbers") << "2.4.1.17" << true;
        QTest::newRow("three numbers") << "2.4.1" << false;
        QTest::newRow("blank and word") << "2.4.1.7 beta" << false;
        // Text directly behind the fourth number is accepted, and so is a fifth part; a blank in
        // the same place, as in the row above, makes the setting unusable.
        QTest::newRow("suffix") << "2.4.1.7-beta" << true;
        QTest::newRow("five parts") << "2.4.1.7.9" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "a.b.c.d" << false;
        QTest::newRow("leading blank") << " 2.4.1.7" << false;
        QTest::newRow("empty fourth part") << "2.4.1." << false;
    }

    void versionSetting()
    {
        QFETCH(QString, setting);
        QFETCH(bool, usable);

        QCOMPARE(isUsableVersionSetting(setting), usable);
    }
};

VUN_TEST_GUILESS_MAIN(TestLauncherRules)
#include "tst_launcherrules.moc"
