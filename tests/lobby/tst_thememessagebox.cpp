#include "testenv.h"
#include "thememessagebox.h"

#include <QPushButton>
#include <QtTest>

// The log lines a box leaves, as the message handler sees them.
static QStringList g_lines;
static QStringList g_functions;
static QtMessageHandler g_previous = nullptr;

static void capture(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtInfoMsg) {
        g_lines << text;
        g_functions << QString::fromUtf8(context.function);
    }
    g_previous(type, context, text);
}

class TestThemeMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { g_previous = qInstallMessageHandler(capture); }
    void init()
    {
        g_lines.clear();
        g_functions.clear();
    }
    void cleanup() { VunMessageBox::setAnswerer({}); }

    void helpers_data()
    {
        QTest::addColumn<int>("helper");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("icon");
        // 0 warning, 1 information, 2 question; NoButton closes the window.
        // clang-format off
        //                                     helper    answer                          expected                        icon
        QTest::newRow("question yes")       << 2      << int(VunMessageBox::Yes)      << int(VunMessageBox::Yes)      << int(QMessageBox::Question);
        QTest::newRow("question no")        << 2      << int(VunMessageBox::No)       << int(VunMessageBox::No)       << int(QMessageBox::Question);
        QTest::newRow("question closed")    << 2      << int(VunMessageBox::NoButton) << int(VunMessageBox::NoButton) << int(QMessageBox::Question);
        QTest::newRow("warning ok")         << 0      << int(VunMessageBox::Ok)       << int(VunMessageBox::Ok)       << int(QMessageBox::Warning);
        QTest::newRow("information closed") << 1      << int(VunMessageBox::NoButton) << int(VunMessageBox::NoButton) << int(QMessageBox::Information);
        // clang-format on
    }

    // The helpers show their icon on theme 1, log title and text twice before the box
    // appears (the second line from the helper itself), and return what the user did: a
    // box closed without a button never answers with its default button.
    void helpers()
    {
        QFETCH(int, helper);
        QFETCH(int, answer);
        QFETCH(int, expected);
        QFETCH(int, icon);
        int seenIcon = -1;
        int seenTheme = -1;
        int linesWhenShown = -1;
        VunMessageBox::setAnswerer([&](VunMessageBox *box) {
            seenIcon = box->icon();
            seenTheme = box->theme();
            linesWhenShown = g_lines.size();
            return answer;
        });
        const auto buttons = VunMessageBox::Yes | VunMessageBox::No | VunMessageBox::Ok;
        VunMessageBox::StandardButton result = VunMessageBox::NoButton;
        if (helper == 0)
            result = ThemeMessageBox<1>::warning(nullptr, "Title", "Text", buttons,
                                                 VunMessageBox::Yes);
        else if (helper == 1)
            result = ThemeMessageBox<1>::information(nullptr, "Title", "Text", buttons,
                                                     VunMessageBox::Yes);
        else
            result = ThemeMessageBox<1>::question(nullptr, "Title", "Text", buttons,
                                                  VunMessageBox::Yes);
        QCOMPARE(int(result), expected);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(seenTheme, 1);
        QCOMPARE(linesWhenShown, 2);
        QCOMPARE(g_lines.value(0), QStringLiteral("\"Title\" \"Text\""));
        QCOMPARE(g_lines.value(1), g_lines.value(0));
        const char *const helperNames[] = { "::warning(", "::information(", "::question(" };
        QVERIFY2(g_functions.value(1).contains(QLatin1String(helperNames[helper])),
                 qPrintable(g_functions.value(1)));
    }

    // A box built directly shows no icon, logs once, and keeps a button's new text.
    void constructedBox()
    {
        ThemeMessageBox<1> box(nullptr, "Restart", "Time changed",
                               VunMessageBox::Yes | VunMessageBox::No, VunMessageBox::Yes);
        box.button(VunMessageBox::Yes)->setText("Re-start");
        QString yesText;
        VunMessageBox::setAnswerer([&](VunMessageBox *b) {
            yesText = b->button(VunMessageBox::Yes)->text();
            return int(VunMessageBox::Yes);
        });
        QCOMPARE(box.exec(), int(VunMessageBox::Yes));
        QCOMPARE(box.icon(), QMessageBox::NoIcon);
        QCOMPARE(g_lines.size(), 1);
        QCOMPARE(yesText, QStringLiteral("Re-start"));
        QVERIFY(!box.button(VunMessageBox::Ok));
    }

    // A helper's box whose parent goes while it runs is not deleted a second time.
    void parentDestroyedWhileOpen()
    {
        auto *parent = new QWidget;
        VunMessageBox::setAnswerer([parent](VunMessageBox *) {
            delete parent;
            return VunMessageBox::LeaveOpen;
        });
        QCOMPARE(
            ThemeMessageBox<1>::information(parent, "T", "X", VunMessageBox::Ok, VunMessageBox::Ok),
            VunMessageBox::NoButton);
    }
};

VUN_TEST_MAIN(TestThemeMessageBox)
#include "tst_thememessagebox.moc"
