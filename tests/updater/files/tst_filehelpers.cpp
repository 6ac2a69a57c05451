#include "testenv.h"
#include "utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

class TestFileHelpers : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object; init() clears only the sub-folder of the current test
    // function.
    QTemporaryDir scratch;
    QString from;
    QString to;

    // Creates the parent folders first, since QFile does not, and empties a file that exists. The
    // file is closed on return, so the content is on disk before a helper reads it.
    static void write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The marker keeps a missing file apart from an empty one, which gives an empty array.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Looks only at direct entries of the folder, but counts folders too, as a folder can be
    // renamed aside like a file. The word comes from Utils, so the pattern follows a change there.
    static QStringList leftovers(const QString &folder)
    {
        return QDir(folder).entryList({ "*." + Utils::leftoverWord + "*" },
                                      QDir::AllEntries | QDir::NoDotAndDotDot);
    }

private slots:
    // Data rows of one function share its name, hence the removal first. The target folder is not
    // created: making it is left to the helpers or to write().
    void init()
    {
        const QString root = scratch.filePath(QTest::currentTestFunction());
        QDir(root).removeRecursively();
        from = root + "/from";
        to = root + "/to";
        QDir().mkpath(from);
    }

    // KoLog.txt is tried at two levels because it must be skipped in sub-folders as well as at the
    // top.
    void copyFolderSkipsWhatStaysBehind()
    {
        write(from + "/a.txt", "a");
        write(from + "/sub/b.txt", "b");
        write(from + "/.hidden", "h");
        write(from + "/KoLog.txt", "k");
        write(from + "/sub/KoLog.txt", "k");
        write(from + "/backup.old/c.txt", "c");
        write(from + "/fixupdate/d.txt", "d");
        // Starts like the skipped backup.old but must be copied: a test for the prefix "backup"
        // would be too wide.
        write(from + "/backupx/e.txt", "e");
        // A relative target is resolved from the link's own folder: the same text means
        // from/sub/b.txt here and to/sub/b.txt in the copy.
        QVERIFY(QFile::link("sub/b.txt", from + "/link"));

        QVERIFY(Utils::copyFolder(from, to));
        QCOMPARE(read(to + "/a.txt"), QByteArray("a"));
        QCOMPARE(read(to + "/sub/b.txt"), QByteArray("b"));
        QCOMPARE(read(to + "/backupx/e.txt"), QByteArray("e"));
        for (const char *skipped :
             { "/.hidden", "/KoLog.txt", "/sub/KoLog.txt", "/backup.old", "/fixupdate" })
            QVERIFY2(!QFileInfo::exists(to + skipped), skipped);

        // The link is made anew and points into the copy, not back into the source.
        const QFileInfo link(to + "/link");
        QVERIFY(link.isSymLink());
        QCOMPARE(link.symLinkTarget(), QFileInfo(to + "/sub/b.txt").absoluteFilePath());
    }

    void copyFolderLeavesUnchangedFiles()
    {
        write(from + "/same.dll", "same");
        // "new" and "old" are both three bytes long, so a comparison by size alone would wrongly
        // keep the old file.
        write(from + "/changed.dll", "new");
        write(to + "/same.dll", "same");
        write(to + "/changed.dll", "old");
        // Three days back, so that a rewritten file is told from an untouched one whatever the
        // clock resolution of the file system.
        const QDateTime past = QDateTime::currentDateTime().addDays(-3);
        for (const char *name : { "/same.dll", "/changed.dll" }) {
            QFile file(to + name);
            // setFileTime() needs an open file; ReadWrite keeps the content, while WriteOnly alone
            // would empty it.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }

        QVERIFY(Utils::copyFolder(from, to));
        QCOMPARE(QFileInfo(to + "/same.dll").lastModified(), past);
        QCOMPARE(read(to + "/changed.dll"), QByteArray("new"));
        QVERIFY(QFileInfo(to + "/changed.dll").lastModified() > past);
        QVERIFY(leftovers(to).isEmpty());
    }

    void copyFolderMovesAsideWhatCannotBeDeleted()
    {
        // A folder where the file goes cannot be deleted as a file: like a file held open by
        // a running program, it is renamed aside and the new file takes its place.
        write(from + "/app.dll", "new");
        // Writing a file below app.dll makes app.dll a folder that is not empty.
        write(to + "/app.dll/held", "held");

        QVERIFY(Utils::copyFolder(from, to));
        QCOMPARE(read(to + "/app.dll"), QByteArray("new"));
        const QStringList aside = leftovers(to);
        QCOMPARE(aside.size(), 1);
        // The name is kept and gets ".updater" with four hex digits, as in app.dll.updater3fa9, a
        // form that removeLeftoverFiles() later recognises.
        QVERIFY2(
            QRegularExpression("^app\\.dll\\.updater[0-9a-f]{4}$").match(aside.first()).hasMatch(),
            qPrintable(aside.first()));
        // The folder was renamed with its content, not emptied.
        QCOMPARE(read(to + "/" + aside.first() + "/held"), QByteArray("held"));
    }

    void copyFolderStopsAtTheFirstFailure()
    {
        // A file stands where the sub-folder must go, so the sub-folder cannot be made.
        write(from + "/a/x.txt", "x");
        write(from + "/z.txt", "z");
        write(to + "/a", "file");
        QVERIFY(!Utils::copyFolder(from, to));
        // Nothing stands in the way of z.txt itself, so its absence shows that the copy ended at
        // the failed sub-folder.
        QVERIFY(!QFileInfo::exists(to + "/z.txt"));
    }

    void copyFile_data()
    {
        QTest::addColumn<QString>("source"); // relative to `from`, "" for none
        QTest::addColumn<QString>("target"); // relative to `to`
        QTest::addColumn<bool>("result");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("new folder") << "a.txt"
                                    << "deep/er/a.txt" << true << QByteArray("a");
        QTest::newRow("replaces") << "a.txt"
                                  << "old.txt" << true << QByteArray("a");
        QTest::newRow("no source name") << ""
                                        << "x.txt" << false << QByteArray("<missing>");
        QTest::newRow("missing source") << "none.txt"
                                        << "x.txt" << false << QByteArray("<missing>");
        QTest::newRow("missing source, target kept") << "none.txt"
                                                     << "old.txt" << false << QByteArray("old");
    }
    void copyFile()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, result);
        QFETCH(QByteArray, content);
        write(from + "/a.txt", "a");
        write(to + "/old.txt", "old");
        QCOMPARE(
            Utils::copyFile(source.isEmpty() ? QString() : from + "/" + source, to + "/" + target),
            result);
        QCOMPARE(read(to + "/" + target), content);
        QVERIFY(leftovers(QFileInfo(to + "/" + target).absolutePath()).isEmpty());
    }

    void copyFileKeepsAnUnchangedTarget()
    {
        write(from + "/a.txt", "a");
        write(to + "/a.txt", "a");
        // The scope below closes the file before copyFile() runs, so the old time is set and no
        // handle is open on the target.
        const QDateTime past = QDateTime::currentDateTime().addDays(-3);
        {
            QFile file(to + "/a.txt");
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        QVERIFY(Utils::copyFile(from + "/a.txt", to + "/a.txt"));
        QCOMPARE(QFileInfo(to + "/a.txt").lastModified(), past);
    }

    void copyFileKeepsItsTargetOnAFullDisk()
    {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root; not root here");
        // The target on a small file system of its own, too small for the new file.
        QDir().mkpath(to);
        QVERIFY2(::mount("tmpfs", QFile::encodeName(to).constData(), "tmpfs", 0, "size=64k") == 0,
                 ::strerror(errno));
        struct Unmount
        {
            QString path;
            ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
        } unmount { to };
        write(to + "/app.dll", "old");
        write(from + "/app.dll", QByteArray(256 * 1024, 'n'));

        QVERIFY(!Utils::copyFile(from + "/app.dll", to + "/app.dll"));
        QCOMPARE(read(to + "/app.dll"), QByteArray("old"));
        QVERIFY(leftovers(to).isEmpty());
    }

    // Names match by case, and a hidden file stays even though its name ends in .patch.
    void removeLeftoverFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removed");
        QTest::newRow("patch") << "x.dll.patch" << true;
        QTest::newRow("patch in a sub-folder") << "sub/deeper/y.patch" << true;
        QTest::newRow("PATCH") << "x.dll.PATCH" << false;
        QTest::newRow("moved aside") << "b.dll.updater3fa9" << true;
        // The clean-up takes any text after ".updater", which is wider than the four hex digits
        // given when a file is renamed aside.
        QTest::newRow("any updater suffix") << "b.dll.updaterx" << true;
        QTest::newRow("Updater") << "b.dll.Updater3fa9" << false;
        QTest::newRow("updater not in the suffix") << "updater.dll" << false;
        QTest::newRow("patched") << "x.patched" << false;
        QTest::newRow("hidden") << ".x.patch" << false;
    }
    void removeLeftoverFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, removed);
        // Each row has a single file in the tree, so its presence afterwards is the whole result.
        write(from + "/" + name, "x");
        Utils::removeLeftoverFiles(from);
        QCOMPARE(QFileInfo::exists(from + "/" + name), !removed);
    }

    // The result is lower-case hex. An empty file has a real MD5 while a missing one gives an
    // empty array, so a caller can tell the two apart.
    void fileMd5_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<missing>" for no file
        QTest::addColumn<QByteArray>("md5");
        QTest::newRow("empty file")
            << QByteArray() << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("no file") << QByteArray("<missing>") << QByteArray();
    }
    void fileMd5()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, md5);
        const QString path = from + "/f.bin";
        if (content != "<missing>")
            write(path, content);
        QCOMPARE(Utils::fileMd5(path), md5);
    }

    // Sorting by case would put "B1" before "a2" and make a2.7z the winner. The equal file in sub
    // must not be found, as only the folder itself is searched.
    void findFileByMd5()
    {
        // Sorted ignoring case, "a2" comes before "B1": the later copy by that order wins.
        write(from + "/a2.7z", "package");
        write(from + "/B1.7z", "package");
        write(from + "/c.7z", "other");
        write(from + "/sub/z.7z", "package");
        const QByteArray md5 = Utils::fileMd5(from + "/a2.7z");
        QCOMPARE(Utils::findFileByMd5(from, md5), from + "/B1.7z");
        // This is the MD5 of empty content, which no file here has, so the search gives an empty
        // path.
        QCOMPARE(Utils::findFileByMd5(from, "d41d8cd98f00b204e9800998ecf8427e"), QString());
        // The MD5 is compared by case, so callers must pass it in lower case, as fileMd5() returns
        // it.
        QCOMPARE(Utils::findFileByMd5(from, md5.toUpper()), QString());
    }
};

VUN_TEST_GUILESS_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
