// The text of a log line: prefix fields, function names, file names and the body's cut.

#include "logkit.h"
#include "logline.h"
#include "testenv.h"

#include <QtTest>
#include <thread>

namespace {

// The buffer starts with its first used bytes counted as filled, so a test can stage a nearly full
// one. The result is what formatLogLine appended after them, worked out from how far it moved
// buffer.length; nothing appended gives an empty array.
QByteArray format(const LogKit::LineInfo *info, const char *body,
                  size_t capacity = kLogLineBufferSize, size_t used = 0)
{
    QByteArray memory(int(capacity), '\0');
    LogTextBuffer buffer { memory.data(), capacity, used };
    formatLogLine(info, body, buffer);
    return memory.mid(int(used), int(buffer.length - used));
}

// Shared starting point that tests copy and adjust. The time fields keep their defaults, which
// prefix() expects to print as an empty []. The thread id differs from mainTid, so no star is
// expected after it. The strings are literals, so the pointers stay valid after the return.
LogKit::LineInfo lineInfo()
{
    LogKit::LineInfo info;
    info.level = LogKit::Warning;
    info.tag = "";
    info.fileName = "C:\\build\\launcher\\main.cpp";
    info.functionName = "int __cdecl main(int,char **)";
    info.line = 57;
    info.pid = 4711;
    info.tid = 4712;
    info.mainTid = 4711;
    return info;
}

// The line a real caller gets through the log kit, on the calling thread.
QByteArray g_captured;
// Formats during the call and keeps the finished bytes, so nothing depends on info or text
// afterwards. A later line overwrites the earlier one. There is no lock: a test that logs from
// another thread must join it before reading g_captured.
void capture(const LogKit::LineInfo *info, const char *text)
{
    g_captured = format(info, text);
}

} // namespace

class TestLogLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Eight hours east of UTC, no daylight saving: the offset the prefix shows.
        qputenv("TZ", "UTC-8");
        // POSIX counts this offset westward, so the minus sign means ahead of UTC. The C library
        // has to reread TZ here, before time() formats its line.
        tzset();
    }
    void functionName_data();
    void functionName();
    void fileName_data();
    void fileName();
    void prefix_data();
    void prefix();
    void time();
    void mainThreadIsMarked();
    void longBodyKeepsTheReserve();
    void fullBufferGetsTheComplaint();
};

void TestLogLine::functionName_data()
{
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("free function")
        << QByteArray("void __cdecl initLog(class QString,class QString)") << QByteArray("initLog");
    QTest::newRow("main") << QByteArray("int __cdecl main(int,char **)") << QByteArray("main");
    QTest::newRow("member") << QByteArray("void __thiscall ImMgr::release(void)")
                            << QByteArray("release");
    QTest::newRow("gcc member") << QByteArray("void ImMgr::onLoginSucceed(const QString&)")
                                << QByteArray("onLoginSucceed");
    QTest::newRow("no parenthesis") << QByteArray("some text") << QByteArray("some text");
    // The :: stands after the opening parenthesis here, and the expected result is the whole
    // signature, not a shortened name.
    QTest::newRow(":: in the parameters") << QByteArray("void __cdecl f(class std::basic_string)")
                                          << QByteArray("void __cdecl f(class std::basic_string)");
    QTest::newRow("one-letter name") << QByteArray("void f(int)") << QByteArray("void f(int)");
    // The name begins after the double colon and stops at the next single one, before the
    // parenthesis is reached.
    QTest::newRow("single colon ends") << QByteArray("void a::bc:d(int)") << QByteArray("bc");
    // The output array in functionName() has 128 bytes, so a 200-character name may yield at most
    // 127, which leaves one byte over. The row after this one holds text without a parenthesis to
    // the same limit.
    const QByteArray longName = "void " + QByteArray(200, 'n') + "(int)";
    QTest::newRow("cut to 127") << longName << QByteArray(127, 'n');
    QTest::newRow("whole text cut to 127") << QByteArray(200, 'x') << QByteArray(127, 'x');
}

void TestLogLine::functionName()
{
    QFETCH(QByteArray, signature);
    QFETCH(QByteArray, name);
    char out[128];
    // The returned length decides what is compared, so this check does not depend on a terminator
    // in out.
    const size_t length = extractFunctionName(signature.constData(), out);
    QCOMPARE(QByteArray(out, int(length)), name);
}

void TestLogLine::fileName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("backslashes") << QByteArray("C:\\src\\main.cpp") << QByteArray("main.cpp");
    QTest::newRow("slashes") << QByteArray("/src/log/logline.cpp") << QByteArray("logline.cpp");
    // Cutting at the slash would leave b\c.cpp; the expected name starts after the backslash.
    QTest::newRow("backslash wins") << QByteArray("a/b\\c.cpp") << QByteArray("c.cpp");
    QTest::newRow("bare name") << QByteArray("main") << QByteArray("main");
    // Nothing follows the separator, so the text is expected back whole instead of as an empty
    // name.
    QTest::newRow("ends with separator") << QByteArray("src/") << QByteArray("src/");
}

