/*
 * Checks what the updater sets up before a run: the folders and platform derived from its
 * arguments, the language and log folder taken from the client's settings, the log file's name,
 * and the exact text written to the log. Tests that need arguments get them from run(), which
 * fills the object returned by ExtractArguments::instance(), and then change single fields. The
 * log tests install the message handler on a file, print through qDebug or logStartBlock, and read
 * the file back with messages(). The handler is global to the process, so it stays in effect after
 * the test that installed it.
 */
#include "extractarguments.h"
#include "runenvironment.h"
#include "testenv.h"
#include "utils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestRunLog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir scratch;

    // Clears the fields that single tests set, so that no value carries over. dataDir, workDir and
    // platform are not touched: a test that needs them calls deriveFolders or prepare, or sets
    // them itself.
    static ExtractArguments *run(const QString &mainAppName)
    {
        ExtractArguments *arguments = ExtractArguments::instance();
        arguments->option = "-call";
        arguments->mainAppName = mainAppName;
        arguments->mainAppVersion = "3.0.1.0";
        arguments->userName = "alice";
        // The only one of these values that contains "win7", the platform that
        // dataFolderIsTheClients expects after deriveFolders.
        arguments->updateJsonUrl = "https://h/win7/update.json";
        arguments->installPath = "/opt/pelrow";
        arguments->autoLoginUrl.clear();
        arguments->lang.clear();
        arguments->logFilePath.clear();
        return arguments;
    }

    // The message texts of the log's lines, after checking each line's frame.
    static QStringList messages(const QString &path)
    {
        // A file that cannot be opened gives an empty list, which fails the comparison in the
        // caller.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray data = file.readAll();
        static const QRegularExpression frame("^##VunUpdater## \\(\\d{4}-\\d\\d-\\d\\d "
                                              "\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\) (.*)$");
        QStringList texts;
        // Lines are cut at "\r\n" only. Text after the last one means an unfinished line; it is
        // reported as an entry of its own, so the caller's comparison fails and shows it.
        for (int start = 0; start < data.size();) {
            const int end = data.indexOf("\r\n", start);
            if (end < 0)
                return texts << "<no line end>";
            const QByteArray line = data.mid(start, end - start);
            const QRegularExpressionMatch match = frame.match(QString::fromUtf8(line));
            // The check for a lone line feed is needed because "$" also matches just before a
            // final one, so the pattern alone would accept such a line.
            texts << (match.hasMatch() && !line.contains('\n') ? match.captured(1)
                                                               : "<bad line: " + line + ">");
            start = end + 2;
        }
        return texts;
    }

