#include "platform.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Removing the hive file lets each test start without keys.
    void init() { QFile::remove(Platform::registryHiveFile("HKEY_CLASSES_ROOT")); }

    void keysShareHiveAndSurviveReopen()
    {
        {
            auto command
                = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow\\shell\\open\\command");
            command->setValue(".", "\"/opt/pelrow/pelrow\" \"%1\"");
            auto scheme = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow");
            scheme->setValue(".", "URL:pelrow");
            scheme->setValue("URL Protocol", "");
            QCOMPARE(command->status(), QSettings::NoError);
        }
        QVERIFY(QFile::exists(Platform::registryHiveFile("HKEY_CLASSES_ROOT")));

        QSettings file(Platform::registryHiveFile("HKCR"), QSettings::IniFormat);
        QCOMPARE(file.value("pelrow/shell/open/command/.").toString(),
                 QString("\"/opt/pelrow/pelrow\" \"%1\""));

        auto command = Platform::openRegistryKey("hkcr/pelrow/shell/open/command");
        QCOMPARE(command->value(".").toString(), QString("\"/opt/pelrow/pelrow\" \"%1\""));
        auto scheme = Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow");
        QCOMPARE(scheme->value(".").toString(), QString("URL:pelrow"));
        // The value is empty, so only contains() can tell it from one that was never set.
        QVERIFY(scheme->contains("URL Protocol"));

        // An empty name removes the key's whole content, subkeys included, so the command below it
        // must be gone too.
        scheme->remove("");
        scheme->sync();
        QVERIFY(!Platform::openRegistryKey("HKEY_CLASSES_ROOT\\pelrow\\shell\\open\\command")
                     ->contains("."));
    }

    void unknownHiveRefusesWrites()
    {
        auto key = Platform::openRegistryKey("HKEY_NOWHERE\\pelrow");
        // The error is there from the start, and the write and sync that follow must not clear it.
        QCOMPARE(key->status(), QSettings::AccessError);
        key->setValue(".", "x");
        key->sync();
        QCOMPARE(key->status(), QSettings::AccessError);
        QVERIFY(Platform::registryHiveFile("HKEY_NOWHERE").isEmpty());
        const QDir folder(QFileInfo(Platform::registryHiveFile("HKCU")).absolutePath());
        // The refused write must not leave a file among the hives either.
        QCOMPARE(folder.entryList(QDir::Files), QStringList());
    }
};

VUN_TEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