void TestLogLine::fileName()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray(sourceFileName(path.constData())), name);
}

void TestLogLine::prefix_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("hasBody");
    QTest::addColumn<QByteArray>("line");

    // The fields after the level are time, process and thread id, tag, and source position. Time
    // and tag are empty here. The last bracket opens the body and is never closed, so a line ends
    // with the body and a newline.
    const QByteArray tail = "[][4711, 4712][][main.cpp, main, 57][";
    QTest::newRow("verbose") << 0 << true << "[V]" + tail + "text\n";
    QTest::newRow("debug") << 1 << true << "[D]" + tail + "text\n";
    QTest::newRow("info") << 2 << true << "[I]" + tail + "text\n";
    QTest::newRow("warning") << 3 << true << "[W]" + tail + "text\n";
    QTest::newRow("error") << 4 << true << "[E]" + tail + "text\n";
    QTest::newRow("fatal") << 5 << true << "[F]" + tail + "text\n";
    // A null body turns the level into F although Info was passed in, and a fixed text takes the
    // body's place.
    QTest::newRow("no body") << 2 << false << "[F]" + tail + "error!! NULL==_logbody\n";
}

void TestLogLine::prefix()
{
    QFETCH(int, level);
    QFETCH(bool, hasBody);
    QFETCH(QByteArray, line);
    LogKit::LineInfo info = lineInfo();
    info.level = level;
    info.mainTid = 1;
    QCOMPARE(format(&info, hasBody ? "text" : nullptr), line);
    // Without a LineInfo the body goes out with no prefix, and its own newline is not doubled.
    QCOMPARE(format(nullptr, "own line\n"), QByteArray("own line\n"));
}

void TestLogLine::time()
{
    LogKit::LineInfo info = lineInfo();
    info.timeSeconds = 1579083072; // 2020-01-15 10:11:12 UTC
    info.timeMicroseconds = 45678;
    const QByteArray line = format(&info, "x");
    // Eight hours added to 10:11:12 give 18:11:12 on the same day. The 45678 microseconds are cut
    // to 45 milliseconds, not rounded to 46, and padded to three digits.
    QVERIFY2(line.startsWith("[W][2020-01-15 +8.0 18:11:12.045][4711, 4712][]"), line.constData());
}

void TestLogLine::mainThreadIsMarked()
{
    LogKit::setAppender(capture);
    LogKit::setLogLevel(LogKit::Info);
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());

    LogKit::XLogger(LogKit::Info, "", "main.cpp", "int main(int, char**)", 1).write("main thread");
    // The process id is expected twice because on Linux the main thread's id equals it. The star
    // marks the main thread.
    QVERIFY2(g_captured.contains("][" + pid + ", " + pid + "*]["), g_captured.constData());

    std::thread([] {
        LogKit::XLogger(LogKit::Info, "", "main.cpp", "void work()", 2).write("other thread");
    }).join();
    // Shows that g_captured now holds the second line, so the missing star below is judged on the
    // right one.
    QVERIFY(g_captured.contains("other thread"));
    QVERIFY2(!g_captured.contains("*]"), g_captured.constData());
    LogKit::setAppender(nullptr);
}

void TestLogLine::longBodyKeepsTheReserve()
{
    const LogKit::LineInfo info = lineInfo();
    const QByteArray body(20000, 'b');
    const QByteArray line = format(&info, body.constData());
    // This index equals the prefix length only while no prefix field contains a b. The build
    // folder in the path does no harm, as the file name is printed without its folders.
    const int prefix = line.indexOf('b');
    QVERIFY(prefix > 0);
    // Prefix and body together stop 130 bytes short of the capacity, and the newline takes one
    // byte of that reserve. With the 40-byte prefix of this LineInfo, 170 bytes less than the
    // capacity remain for the body.
    QCOMPARE(line.size(), int(kLogLineBufferSize) - 130 + 1);
    QVERIFY(line.endsWith("b\n"));
    QCOMPARE(line.count('b'), int(kLogLineBufferSize) - 130 - prefix);
}

void TestLogLine::fullBufferGetsTheComplaint()
{
    const LogKit::LineInfo info = lineInfo();
    // Exactly 5120 bytes are free, which is the limit itself and already too little: the complaint
    // replaces the normal line. The 4 at its end matches the length of "body".
    const QByteArray line = format(&info, "body", 16384, 16384 - 5120);
    QVERIFY2(line.startsWith("[F]log_size <= 5*1024, err("), line.constData());
    QVERIFY(line.endsWith(", 4)\n"));
    // With 100 bytes left, not even the complaint is appended.
    QVERIFY(format(&info, "body", 16384, 16384 - 100).isEmpty());
}

VUN_TEST_GUILESS_MAIN(TestLogLine)
#include "tst_logline.moc"
