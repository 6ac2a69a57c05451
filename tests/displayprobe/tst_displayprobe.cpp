/*
 * Starts the displayprobe program once per table row and compares exit code and standard output
 * with the row. A row's layout decides the platform plug-in through the child's environment, so
 * the test process itself needs no screens. Rows with a layout are skipped when the plug-in was
 * not built.
 */
#include "testenv.h"

#include <QProcess>
#include <QtTest>

// Runs displayprobe as its callers do and checks its one line and exit code. Layouts are
// screen rectangles "left,top,width,height" separated by ":", the primary first; without a
// layout the program runs on the offscreen platform.
class TestDisplayProbe : public QObject
{
    Q_OBJECT

private slots:
    void probe_data();
    void probe();
};

void TestDisplayProbe::probe_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");

    const QString one = QStringLiteral("0,0,1920,1080");
    const QString leftOfPrimary = QStringLiteral("0,0,1920,1080:-1280,-200,1280,1024");

    // clang-format off
    QTest::newRow("no argument")             << QString()     << QStringList()                        << -1 << QByteArray();
    // The word must match in case: "Special" ends like an unknown word, with -2, while a missing
    // argument gives -1.
    QTest::newRow("capital S")               << QString()     << QStringList{"Special"}               << -2 << QByteArray();
    QTest::newRow("other word and screen")   << QString()     << QStringList{"desktop", "0"}          << -2 << QByteArray();
    QTest::newRow("one screen desktop")      << one           << QStringList{"special"}               << 0  << QByteArray("0,0,1920,1080\n");
    // The desktop is the union of both screens: x runs from -1280 to 1920, so 3200 wide, and y
    // from -200 to 1080, so 1280 high.
    QTest::newRow("two screens desktop")     << leftOfPrimary << QStringList{"special"}               << 0  << QByteArray("-1280,-200,3200,1280\n");
    QTest::newRow("screen left of primary")  << leftOfPrimary << QStringList{"special", "1"}          << 0  << QByteArray("-1280,-200,1280,1024\n");
    // A screen argument that is no number selects screen 0 and is no error.
    QTest::newRow("screen not a number")     << leftOfPrimary << QStringList{"special", "x"}          << 0  << QByteArray("0,0,1920,1080\n");
    // Screens count from 0, so 2 is past the end of two; the answer is an empty rectangle, still
    // with exit code 0.
    QTest::newRow("no such screen")          << leftOfPrimary << QStringList{"special", "2"}          << 0  << QByteArray("0,0,0,0\n");
    QTest::newRow("two further arguments")   << leftOfPrimary << QStringList{"special", "1", "1"}     << 0  << QByteArray("0,0,0,0\n");
    // clang-format on
}

void TestDisplayProbe::probe()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    if (!layout.isEmpty()) {
#ifdef SCREENLAYOUT_PLUGIN_DIR
        environment.insert("QT_QPA_PLATFORM", "screenlayout:" + layout);
        environment.insert("QT_QPA_PLATFORM_PLUGIN_PATH", SCREENLAYOUT_PLUGIN_DIR);
#else
        // Skips the current row only; rows without a layout still run.
        QSKIP("screen layouts need Qt's platform headers (qtbase5-private-dev) at build time");
#endif
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(VUN_BIN_DIR "/displayprobe", arguments);
    QVERIFY2(process.waitForFinished(10000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Unix keeps only the low 8 bits of an exit code: -2 arrives as 254, and qint8 turns it back
    // into -2.
    QCOMPARE(qint8(process.exitCode()), qint8(exitCode));
    QCOMPARE(process.readAllStandardOutput(), output);
}

VUN_TEST_GUILESS_MAIN(TestDisplayProbe)
#include "tst_displayprobe.moc"
