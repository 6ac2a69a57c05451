// The settings window's actions: the cache size and its clearing, the default save folder,
// the hand-up sounds, the log report, the registration fix and auto start.
#include "buttonnamed.h"
#include "corekit/vunnetworkaccessmanager.h"
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "folderchooser.h"
#include "httptestserver.h"
#include "journal.h"
#include "mediadevices.h"
#include "pages/settingswidget.h"
#include "platform.h"
#include "resourcepack.h"
#include "testenv.h"
#include "widgetkit/simplemessagepopup.h"
#include "widgetkit/vunmessagebox.h"
#include "widgetkit/waitingspinnerwidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Windows runs each value under this key as a command when the user signs in. autoStart() looks
// for the value named after the application.
const QString kRunKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Creates the missing parent folders and replaces an existing file. The file is closed on return,
// so its size and content are on disk for the code under test. A failed open is recorded but ends
// just this helper, not the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The folder that removeCacheContents() refuses to empty when it is given as such; see
// clearRefusesOtherFolders().
QString cacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

} // namespace

// Receives what QDesktopServices opens for "file" URLs.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    // In the order of the requests, emptied by init(). openFolder() expects exactly one URL, or
    // none for a missing folder.
    QList<QUrl> opened;

public slots:
    // Has to be a slot taking a QUrl, since QDesktopServices calls it by the name given to
    // setUrlHandler().
    void open(const QUrl &url) { opened << url; }
};

// The message box texts, the opened URLs and the journal start empty for each row. init() does not
// reset the saved settings, so tests that depend on an earlier value read it first.
class TestSettingsActions : public QObject
{
    Q_OBJECT

    // The service's style sheets, as the launcher holds them.
    VunResource resources;
    // Texts of the message boxes shown since init(), filled by the answerer that initTestCase()
    // installs.
    QStringList boxTexts;
    UrlSink sink;

