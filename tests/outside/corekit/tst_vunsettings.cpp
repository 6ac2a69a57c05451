#include "corekit/vunsettings.h"
#include "testenv.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Global because a Qt message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_messages;

void collect(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages.append(text);
}

// The file as another program (the updater) sees it.
QVariant inFile(const QString &key)
{
    // A missing key gives an invalid QVariant, which the check for a leftover Temp/lang relies on.
    return QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat).value(key);
}

void writeFile(const QVariantMap &values)
{
    // Adds to the keys already in the file instead of replacing them. The destructor writes the
    // changes out on return.
    QSettings file(VunSettings::settingsFilePath(), QSettings::IniFormat);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
}

} // namespace

// VunSettings::release() followed by instance() is the next start of the client.
class TestVunSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode redirects QStandardPaths to separate test folders, and the application name
        // supplies the pelrow part of the path. Both are set before the path is first asked for.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName("pelrow");
        QVERIFY(VunSettings::settingsFilePath().endsWith("/pelrow/settings.ini"));
    }

    void init()
    {
        // Released before the file is deleted, so the next instance() starts from an empty file
        // and not from values still in memory.
        VunSettings::release();
        QFile::remove(VunSettings::settingsFilePath());
    }

    // Runs after a failed test as well, where the test returned early and left its instance alive.
    void cleanup() { VunSettings::release(); }

    void persistsAcrossStarts()
    {
        VunSettings *settings = VunSettings::instance();
        settings->setSoundAlertFlag(false);
        settings->setEyeCareModeFlag(true);
        settings->setHandupSoundValue(3);
        settings->setRecordVideoResolution("hd1080");
        settings->setUseEnterSendFlag(false);
        settings->setDefaultSaveFilesPath("/srv/files");
        QVERIFY(settings->setOpenQuorvelShortcut(QKeySequence("Ctrl+Alt+O")));
        QVERIFY(settings->saveSettings());
        // The test does not choose a language, so the one the first start came up with is
        // remembered for the comparisons below.
        const QString lang = settings->getUiLang();
        VunSettings::release();

        // Plain keys, readable by the updater; the first start chose a language.
        QCOMPARE(inFile("handupSound").toInt(), 3);
        QCOMPARE(inFile("lang").toString(), lang);

        settings = VunSettings::instance();
        QCOMPARE(settings->getSoundAlertFlag(), false);
        QCOMPARE(settings->getEyeCareModeFlag(), true);
        QCOMPARE(settings->getHandupSoundValue(), 3);
        QCOMPARE(settings->getRecordVideoResolution(), QString("hd1080"));
        QCOMPARE(settings->getUseEnterSendFlag(), false);
        QCOMPARE(settings->getDefaultSaveFilesPath(), QString("/srv/files"));
        QCOMPARE(settings->getOpenQuorvelKey(), QKeySequence("Ctrl+Alt+O"));
        QCOMPARE(settings->getUiLang(), lang);
    }

    void tempSettingsApplyAtNextStart()
    {
        VunSettings *settings = VunSettings::instance();
        // The new choices are derived from the values in effect, so they differ whatever the
        // defaults are: with "ja" in effect the test picks "ko", otherwise "ja".
        const bool dpi = settings->getDpiAdaptFlag();
        const bool systemSound = settings->getRecordAudioBySystemFlag();
        const QString lang = settings->getUiLang() == "ja" ? "ko" : "ja";
        settings->setTempDpiAdaptFlag(!dpi);
        settings->setTempRecordAudioBySystemFlag(!systemSound);
        settings->setTempSocketType(1);
        settings->setTempCameraMode(1);
        settings->setTempLang(lang);

        // Chosen for next time, not in effect yet.
        QCOMPARE(settings->getTempDpiAdaptFlag(), !dpi);
        QCOMPARE(settings->getDpiAdaptFlag(), dpi);
        QCOMPARE(settings->getTempSocketType(), 1);
        // With no stored value a start uses socket type 2. The 1 chosen above shows up in the temp
        // getter but not here.
        QCOMPARE(settings->getSocketType(), 2);
        QCOMPARE(settings->getTempLang(), lang);
        QVERIFY(settings->getUiLang() != lang);
        QVERIFY(settings->saveTempSettings());
        VunSettings::release();

        settings = VunSettings::instance();
        QCOMPARE(settings->getDpiAdaptFlag(), !dpi);
        QCOMPARE(settings->getRecordAudioBySystemFlag(), !systemSound);
        QCOMPARE(settings->getSocketType(), 1);
        QCOMPARE(settings->getCameraMode(), 1);
        QCOMPARE(settings->getUiLang(), lang);
        QCOMPARE(settings->getTempSocketType(), 1);
        // After this save the language stands under its plain key and the Temp entry is gone, so
        // an old choice cannot be applied again at a later start.
        QVERIFY(settings->saveSettings());
        QCOMPARE(inFile("lang").toString(), lang);
        QVERIFY(!inFile("Temp/lang").isValid());
    }

    void choosingTheValueInEffectAgainWithdrawsTheChange()
    {
        VunSettings *settings = VunSettings::instance();
        settings->setTempSocketType(1);
        // Socket type 2 is already in effect, so this call has to cancel the pending 1. If it were
        // ignored as no change, the next start would come up with 1.
        settings->setTempSocketType(2);
        QVERIFY(settings->saveTempSettings());
        VunSettings::release();
        QCOMPARE(VunSettings::instance()->getSocketType(), 2);
    }

    void freeKeys()
    {
        writeFile({ { "pelrowVersion", "2.4.1.17" }, { "homeworkUrl", "http://127.0.0.1:1/hw" } });
        VunSettings *settings = VunSettings::instance();
        QCOMPARE(settings->getSetting("pelrowVersion", QVariant()).toString(), QString("2.4.1.17"));
        QVERIFY(settings->settingContains("homeworkUrl"));
        QVERIFY(!settings->settingContains("missing"));
        QCOMPARE(settings->getSetting("missing", 42).toInt(), 42);
        // An invalid default comes back as it is, which lets a caller tell a missing key from a
        // stored value.
        QVERIFY(!settings->getSetting("missing", QVariant()).isValid());

        // What another program writes meanwhile survives the client's own save.
        writeFile({ { "CatUpdateLog", true } });
        // The instance was loaded before CatUpdateLog was written. A save that rewrote the whole
        // file from the loaded values would drop that key.
        settings->setClassAlert(false);
        QVERIFY(settings->saveSettings());
        QCOMPARE(inFile("CatUpdateLog").toBool(), true);
        QCOMPARE(inFile("pelrowVersion").toString(), QString("2.4.1.17"));
        QCOMPARE(inFile("classAlert").toBool(), false);
    }

    void saveAsPathIsAlwaysAFolder_data()
    {
        QTest::addColumn<QString>("given"); // relative to a fixture folder
        QTest::addColumn<QString>("kept");
        // clang-format off
        //                                 given               kept
        QTest::newRow("folder")         << "photos"         << "photos";
        // This file exists in the fixture, so the path is cut back to the folder that holds it.
        QTest::newRow("existing file")  << "photos/a.png"   << "photos";
        // Nothing exists at this path, yet it is still taken as a file name and its parent folder
        // is kept.
        QTest::newRow("new file")       << "photos/new.png" << "photos";
        QTest::newRow("trailing slash") << "photos/"        << "photos";
        // clang-format on
    }

    void saveAsPathIsAlwaysAFolder()
    {
        QFETCH(QString, given);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("photos"));
        QFile file(dir.filePath("photos/a.png"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        VunSettings *settings = VunSettings::instance();
        settings->setSaveAsFilesPath(dir.filePath(given));
        QCOMPARE(settings->getSaveAsFilesPath(), QDir(dir.path()).filePath(kept));
        // An empty path leaves the stored folder as it was instead of clearing it.
        settings->setSaveAsFilesPath(QString());
        QCOMPARE(settings->getSaveAsFilesPath(), QDir(dir.path()).filePath(kept));
    }

    // The next file dialog's start point is an existing folder, also when the remembered
    // one has gone or the default save folder was never made.
    void saveAsPathExists_data()
    {
        QTest::addColumn<QString>("remembered"); // relative to a fixture folder; "" for none
        QTest::addColumn<QString>("removed"); // removed after it was remembered
        QTest::addColumn<QString>("start"); // "default" for the default save folder
        // clang-format off
        //                                  remembered      removed        start
        QTest::newRow("remembered")      << "photos"     << ""          << "photos";
        QTest::newRow("gone")            << "photos/old" << "photos/old" << "photos";
        QTest::newRow("gone, two deep")  << "photos/a/b" << "photos/a"  << "photos";
        QTest::newRow("none")            << ""           << ""          << "default";
        // clang-format on
    }

    void saveAsPathExists()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, removed);
        QFETCH(QString, start);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("photos"));
        VunSettings *settings = VunSettings::instance();
        const QString defaultFolder = dir.filePath("documents/pelrow");
        settings->setDefaultSaveFilesPath(defaultFolder);
        if (!remembered.isEmpty()) {
            QVERIFY(QDir(dir.path()).mkpath(remembered));
            settings->setSaveAsFilesPath(dir.filePath(remembered));
        }
        if (!removed.isEmpty())
            QVERIFY(QDir(dir.filePath(removed)).removeRecursively());
        const QString expected = start == "default" ? defaultFolder : dir.filePath(start);
        QCOMPARE(settings->getSaveAsFilesPath(), expected);
        QVERIFY(QFileInfo(expected).isDir());
    }

    void hotKeyConflicts_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<bool>("openFree");
        QTest::addColumn<bool>("shotFree");
        // clang-format off
        QTest::newRow("defaults")       << "Ctrl+Alt+Q" << "Ctrl+Alt+A" << true  << true;
        // A clash marks both hot keys as not free, not just the one set last.
        QTest::newRow("same key")       << "Ctrl+Alt+A" << "Ctrl+Alt+A" << false << false;
        // Q alone would be taken away from ordinary typing. Shift does not change that, as Shift+Q
        // still types a letter, while F9 types nothing and is accepted without a modifier.
        QTest::newRow("plain letter")   << "Q"          << "Ctrl+Alt+A" << false << true;
        QTest::newRow("shift letter")   << "Shift+Q"    << "Ctrl+Alt+A" << false << true;
        QTest::newRow("function key")   << "F9"         << "Ctrl+Alt+A" << true  << true;
        QTest::newRow("copy")           << "Ctrl+C"     << "Ctrl+Alt+A" << false << true;
        // An empty sequence means no hot key, which counts as free of conflicts.
        QTest::newRow("switched off")   << ""           << "Ctrl+Alt+A" << true  << true;
        // A sequence of two chords is refused although each chord has Ctrl.
        QTest::newRow("two chords")     << "Ctrl+K, Ctrl+Q" << "Ctrl+Alt+A" << false << true;
        // clang-format on
    }

    void hotKeyConflicts()
    {
        QFETCH(QString, open);
        QFETCH(QString, shot);
        QFETCH(bool, openFree);
        QFETCH(bool, shotFree);
        VunSettings *settings = VunSettings::instance();
        // The screenshot key is set first, so the result of the second setter already takes the
        // pair into account.
        settings->setScreenShotShortcut(QKeySequence(shot));
        QCOMPARE(settings->setOpenQuorvelShortcut(QKeySequence(open)), openFree);
        QCOMPARE(settings->openQuorvelKeyFlag, openFree);
        QCOMPARE(settings->screenShotKeyFlag, shotFree);
        // A refused key is still stored and reported back. The flag is what tells that it
        // conflicts.
        QCOMPARE(settings->getOpenQuorvelKey(), QKeySequence(open));

        settings->restoreDefaultKey();
        QVERIFY(settings->openQuorvelKeyFlag && settings->screenShotKeyFlag);
    }

    void hotKeyPressEmitsOnce()
    {
        VunSettings *settings = VunSettings::instance();
        settings->initShortCut();
        QSignalSpy open(settings, &VunSettings::openQuorvelShortcutSignal);
        QSignalSpy shot(settings, &VunSettings::screenShotShortcutSignal);
        QLineEdit edit;
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));

        QTest::keyClick(&edit, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(open.count(), 1);
        QVERIFY(edit.text().isEmpty()); // consumed
        // Without the modifiers the same key is ordinary typing: it reaches the edit and the count
        // stays at 1.
        QTest::keyClick(&edit, Qt::Key_Q);
        QCOMPARE(open.count(), 1);
        QCOMPARE(edit.text(), QString("q"));

        // A key in conflict is not listened for.
        settings->setOpenQuorvelShortcut(QKeySequence("Ctrl+Alt+A"));
        // Ctrl+Alt+A is now set for both hot keys, so the screenshot signal stays silent too.
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(shot.count(), 0);
        settings->restoreDefaultKey();
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(shot.count(), 1);
    }

    void printSettingsHidesSecrets()
    {
        writeFile({ { "proxyPassword", "hunter2" }, { "serverUrl", "http://127.0.0.1:9/api" } });
        g_messages.clear();
        // The previous handler is put back before the checks, so that only output from this
        // stretch lands in g_messages.
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        VunSettings::instance()->printSettings();
        qInstallMessageHandler(previous);

        const QString all = g_messages.join('\n');
        // The address and the key name must be there, or an empty printout would pass the last
        // check as well. Just the password's value is held back.
        QVERIFY(all.contains("http://127.0.0.1:9/api"));
        QVERIFY(all.contains("proxyPassword"));
        QVERIFY(!all.contains("hunter2"));
    }
};

VUN_TEST_MAIN(TestVunSettings)
#include "tst_vunsettings.moc"
