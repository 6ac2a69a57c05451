// The launcher's Qt message handler: level mapping, the level filter, the source position,
// and the two tokens that close or flush the writer instead of being written.

#include "logappender.h"
#include "logdecoder.h"
#include "logkit.h"
#include "logmessagehandler.h"
#include "testenv.h"
#include "testlogkey.h"

#include <QtTest>

namespace {

// Owns copies of the strings, so a record outlives the call that delivered it. record() fills the
// fields by position, so their order must match its list.
struct Recorded
{
    int level = -1;
    QByteArray file;
    QByteArray function;
    int line = 0;
    QByteArray text;
};

QList<Recorded> g_recorded;

void record(const LogKit::LineInfo *info, const char *text)
{
    g_recorded.append({ info->level, info->fileName, info->functionName, info->line, text });
}

// A file that cannot be opened reads as empty, so a polling check simply tries again.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLogMessageHandler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and data row. Counts therefore start at zero,
    // and the Verbose level set by levelOfType() does not leak into the filter tests.
    void init()
    {
        g_recorded.clear();
        LogKit::setAppender(record);
        LogKit::setLogLevel(LogKit::Info);
    }
    // A failed check returns from its test at once and can skip the line that removes the handler;
    // this removes it in the end.
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void levelOfType_data();
    void levelOfType();
    void levelFilter_data();
    void levelFilter();
    void tokens_data();
    void tokens();
    void tokensFlushAndClose();
};

void TestLogMessageHandler::levelOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    QTest::newRow("debug") << int(QtDebugMsg) << 1;
    QTest::newRow("info") << int(QtInfoMsg) << 2;
    QTest::newRow("warning") << int(QtWarningMsg) << 3;
    QTest::newRow("critical") << int(QtCriticalMsg) << 4;
    QTest::newRow("fatal") << int(QtFatalMsg) << 5;
    // No Qt message type has the value 42; an unknown type is expected to map to level 0.
    QTest::newRow("other") << 42 << 0;
}

void TestLogMessageHandler::levelOfType()
{
    QFETCH(int, type);
    QFETCH(int, level);
    // The Info level from init() would drop the debug row and the unknown type.
    LogKit::setLogLevel(LogKit::Verbose);
    const QMessageLogContext context("C:\\src\\page.cpp", 12, "void __cdecl Page::show(void)",
                                     "default");
    // Called directly because Qt's own macros cannot send type 42, and qFatal would end the
    // process after the handler returned.
    logMessageHandler(QtMsgType(type), context, QStringLiteral("message \u00e4"));
    QCOMPARE(g_recorded.size(), 1);
    QCOMPARE(g_recorded.first().level, level);
    // File and function arrive unshortened at the appender; cutting them down belongs to
    // formatLogLine.
    QCOMPARE(g_recorded.first().file, QByteArray("C:\\src\\page.cpp"));
    QCOMPARE(g_recorded.first().function, QByteArray("void __cdecl Page::show(void)"));
    QCOMPARE(g_recorded.first().line, 12);
    QCOMPARE(g_recorded.first().text, QStringLiteral("message \u00e4").toLocal8Bit());
}

// There is no fatal row, since sending one through Qt would abort the test.
void TestLogMessageHandler::levelFilter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("written");
    QTest::newRow("debug") << int(QtDebugMsg) << false;
    QTest::newRow("info") << int(QtInfoMsg) << true;
    QTest::newRow("warning") << int(QtWarningMsg) << true;
    QTest::newRow("critical") << int(QtCriticalMsg) << true;
}