    // Beside the running test program, where the settings window expects the mender. The fake
    // program placed here leaves its record next to it, in a file ending in ".calls".
    QString menderPath() const
    {
        return QDir(QCoreApplication::applicationDirPath()).filePath(Platform::exeName("mender"));
    }

private slots:
    void initTestCase()
    {
        // Answers each message box with OK, so none waits for a click, and keeps its text for the
        // tests to compare.
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            boxTexts << box->text();
            return int(VunMessageBox::Ok);
        });
        // File URLs now go to the sink and no file manager opens during the tests.
        QDesktopServices::setUrlHandler("file", &sink, "open");
        AudioPlayer::setPlaybackDuration(-1);
    }

    void cleanupTestCase()
    {
        // The sink is a member of this object, so the handler is withdrawn before it is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        // A check that fails in repairRegistration() returns before that test's own removal, so
        // the files are removed here as well.
        QFile::remove(menderPath());
        QFile::remove(menderPath() + ".calls");
    }

    void init()
    {
        boxTexts.clear();
        sink.opened.clear();
        Journal::clear();
    }

    void formatCacheSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        //                                 bytes                  text
        QTest::newRow("zero") << qint64(0) << "0B";
        QTest::newRow("1023") << qint64(1023) << "1023B";
        QTest::newRow("1024") << qint64(1024) << "1KB";
        // 1048575 / 1024 is just under 1024. The size is cut, not rounded, so the text stays at
        // 1023KB and does not reach 1024KB.
        QTest::newRow("1048575") << qint64(1048575) << "1023KB";
        QTest::newRow("1048576") << qint64(1048576) << "1MB";
        QTest::newRow("1073741823") << qint64(1073741823) << "1023MB";
        QTest::newRow("1073741824") << qint64(1073741824) << "1GB";
        // A negative size fits none of the smaller units and is given in the largest one, as zero.
        QTest::newRow("negative") << qint64(-5) << "0GB";
    }

    void formatCacheSize()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(SettingsWidget::formatCacheSize(size), text);
    }

    void clearCache()
    {
        const QString cache = VunNetworkAccessManager::getCacheDirectory();
        // 3000 + 100 = 3100 bytes, which is cut to 3KB. Without b.bin it would be 3000 bytes and
        // 2KB, so the label below shows that both the subfolder and the top level are counted.
        writeFile(cache + "/data7/a.bin", QByteArray(3000, 'a'));
        writeFile(cache + "/b.bin", QByteArray(100, 'b'));
        // Beside the cache folder, and outside reached through a link: both stay.
        const QString beside = QFileInfo(cache).absolutePath() + "/beside.txt";
        writeFile(beside, "keep");
        QTemporaryDir outside;
        writeFile(outside.filePath("target.txt"), "keep");
        // Clearing has to remove the link itself and leave the folder it points to alone, which
        // target.txt proves at the end.
        QVERIFY(QFile::link(outside.path(), cache + "/link"));

        SettingsWidget w;
        w.show();
        // The size arrives some time after the window is shown, so the label is waited for.
        QTRY_COMPARE(w.m_cacheLabel->text(), QString("Cache 3KB"));

        buttonNamed(&w, "Clear Cache")->click();
        // Checked straight after the click: the spinner has to turn before the cleaning is done.
        QVERIFY(w.m_spinner->isSpinning());
        QCOMPARE(w.m_spinner->text(), QString("Cleaning"));
        QTRY_COMPARE(w.m_cacheLabel->text(), QString("Cache 0B"));
        QVERIFY(!w.m_spinner->isSpinning());
        // The timer must not outlast the cleaning, or it could still fire after the spinner has
        // stopped.
        QVERIFY(!w.m_loadingTimer->isActive());
        // The contents go but the folder itself stays.
        QVERIFY(QFileInfo(cache).isDir());
        // The System and Hidden filters also list broken links and dot files, which a plain
        // listing would pass over.
        QCOMPARE(QDir(cache).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                       | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(QFile::exists(beside));
        QVERIFY(QFile::exists(outside.filePath("target.txt")));
    }

    void clearRefusesOtherFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("warns");
        //                                  folder to clear                     warning
        QTest::newRow("empty") << QString() << true;
        // A relative path would be resolved against the working folder, so a victim file is placed
        // in "work" there.
        QTest::newRow("relative") << QString("work") << true;
        // A mark, not a path: the temporary folder exists just while the test function runs, so
        // the real path is put in there.
        QTest::newRow("outside") << QString("OUTSIDE") << true;
        // The cache root itself is refused too, which protects whatever else lies in it.
        QTest::newRow("cache itself") << cacheRoot() << true;
        // Starts with the cache root as text but leads out of it through "..", so comparing the
        // beginnings of the paths is not enough to refuse it.
        QTest::newRow("up and out") << QString(cacheRoot() + "/../victim") << true;
    }

    void clearRefusesOtherFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, warns);
        QTemporaryDir outside;
        writeFile(outside.filePath("victim.txt"), "keep");
        writeFile("work/victim.txt", "keep"); // beside the working folder
        // The folder that the "up and out" row leads to, so a clearing that followed the ".."
        // would destroy this file.
        const QString victim = QFileInfo(cacheRoot() + "/../victim").absoluteFilePath();
        writeFile(victim + "/victim.txt", "keep");
        writeFile(cacheRoot() + "/victim.txt", "keep");
        if (folder == "OUTSIDE")
            folder = outside.path();
        // Besides keeping the warning out of the output, this makes the test fail when the warning
        // does not come.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cache not cleared"));
        QVERIFY(!SettingsWidget::removeCacheContents(folder));
        // All four victims are checked in each row, not just the one the row aims at.
        QVERIFY(QFile::exists(outside.filePath("victim.txt")));
        QVERIFY(QFile::exists("work/victim.txt"));
        QVERIFY(QFile::exists(victim + "/victim.txt"));
        QVERIFY(QFile::exists(cacheRoot() + "/victim.txt"));
        // "work" lies in the working folder and not in a temporary one, so nothing else removes
        // it.
        QDir("work").removeRecursively();
    }

    void saveFolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<int>("boxes");
        // A file where a folder is expected cannot take files, whoever runs the test (root
        // writes into read-only folders).
        //                           chooser answer    writable  setting changes  boxes
        QTest::newRow("cancelled") << "" << true << false << 0;
        QTest::newRow("unwritable") << "plain file" << false << false << 1;
        QTest::newRow("writable") << "fine #1" << true << true << 0;
    }

    void saveFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, writable);
        QFETCH(bool, changes);
        QFETCH(int, boxes);
        QTemporaryDir base;
        QString chosen;
        if (!answer.isEmpty()) {
            chosen = base.filePath(answer);
            // The unwritable row gets a plain file under the chosen name, so the path exists but
            // cannot hold files.
            if (writable)
                QVERIFY(QDir().mkpath(chosen));
            else
                writeFile(chosen, "not a folder");
        }
        const QString before = VunSettings::instance()->getDefaultSaveFilesPath();
        QString startFolder;
        QString title;
        // The chooser replaces the real dialog and captures this function's locals by reference,
        // so it is taken out again right after the click.
        FolderChooser::setChooser([&](QWidget *, const QString &caption, const QString &start) {
            startFolder = start;
            title = caption;
            return chosen;
        });
        SettingsWidget w;
        w.show();
        buttonNamed(&w, "Change")->click();
        FolderChooser::setChooser({});
        QCOMPARE(title, QString("Modify Path"));
        // The dialog has to open at the folder now in use.
        QCOMPARE(startFolder, before);
        QCOMPARE(boxTexts.size(), boxes);
        // The path is stored and shown with the platform's separators, while the chooser returned
        // it with forward slashes.
        const QString expected = changes ? QDir::toNativeSeparators(chosen) : before;
        QCOMPARE(VunSettings::instance()->getDefaultSaveFilesPath(), expected);
        QCOMPARE(w.m_saveFilesPathEdit->text(), expected);
    }

    // The window deleted while the real folder dialog runs (the main window going, and its
    // windows with it) takes the dialog along: nothing is freed twice, nothing is written.
    void windowGoneUnderTheFolderDialog()
    {
        // Without a chooser the real dialog is used, which this test needs.
        FolderChooser::setChooser({});
        const QString before = VunSettings::instance()->getDefaultSaveFilesPath();
        QPointer<SettingsWidget> w = new SettingsWidget;
        w->show();
        QPointer<QFileDialog> dialog;
        QTimer watch;
        // The click below returns when the folder dialog has closed, so a timer running in the
        // dialog's loop has to find it. Remembering the dialog at the first hit makes the deletion
        // happen once, however often the timer fires.
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QFileDialog *>(top); d && d->isVisible() && !dialog) {
                    dialog = d;
                    // Deleted from an event of its own, after the loop over the top-level widgets
                    // has ended.
                    QTimer::singleShot(0, this, [&] { delete w.data(); });
                }
            }
        });
        watch.start(20);
        buttonNamed(w, "Change")->click();
        watch.stop();
        // The dialog was not deleted by the test, so its null pointer shows that it went with the
        // window.
        QVERIFY(dialog.isNull());
        QVERIFY(w.isNull());
        QCOMPARE(VunSettings::instance()->getDefaultSaveFilesPath(), before);
    }

    void openFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        //                         folder name        exists
        QTest::newRow("hash") << "class #3" << true;
        // In a URL, "?" starts the query and "%20" means a space. Put in unescaped, "a?b%20c"
        // would lose everything after the "a", so the path has to be encoded on its way to the
        // URL.
        QTest::newRow("query and percent") << "a?b%20c" << true;
        QTest::newRow("missing") << "gone" << false;
    }

    void openFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QTemporaryDir base;
        const QString path = base.filePath(name);
        if (exists)
            QVERIFY(QDir().mkpath(path));
        // Set before the window is built. For the missing folder the path is saved although
        // nothing exists there, as when a folder is deleted later.
        VunSettings::instance()->setDefaultSaveFilesPath(path);
        SettingsWidget w;
        w.show();
        buttonNamed(&w, "Open folder")->click();
        if (exists) {
            QCOMPARE(sink.opened.size(), 1);
            QCOMPARE(sink.opened.first().scheme(), QString("file"));
            // Reading the URL back must give the very path that was set, with none of its special
            // characters lost.
            QCOMPARE(sink.opened.first().toLocalFile(), path);
            QVERIFY(boxTexts.isEmpty());
        } else {
            QVERIFY(sink.opened.isEmpty());
            QCOMPARE(boxTexts, QStringList { "The files path is not exist" });
        }
    }

    void handupNothing()
    {
        SettingsWidget w;
        w.show();
        // The first choice is silence: the value 0 is saved and no player is created.
        w.m_handupSoundGroup->button(0)->click();
        QCOMPARE(VunSettings::instance()->getHandupSoundValue(), 0);
        QVERIFY(!Journal::contains("CreateAudioPlayer"));
        QVERIFY(AudioPlayer::livePlayers().isEmpty());
    }

    void handupReplacedPlayersLateFinish()
    {
        // On the heap, because the last step deletes the window while a player is still alive.
        auto *w = new SettingsWidget;
        w->show();
        w->m_handupSoundGroup->button(1)->click();
        QCOMPARE(VunSettings::instance()->getHandupSoundValue(), 1);
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        AudioPlayer *first = AudioPlayer::livePlayers().first();
        // The first player's finish is on its way (queued) when the second sound replaces it.
        first->finishPlaying();
        // The new sound removes the first player at once, so there is never more than one.
        w->m_handupSoundGroup->button(2)->click();
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        AudioPlayer *second = AudioPlayer::livePlayers().first();
        QVERIFY(second != first);
        // Delivers what is left of the first player's finish. Taken for the current player's, it
        // would end the second sound, so the second must still be there afterwards.
        QCoreApplication::processEvents();
        QCOMPARE(AudioPlayer::livePlayers(), QList<AudioPlayer *> { second });
        QCOMPARE(w->m_handupPlayer, second);

        // Its own finish ends it.
        second->finishPlaying();
        QTRY_VERIFY(AudioPlayer::livePlayers().isEmpty());
        // The window has to forget a finished player, or its pointer would be left dangling.
        QVERIFY(!w->m_handupPlayer);

        // A playing player goes with the window.
        emit w->playHandupSoundSignal(3);
        QCOMPARE(AudioPlayer::livePlayers().size(), 1);
        delete w;
        QVERIFY(AudioPlayer::livePlayers().isEmpty());
    }

    void logReportFinished()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        server.setContent("/upload", "ok");
        // The temporary QSettings writes the file when it is destroyed at the end of this
        // statement, so the address is on disk before the window exists.
        QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat)
            .setValue("logUploadUrl", server.url("/upload").toString());
        const QString logFolder
            = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/log";
        // Gives the report something to send; logReportNothingToSend() shows what happens without
        // it.
        writeFile(logFolder + "/pelrow_20260101.xlog", QByteArray(500, 'x'));

        SettingsWidget w;
        w.show();
        QPushButton *report = buttonNamed(&w, "Report software logs");
        report->click();
        // Disabled within the click itself, which leaves no gap for a second press.
        QVERIFY(!report->isEnabled());
        // A second press while waiting reaches nothing.
        report->click();
        QTRY_VERIFY_WITH_TIMEOUT(report->isEnabled(), 15000);
        QCOMPARE(SimpleMessagePopup::lastMessage(), QString("Report finished"));
        // Two presses, one upload.
        QCOMPARE(server.requests("POST", "/upload").size(), 1);
        QFile::remove(logFolder + "/pelrow_20260101.xlog");
    }

    void logReportNothingToSend()
    {
        // The folders "log" and "dump" are both removed, so that nothing from an earlier test is
        // left to report.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/log")
            .removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/dump")
            .removeRecursively();
        SettingsWidget w;
        w.show();
        QPushButton *report = buttonNamed(&w, "Report software logs");
        report->click();
        // With nothing to send the failure is known within the click, so neither this check nor
        // the message has to be waited for.
        QVERIFY(report->isEnabled());
        QCOMPARE(SimpleMessagePopup::lastMessage(), QString("Report failed"));
    }

    // The device repair starts the device assistant beside the client; where it is missing
    // the button says so.
    void repairDevices_data()
    {
        QTest::addColumn<bool>("present");
        QTest::newRow("started") << true;
        QTest::newRow("missing") << false;
    }

    void repairDevices()
    {
        QFETCH(bool, present);
        const QString assistant = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(Platform::exeName("VunAssistant"));
        // QFile::copy() does not overwrite an existing file, so leftovers have to go first. An old
        // ".calls" file would also pass for a new start.
        QFile::remove(assistant);
        QFile::remove(assistant + ".calls");
        // Runs on each way out, including the early return of a failed check.
        const auto gone = qScopeGuard([assistant] {
            QFile::remove(assistant);
            QFile::remove(assistant + ".calls");
        });
        if (present)
            QVERIFY(QFile::copy(FAKE_PROGRAM, assistant));
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("assistant not found:.*"));
        SettingsWidget w;
        w.show();
        // A successful start shows no message. This one is put there first, so that finding it
        // unchanged proves the silence.
        SimpleMessagePopup::popupSimpleMessage("before", &w);
        buttonNamed(&w, "Repair hardware driver")->click();
        if (present) {
            // The assistant is a process of its own, so its record appears some time after the
            // click. Each retry builds a new QFileInfo and so reads the current size.
            QTRY_VERIFY(QFileInfo(assistant + ".calls").size() > 0);
            QCOMPARE(SimpleMessagePopup::lastMessage(), QString("before"));
        } else {
            QCOMPARE(SimpleMessagePopup::lastMessage(),
                     QString("The device assistant could not be started"));
        }
    }

    void repairRegistration_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("message");
        //                          mender beside  pop-up
        QTest::newRow("started") << true << "Set finished";
        QTest::newRow("missing") << false << "Set failed";
    }

    void repairRegistration()
    {
        QFETCH(bool, present);
        QFETCH(QString, message);
        QFile::remove(menderPath());
        QFile::remove(menderPath() + ".calls");
        if (present) {
            QVERIFY(QFile::copy(FAKE_PROGRAM, menderPath()));
        } else {
            // The missing mender is logged as information, not as a warning, and the test fails if
            // that line does not come.
            QTest::ignoreMessage(QtInfoMsg,
                                 QRegularExpression("registration fix failed to start .*mender"));
        }
        SettingsWidget w;
        w.show();
        buttonNamed(&w, "Fix software registration")->click();
        // The message depends on whether the mender could be started, not on its result, so it is
        // there as soon as the click returns.
        QCOMPARE(SimpleMessagePopup::lastMessage(), message);
        if (present) {
            QFile calls(menderPath() + ".calls");
            QTRY_VERIFY(calls.exists() && calls.size() > 0);
            QVERIFY(calls.open(QIODevice::ReadOnly));
            // The whole file is compared, so a second start from one click would be noticed.
            QCOMPARE(calls.readAll(), QByteArray("[]\n"));
        }
        QFile::remove(menderPath());
        QFile::remove(menderPath() + ".calls");
    }

    void autoStart()
    {
        SettingsWidget w;
        w.show();
        const QString name = QCoreApplication::applicationName();
        QVERIFY(!w.m_autoRunCheckBox->isChecked());
        w.m_autoRunCheckBox->click();
        // The value holds the full path of the running program, under the application's name.
        QCOMPARE(Platform::openRegistryKey(kRunKey)->value(name).toString(),
                 QCoreApplication::applicationFilePath());
        // The box is read again from the registry on showing, so hiding and showing checks what
        // was stored and not what the box remembers.
        w.hide();
        w.show();
        QVERIFY(w.m_autoRunCheckBox->isChecked());
        w.m_autoRunCheckBox->click();
        // Switching off removes the value; an empty one left behind would still count as
        // contained.
        QVERIFY(!Platform::openRegistryKey(kRunKey)->contains(name));

        // Another program's path under our name is not our auto start.
        Platform::openRegistryKey(kRunKey)->setValue(name, "/opt/other/pelrow");
        w.hide();
        w.show();
        QVERIFY(!w.m_autoRunCheckBox->isChecked());
        // Leaves no foreign entry behind for a later test.
        Platform::openRegistryKey(kRunKey)->remove(name);
    }

    // Waits the full ten seconds for the log lock.
    void logReportStillRunning()
    {
        HttpTestServer server;
        QVERIFY(server.start());
        HttpTestServer::Resource stalled;
        stalled.content = "ok";
        // The server holds back its answer, so the upload is still unfinished when the window
        // stops waiting.
        stalled.stallAfter = 0;
        server.setResource("/upload", stalled);
        QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat)
            .setValue("logUploadUrl", server.url("/upload").toString());
        const QString logFolder
            = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/log";
        writeFile(logFolder + "/pelrow_20260102.xlog", QByteArray(500, 'x'));

        SettingsWidget w;
        w.show();
        QPushButton *report = buttonNamed(&w, "Report software logs");
        report->click();
        QTest::qWait(5000);
        // Half of the ten seconds have passed and the button must still be disabled, so a window
        // that gave up early would fail here.
        QVERIFY(!report->isEnabled());
        // The limit counts from here, after the five seconds above, which leaves ample room for
        // the rest of the ten.
        QTRY_VERIFY_WITH_TIMEOUT(report->isEnabled(), 15000);
        QCOMPARE(SimpleMessagePopup::lastMessage(), QString("Report still running"));
    }
};

// As the classes with Q_OBJECT are defined in this .cpp file, their moc output is included below
// them.
VUN_TEST_MAIN(TestSettingsActions)
#include "tst_settingsactions.moc"
