// The about window: rights notices by interface language, the year from the server's
// clock, and its links.
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore.h"
#include "pages/aboutwidget.h"
#include "testenv.h"
#include "windowaudit.h"

#include <QLabel>
#include <QSettings>
#include <QtTest>

using VunEngine::CoreEngineControl;

// Each row runs one window from scratch: the language goes into the settings file and the clock
// and version are set before the window is built, and its labels are then found by object name.
class TestAboutWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { WindowAudit::applyClientLooks(); }

    void notices_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("localNotice");
        // clang-format off
        //                        lang     localNotice
        QTest::newRow("zh")    << "zh"    << true;
        QTest::newRow("zh-tw") << "zh-tw" << true;
        QTest::newRow("en")    << "en"    << false;
        QTest::newRow("es")    << "es"    << false;
        // clang-format on
    }

    void notices()
    {
        QFETCH(QString, lang);
        QFETCH(bool, localNotice);
        // The settings object is dropped before the file is written, so the next instance() has to
        // pick up the new language; the comparison below confirms that before the window exists.
        VunSettings::release();
        QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat).setValue("lang", lang);
        QCOMPARE(VunSettings::instance()->getUiLang(), lang);
        // With a fixed year, a notice that took its year from the machine's clock would lack
        // "2031", unless that clock also stood in 2031.
        CoreEngineControl::setServerTime(QDateTime(QDate(2031, 5, 1), QTime(12, 0)));
        QCoreApplication::setApplicationVersion("1.0.1.5");

        AboutWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *local = window.findChild<QLabel *>("companyLabel");
        auto *english = window.findChild<QLabel *>("en_companyLabel");
        QCOMPARE(local->isVisible(), localNotice);
        QVERIFY(english->isVisible());
        QVERIFY2(english->text().contains("2031") && english->text().contains("Pelrow"),
                 qPrintable(english->text()));
        if (localNotice)
            QVERIFY(local->text().contains("2031"));
        QVERIFY(window.findChild<QLabel *>("versionLabel")->text().contains("1.0.1.5"));
        auto *website = window.findChild<QLabel *>("websiteLabel");
        QVERIFY(website->openExternalLinks());
        // The address sits in the label's markup, so an "&" in it appears there as "&amp;"; the
        // expected text is escaped the same way.
        QVERIFY(website->text().contains(VunUtils::getDomainUrl(false).toHtmlEscaped()));
        QVERIFY(window.findChild<QLabel *>("agreementLabel")
                    ->text()
                    .contains(VunUtils::genQuorvelUrl(4).toHtmlEscaped()));
        VUN_AUDIT_WINDOW(&window);
        // The server time outlives the window, so it is set back to a null time.
        CoreEngineControl::setServerTime(QDateTime());
    }
};

VUN_TEST_MAIN(TestAboutWidget)
#include "tst_aboutwidget.moc"