void TestLogMessageHandler::levelFilter()
{
    QFETCH(int, type);
    QFETCH(bool, written);
    qInstallMessageHandler(logMessageHandler);
    // The logging calls must stay below this line, because the recorded line number is checked to
    // be greater.
    const int line = __LINE__;
    switch (QtMsgType(type)) {
    case QtDebugMsg:
        qDebug("through Qt");
        break;
    case QtInfoMsg:
        qInfo("through Qt");
        break;
    case QtWarningMsg:
        qWarning("through Qt");
        break;
    default:
        qCritical("through Qt");
        break;
    }
    // Removed before the checks, so later Qt messages do not add to g_recorded and a failing check
    // leaves no handler behind.
    qInstallMessageHandler(nullptr);
    QCOMPARE(g_recorded.size(), written ? 1 : 0);
    if (written) {
        // Qt fills in the source position only with QT_MESSAGELOGCONTEXT in effect, which release
        // builds have to define themselves.
        QVERIFY(g_recorded.first().file.endsWith("tst_logmessagehandler.cpp"));
        QVERIFY(g_recorded.first().function.contains("levelFilter"));
        QVERIFY(g_recorded.first().line > line);
    }
}

void TestLogMessageHandler::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("written");
    // A token anywhere in the text swallows the whole message, including the words around it.
    QTest::newRow("flush token mid-text") << QStringLiteral("before &flush-xlog after") << false;
    QTest::newRow("close token alone") << QStringLiteral("&close-xlog") << false;
    // The tokens are case-sensitive, so this is an ordinary message.
    QTest::newRow("close token in capitals") << QStringLiteral("&CLOSE-XLOG") << true;
    QTest::newRow("flush token in capitals") << QStringLiteral("x &FLUSH-XLOG") << true;
    QTest::newRow("without ampersand") << QStringLiteral("flush-xlog") << true;
}

void TestLogMessageHandler::tokens()
{
    QFETCH(QString, text);
    QFETCH(bool, written);
    // A warning passes the Info filter, so a missing record is due to the token.
    logMessageHandler(QtWarningMsg, QMessageLogContext(), text);
    QCOMPARE(g_recorded.size(), written ? 1 : 0);
    if (written)
        QCOMPARE(g_recorded.first().text, text.toLocal8Bit());
}

void TestLogMessageHandler::tokensFlushAndClose()
{
    QTemporaryDir dir;
    // The folder does not exist yet, so the test relies on the writer to create it.
    const QString folder = dir.path() + QStringLiteral("/log");
    openLogWriter(LogWriterAsync, true, QFile::encodeName(folder).constData(), "pelrow",
                  kTestLogPublicKey);
    qInstallMessageHandler(logMessageHandler);
    qInfo("waits in the buffer");
    qInfo("please &flush-xlog now");
    QStringList logs;
    // Polls because the asynchronous writer may create the file later. The assignment inside the
    // condition keeps the last listing for the path below.
    QTRY_VERIFY((logs = QDir(folder).entryList({ QStringLiteral("*.xlog") }, QDir::Files)).size()
                == 1);
    const QString path = folder + '/' + logs.first();
    // Ten lines are the nine start lines and the waiting one. The file is decoded afresh on each
    // try, as the flush may still be under way.
    QTRY_VERIFY(LogDecoder(kTestLogPrivateKey).decode(readFile(path)).lines().size() >= 10);
    const QList<QByteArray> lines = LogDecoder(kTestLogPrivateKey).decode(readFile(path)).lines();
    QVERIFY(lines.last().endsWith("][waits in the buffer"));

    // Nothing polls after this, so the close must have finished writing before the call returns.
    qWarning("&close-xlog");
    qInfo("after the close");
    qInstallMessageHandler(nullptr);
    const QList<QByteArray> closed = LogDecoder(kTestLogPrivateKey).decode(readFile(path)).lines();
    // The one extra line is the closing mark; the message sent after the close must not appear.
    QCOMPARE(closed.size(), lines.size() + 1);
    QVERIFY(closed.last().startsWith("$$$$$$$$$$"));
    for (const QByteArray &line : closed)
        QVERIFY(!line.contains("-xlog"));
}

VUN_TEST_GUILESS_MAIN(TestLogMessageHandler)
#include "tst_logmessagehandler.moc"