private slots:
    void dataFolderIsTheClients()
    {
        ExtractArguments *arguments = run("pelrow");
        // Called while the application still has its own name, so deriveFolders has to arrive at
        // the client's folder by itself.
        RunEnvironment::deriveFolders(arguments);

        // The client keeps its settings in its own application-data folder.
        const QString own = QCoreApplication::applicationName();
        // Qt builds AppDataLocation from the application name. Borrowing the client's name gives
        // the path the client would use; the real name is put back at once because later lookups
        // depend on it.
        QCoreApplication::setApplicationName("pelrow");
        const QString client = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCoreApplication::setApplicationName(own);

        QCOMPARE(arguments->dataDir, client);
        QCOMPARE(arguments->workDir, client + "/VunUpdater/");
        QVERIFY(QFileInfo(arguments->workDir).isDir());
        QCOMPARE(arguments->platform, QString("win7"));
    }

    void clientSettings_data()
    {
        QTest::addColumn<QString>("mainAppName");
        QTest::addColumn<QString>("settings"); // "" for no file
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("onDesktop");
        // Without a settings file the language stays empty. A file that merely lacks "lang" gives
        // a default instead, as the next two rows show.
        QTest::newRow("no file") << "pelrow"
                                 << ""
                                 << "" << false;
        QTest::newRow("no lang, pelrow") << "pelrow"
                                         << "[General]\nx=1\n"
                                         << "zh" << false;
        // For a name other than "pelrow" the expected language is the "ko" that the test passes to
        // readClientSettings; "pelrow" gets "zh" regardless of it.
        QTest::newRow("no lang, other edition") << "Lisvane"
                                                << "[General]\nx=1\n"
                                                << "ko" << false;
        QTest::newRow("lang set") << "pelrow"
                                  << "[General]\nlang=es\n"
                                  << "es" << false;
        // CatUpdateLog sends the log to the desktop; in the other rows the returned folder is
        // workDir.
        QTest::newRow("log on desktop") << "pelrow"
                                        << "[General]\nlang=ja\nCatUpdateLog=true\n"
                                        << "ja" << true;
    }
    void clientSettings()
    {
        QFETCH(QString, mainAppName);
        QFETCH(QString, settings);
        QFETCH(QString, lang);
        QFETCH(bool, onDesktop);

        ExtractArguments *arguments = run(mainAppName);
        RunEnvironment::deriveFolders(arguments);
        const QString path = arguments->dataDir + "/settings.ini";
        // The file lies in the client's real data folder, so it is removed before the row to start
        // clean and again at the end to keep it from other tests.
        QFile::remove(path);
        if (!settings.isEmpty()) {
            // The folder exists by now, because deriveFolders has created workDir inside it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(settings.toUtf8());
        }
        const QString folder = RunEnvironment::readClientSettings(arguments, "ko");
        QCOMPARE(arguments->lang, lang);
        QCOMPARE(folder,
                 onDesktop ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                           : arguments->workDir);
        QFile::remove(path);
    }

    void logFileName_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("name");
        // The name joins application, version, user, option, platform and local time. Milliseconds
        // are included, so two runs within one second still get separate files, as the next row
        // shows.
        QTest::newRow("plain")
            << "alice" << QTime(9, 5, 7, 42)
            << "updater_pelrow_3.0.1.0_alice_-call_win7_2024.03.01-09.05.07.042.log";
        QTest::newRow("same day, a millisecond later")
            << "alice" << QTime(9, 5, 7, 43)
            << "updater_pelrow_3.0.1.0_alice_-call_win7_2024.03.01-09.05.07.043.log";
        // Each slash or backslash becomes an underscore while dots stay, so "../../x/y\z" turns
        // into ".._.._x_y_z" and can no longer name a folder.
        QTest::newRow("separators and parent folders")
            << "../../x/y\\z" << QTime(9, 5, 7, 42)
            << "updater_pelrow_3.0.1.0_.._.._x_y_z_-call_win7_2024.03.01-09.05.07.042.log";
        QTest::newRow("not Latin-1") << QString::fromUtf8("张三") << QTime(9, 5, 7, 42)
                                     << QString::fromUtf8("updater_pelrow_3.0.1.0_张三_-call_win7_"
                                                          "2024.03.01-09.05.07.042.log");
    }
    void logFileName()
    {
        QFETCH(QString, userName);
        QFETCH(QTime, time);
        QFETCH(QString, name);
        ExtractArguments *arguments = run("pelrow");
        arguments->userName = userName;
        // Set by hand, as deriveFolders is not called here.
        arguments->platform = "win7";
        QCOMPARE(RunEnvironment::logFileName(*arguments, QDateTime(QDate(2024, 3, 1), time)), name);
    }

    void logStaysInItsFolder()
    {
        ExtractArguments *arguments = run("pelrow");
        // Left as it is, this name would lead the log path several folders up.
        arguments->userName = "../../../escaped";
        RunEnvironment::prepare(arguments, true, "en");
        // Something has to be logged before the file's existence is checked.
        qDebug() << "line";
        // workDir ends in a slash and absolutePath() does not; cleanPath removes it so that the
        // two strings can be equal.
        QCOMPARE(QFileInfo(arguments->logFilePath).absolutePath(),
                 QDir::cleanPath(arguments->workDir));
        QVERIFY(QFileInfo::exists(arguments->logFilePath));
    }

    void lineBytes()
    {
        const QString path = scratch.filePath("lines.log");
        Utils::installMessageHandler(path);
        // QDebug puts a space between items, hence the two spaces after the colon in the log, and
        // writes a QString in quotes.
        qDebug() << "userName: " << QString("alice");
        // The warning, the info and the critical message are missing from the expected list: only
        // debug messages reach the log.
        qWarning() << "a warning";
        qInfo() << "an info";
        qCritical() << "a critical message";
        // QDebug escapes quotes and backslashes inside a QString, and the log keeps that form.
        qDebug() << "quoted" << QString("say \"hi\" \\ bye");

        // The handler is still installed, so each line must be readable in the file as soon as it
        // has been logged.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // readLine keeps the line end, so the pattern can check the "\r\n" byte for byte.
        const QByteArray first = file.readLine();
        const QRegularExpression exact(
            "^##VunUpdater## \\(\\d{4}-\\d\\d-\\d\\d "
            "\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\) userName:  \"alice\"\r\n$");
        QVERIFY(exact.match(QString::fromLatin1(first)).hasMatch());
        QCOMPARE(messages(path),
                 QStringList({ "userName:  \"alice\"", "quoted \"say \\\"hi\\\" \\\\ bye\"" }));
    }

    void startBlock_data()
    {
        QTest::addColumn<QString>("autoLoginUrl");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("without auto login") << "" << QStringList();
        QTest::newRow("with auto login")
            << "pelrow://t" << QStringList { "autoLoginUrl \"pelrow://t\"" };
    }
    void startBlock()
    {
        QFETCH(QString, autoLoginUrl);
        QFETCH(QStringList, tail);
        ExtractArguments *arguments = run("pelrow");
        arguments->autoLoginUrl = autoLoginUrl;
        // Differs from the "win7" in the URL, so the block has to print the field and not derive
        // the platform again.
        arguments->platform = "xp";
        arguments->lang = "zh";
        // The size of the tail is 0 or 1, which gives each row a log file of its own.
        const QString path = scratch.filePath(QString("start%1.log").arg(tail.size()));
        Utils::installMessageHandler(path);
        RunEnvironment::logStartBlock(*arguments);

        const QString stars(76, '*');
        // Order and spacing are compared exactly. Some labels are followed by two spaces and
        // others by one, and the auto login line appears only when the URL is not empty, just
        // before the closing stars.
        const QStringList expected = QStringList { "VunUpdater Version:  \"3.0.0.11_w\"",
                                                   stars,
                                                   "userName:  \"alice\"",
                                                   "mainAppVersion:  \"3.0.1.0\"",
                                                   "platform: \"xp\"",
                                                   "lang: \"zh\"",
                                                   "installPath \"/opt/pelrow\"",
                                                   "mainAppName \"pelrow\"",
                                                   "updateJsonUrl \"https://h/win7/update.json\"" }
            + tail + QStringList { stars };
        QCOMPARE(messages(path), expected);
    }
};

VUN_TEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
