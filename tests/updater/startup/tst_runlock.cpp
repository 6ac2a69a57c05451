#include "runlock.h"
#include "testenv.h"
#include "updatefixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user of the installation other than the one the test runs as.
const uid_t otherUser = 61003;

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace

// The installation's run lock lies in a folder that other users of the installation can write
// to: whatever stands under its name is never followed, never given another mode, and a name
// the run cannot use as its lock keeps the run out instead of letting it go on unlocked.
class TestRunLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void refusesWhatIsNoLockOfItsOwn_data();
    void refusesWhatIsNoLockOfItsOwn();
    void leavesTheModeOfAnotherNameAlone();

private:
    QString install() const { return m_dir->filePath(QStringLiteral("install")); }
    QString work() const { return m_dir->filePath(QStringLiteral("work")); }
    QString lockFile() const { return install() + QLatin1Char('/') + RunLock::fileName; }

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestRunLock::init()
{
    // Below the system's temporary folder, open to every user: the test's private home is not.
    m_dir.reset(new QTemporaryDir(QStringLiteral("/tmp/vun-runlock-XXXXXX")));
    QVERIFY(m_dir->isValid());
    for (const QString &folder : { m_dir->path(), install(), work() }) {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    }
}

void TestRunLock::cleanup()
{
    RunLock::release();
    m_dir.reset();
}

void TestRunLock::refusesWhatIsNoLockOfItsOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file elsewhere") << "link";
    QTest::newRow("a link to nothing") << "dangling";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a file this user may not read") << "unreadable";
}

void TestRunLock::refusesWhatIsNoLockOfItsOwn()
{
    QFETCH(QString, kind);
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    const QByteArray name = QFile::encodeName(lockFile());
    if (kind == QLatin1String("link")) {
        QVERIFY(UpdateFixture::writeFile(elsewhere, "not a lock"));
        QVERIFY(::symlink(QFile::encodeName(elsewhere).constData(), name.constData()) == 0);
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(::symlink(QFile::encodeName(elsewhere).constData(), name.constData()) == 0);
    } else if (kind == QLatin1String("pipe")) {
        QVERIFY(::mkfifo(name.constData(), 0666) == 0);
    } else {
        if (::geteuid() != 0)
            QSKIP("running as another user needs root; not root here");
        // The lock file of a run of the test's user, still closed to others.
        QVERIFY(UpdateFixture::writeFile(lockFile(), QByteArray()));
        QVERIFY(::chmod(name.constData(), 0600) == 0);
    }

    bool acquired = true;
    if (kind == QLatin1String("unreadable")) {
        QVERIFY(::seteuid(otherUser) == 0);
        acquired = RunLock::acquire(install(), work());
        RunLock::release();
        QVERIFY(::seteuid(0) == 0);
    } else {
        acquired = RunLock::acquire(install(), work());
    }
    QVERIFY(!acquired);
    // Nothing was made or changed through the name.
    QVERIFY(!QFileInfo::exists(elsewhere) || UpdateFixture::readFile(elsewhere) == "not a lock");
    QVERIFY(!QFileInfo::exists(work() + QLatin1Char('/') + RunLock::fileName));
    QVERIFY(QFileInfo(lockFile()).isSymLink() || QFileInfo::exists(lockFile()));
}

void TestRunLock::leavesTheModeOfAnotherNameAlone()
{
    // A second name, in the shared folder, of a file of this user that no one else may read.
    const QString secret = m_dir->filePath(QStringLiteral("secret"));
    QVERIFY(UpdateFixture::writeFile(secret, "private"));
    QVERIFY(::chmod(QFile::encodeName(secret).constData(), 0600) == 0);
    QVERIFY(::link(QFile::encodeName(secret).constData(), QFile::encodeName(lockFile()).constData())
            == 0);

    QVERIFY(RunLock::acquire(install(), work()));
    QCOMPARE(modeOf(secret), mode_t(0600));
    RunLock::release();
    QCOMPARE(modeOf(secret), mode_t(0600));
    QCOMPARE(UpdateFixture::readFile(secret), QByteArray("private"));

    // A lock file the run makes itself is open to every user of the installation.
    QVERIFY(RunLock::acquire(install(), work()));
    QCOMPARE(modeOf(lockFile()), mode_t(0644));
}

VUN_TEST_GUILESS_MAIN(TestRunLock)
#include "tst_runlock.moc"
