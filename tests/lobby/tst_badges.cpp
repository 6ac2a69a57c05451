/*
 * Renders the number badges off screen and judges them by their pixels: the rectangle they cover,
 * and one probe pixel for the red dot. What a badge shows comes from shared engine objects that
 * outlive a single test, so each test sets the values it depends on before it paints. The number
 * tests compare the covered area with a computed rectangle, while the settings tests mark features
 * as read and watch the dot go.
 */
#include "alertengine.h"
#include "chatnumberlabel.h"
#include "corekit.h"
#include "enginecore.h"
#include "noticenumberlabel.h"
#include "numberlabel.h"
#include "settingsnumberlabel.h"
#include "talkengine.h"
#include "testenv.h"

#include <QtTest>

using VunEngine::ChatEngine;
using VunEngine::CoreEngine;
using VunEngine::NoticeEngine;

namespace {

const QStringList kSettingsFeatures { "general", "hotkeys", "file", "advanced", "repair" };

QImage painted(QWidget *badge)
{
    // The expected rectangles and the dot's probe pixel are all coordinates in a 22 by 22 badge.
    // ARGB32 keeps the alpha that paintedArea() reads.
    badge->setFixedSize(22, 22);
    return badge->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The rectangle of everything the badge paints.
QRect paintedArea(const QImage &image)
{
    // A null rectangle united with a pixel becomes that pixel, so a blank image gives QRect(),
    // just what the rows without a badge expect. Painted corners at (4, 4) and (17, 17) give
    // QRect(4, 4, 14, 14).
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

// The centre of the red dot at the upper left.
bool hasRedDot(const QImage &image)
{
    // The match is exact, so the probe has to lie inside the dot, away from blended edge pixels.
    return QColor(image.pixel(7, 7)) == QColor("#FF6741");
}

} // namespace

class TestBadges : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the standard paths away from the user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void number_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        // Zero and below paint nothing. One digit gets a 14 pixel square centred by 4 pixel
        // margins (4 + 14 + 4 = 22), longer texts fill the badge, and from 100 on the text stays
        // "99+".
        QTest::newRow("-1") << -1 << "" << QRect();
        QTest::newRow("0") << 0 << "" << QRect();
        QTest::newRow("1") << 1 << "1" << QRect(4, 4, 14, 14);
        QTest::newRow("9") << 9 << "9" << QRect(4, 4, 14, 14);
        QTest::newRow("10") << 10 << "10" << QRect(0, 0, 22, 22);
        QTest::newRow("99") << 99 << "99" << QRect(0, 0, 22, 22);
        QTest::newRow("100") << 100 << "99+" << QRect(0, 0, 22, 22);
    }

    void number()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        QCOMPARE(NumberLabel::badgeText(number), text);
        QCOMPARE(NumberLabel::badgeRect(number), rect);
        NumberLabel badge;
        badge.setNumber(number);
        QCOMPARE(paintedArea(painted(&badge)), rect);
    }

    // The chat badge follows the chat engine's unread count.
    void chatBadge()
    {
        ChatNumberLabel badge;
        ChatEngine::instance()->setUnreadMessageCount(12);
        QCOMPARE(badge.currentNumber(), 12);
        QCOMPARE(paintedArea(painted(&badge)), QRect(0, 0, 22, 22));
        ChatEngine::instance()->setUnreadMessageCount(0);
        QVERIFY(paintedArea(painted(&badge)).isEmpty());
    }

    void noticeBadge_data()
    {
        QTest::addColumn<int>("notices");
        QTest::addColumn<bool>("groupNotice");
        QTest::addColumn<QRect>("number");
        QTest::addColumn<bool>("redDot");
        QTest::newRow("nothing unread") << 0 << false << QRect() << false;
        QTest::newRow("group notices only") << 0 << true << QRect() << true;
        QTest::newRow("notices and group notices") << 2 << true << QRect(4, 4, 14, 14) << false;
        QTest::newRow("notices only") << 2 << false << QRect(4, 4, 14, 14) << false;
    }

    // The notice centre's red dot stands in for a number only when there is none.
    void noticeBadge()
    {
        QFETCH(int, notices);
        QFETCH(bool, groupNotice);
        QFETCH(QRect, number);
        QFETCH(bool, redDot);
        NoticeNumberLabel badge;
        NoticeEngine::instance()->setUnreadNoticeCount(notices);
        NoticeEngine::instance()->setUnreadGroupNotice(groupNotice);
        const QImage image = painted(&badge);
        QCOMPARE(hasRedDot(image), redDot);
        // A row with a dot has an empty number rectangle although the dot paints pixels, so the
        // area is compared only without one.
        if (!redDot)
            QCOMPARE(paintedArea(image), number);
    }

    void settingsBadge_data()
    {
        QTest::addColumn<bool>("newVersion");
        QTest::addColumn<bool>("featuresSeen");
        QTest::addColumn<bool>("redDot");
        QTest::newRow("nothing new") << false << true << false;
        QTest::newRow("a new version") << true << true << true;
        QTest::newRow("new settings features") << false << false << true;
        QTest::newRow("both") << true << false << true;
    }

    void settingsBadge()
    {
        QFETCH(bool, newVersion);
        QFETCH(bool, featuresSeen);
        QFETCH(bool, redDot);
        SettingsNumberLabel badge;
        CoreEngine::instance()->setHaveNewVersionFlag(newVersion);
        NewFeatureTips *tips = NewFeatureTips::instance();
        // Read marks are shared between rows; without the reset, a row that expects unseen
        // features would inherit those of an earlier row.
        tips->reset("settings");
        if (featuresSeen) {
            for (const QString &key : kSettingsFeatures)
                tips->setHaveRead("settings", key);
        }
        const QImage image = painted(&badge);
        QCOMPARE(hasRedDot(image), redDot);
        if (!redDot)
            QVERIFY(paintedArea(image).isEmpty());
    }

    // The dot stays until the last new feature has been seen.
    void settingsFeaturesSeenOneByOne()
    {
        CoreEngine::instance()->setHaveNewVersionFlag(false);
        NewFeatureTips *tips = NewFeatureTips::instance();
        tips->reset("settings");
        SettingsNumberLabel badge;
        QSignalSpy seen(tips, &NewFeatureTips::haveReadSignal);
        for (const QString &key : kSettingsFeatures) {
            // Checked before each mark, so the dot must survive zero to four read features and go
            // only with the fifth.
            QVERIFY(hasRedDot(painted(&badge)));
            tips->setHaveRead("settings", key);
        }
        QCOMPARE(seen.size(), kSettingsFeatures.size());
        QVERIFY(!hasRedDot(painted(&badge)));
    }
};

VUN_TEST_MAIN(TestBadges)
#include "tst_badges.moc"
