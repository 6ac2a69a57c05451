// The enterprise choice dialog over the organisation manager: the sections by account kind,
// the default mark through the manager's answers, rebuilding on syncs, and the web links.
#include "corekit/vunsettings.h"
#include "corekit/vunutils.h"
#include "enginecore.h"
#include "pages/componydefsettingdialog.h"
#include "pages/componydefsettingitemwidget.h"
#include "pages/componydefsettingwidget.h"
#include "pages/openregisterinstitutionpage.h"
#include "peopleengine.h"
#include "peopleengine/orgchartmanager.h"
#include "testenv.h"
#include "webgateway/webproxyerror.h"
#include "widgetkit.h"
#include "windowaudit.h"

#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using VunEngine::CoreEngineControl;
using VunEngine::OrgChartManager;

namespace {

// In these tests type 1 records belong to the personal section and type 2 records to the
// enterprise one, while type 3 on the user's own id makes the whole account an enterprise account.
std::shared_ptr<Org::SchoolInfo> school(quint64 id, const QString &name, int type, int kind,
                                        bool isDefault = false)
{
    auto info = std::make_shared<Org::SchoolInfo>();
    info->id = id;
    info->name = name;
    info->type = type;
    info->kind = kind;
    info->isDefault = isDefault;
    return info;
}

QStringList texts(const QList<ComponyDefSettingItemWidget *> &rows)
{
    QStringList result;
    for (const ComponyDefSettingItemWidget *row : rows)
        result << row->text();
    return result;
}

// Personal rows come first, then enterprise rows, with the headers left out. With two personal
// rows, index 2 is therefore the first enterprise row.
QList<bool> marks(const ComponyDefSettingWidget &widget)
{
    QList<bool> result;
    for (const ComponyDefSettingItemWidget *row : widget.personalItems() + widget.enterpriseItems())
        result << row->isDefault();
    return result;
}

// VunSettings is released before the file is changed behind it. The temporary QSettings writes its
// value out when it is destroyed at the end of the statement, so the file is up to date on return.
void setLanguage(const QString &lang)
{
    VunSettings::release();
    QSettings(VunSettings::settingsFilePath(), QSettings::IniFormat).setValue("lang", lang);
}

} // namespace

class TestComponyDefSetting : public QObject
{
    Q_OBJECT

    quint64 uid = 0;
    // Web addresses the code asked to open, caught here instead of going to a browser.
    QList<QUrl> opened;
    QStringList warnings;

public slots:
    // QDesktopServices calls the handler by name, so it must be a slot. It is a public one because
    // QtTest runs private slots as tests.
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void initTestCase()
    {
        WindowAudit::applyClientLooks();
        CoreEngineControl::signIn(CoreEngineControl::demoUser("teacher"));
        QCoreApplication::processEvents();
        // Read after signing in, since records carrying this id are what make an entry the user's
        // own.
        uid = VunEngine::CoreEngine::instance()->getUid();
        // Both schemes are caught, so the tests do not depend on which one the domain address
        // uses.
        QDesktopServices::setUrlHandler("http", this, "openUrl");
        QDesktopServices::setUrlHandler("https", this, "openUrl");
        VunMessageBox::setAnswerer([this](VunMessageBox *box) {
            warnings << box->text();
            return int(VunMessageBox::Ok);
        });
        // A colleague whose personal entry has no name of its own.
        VunEngine::ContactsEngine::instance()->addClusterInfo(
            QSharedPointer<VunEngine::ClusterInfo>::create(VunEngine::ClusterID(20001, 1),
                                                           "Ada Brooks"));
    }

    void cleanupTestCase()
    {
        // The handlers and the answerer refer to this object and must not outlive it.
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
        VunMessageBox::setAnswerer(nullptr);
    }

    void init()
    {
        opened.clear();
        warnings.clear();
        // Network error 0 with code 1 is the answer for success; defaultChange() replaces it to
        // play the failures.
        OrgChartManager::instance()->setDefaultSchoolAnswer(0, 1);
        setLanguage("en");
    }

    void personalAccount()
    {
        // Neither personal record has a name: the user's own falls back to the display name and
        // 20001 to the contact added in initTestCase(). The null record between them must be
        // skipped.
        OrgChartManager::instance()->setSchoolInfos(
            { school(uid, "", 1, 0), nullptr, school(20001, "", 1, 0),
              school(70001, "<b>x", 2, 1, true), school(70002, "Riverside", 2, 1) });
        ComponyDefSettingWidget widget;
        QVERIFY(!widget.enterpriseAccount());
        QCOMPARE(
            texts(widget.personalItems()),
            (QStringList { VunEngine::CoreEngine::instance()->getDisplayName(), "Ada Brooks" }));
        QCOMPARE(texts(widget.enterpriseItems()), (QStringList { "<b>x", "Riverside" }));
        // Headers around the sections: [personal header, 2 rows, enterprise header, 2 rows].
        QCOMPARE(widget.list()->count(), 6);
        QCOMPARE(widget.list()->item(0)->sizeHint(), QSize(440, 20));
        // The second header sits at index 3, after one header and two rows, and is twice as high
        // as the first.
        QCOMPARE(widget.list()->item(3)->sizeHint(), QSize(440, 40));
        QCOMPARE(widget.list()->itemWidget(widget.list()->item(1)), widget.personalItems().at(0));
        // Only 70001 was created as the default, and it is the third row once the two personal
        // ones are counted.
        QCOMPARE(marks(widget), (QList<bool> { false, false, true, false }));
        // Names are plain text.
        const QLabel *name = widget.enterpriseItems().at(0)->findChild<QLabel *>("nameLabel");
        // A label left to detect the format itself could take "<b>x" for markup and lose part of
        // the name.
        QCOMPARE(name->textFormat(), Qt::PlainText);
        QCOMPARE(widget.link()->text(), QString("Upgrade to enterprise"));
        QTest::mouseClick(widget.link(), Qt::LeftButton);
        QCOMPARE(opened,
                 (QList<QUrl> { QUrl(VunUtils::getDomainUrl(true) + "/en/register.html") }));
    }

    void enterpriseAccount()
    {
        // A null record first: the account check passes over it.
        OrgChartManager::instance()->setSchoolInfos({ nullptr, school(uid, "Own Ltd", 3, 0),
                                                      school(70001, "Northfield", 2, 1, true),
                                                      school(20001, "", 1, 0) });
        ComponyDefSettingWidget widget;
        QVERIFY(widget.enterpriseAccount());
        QVERIFY(widget.personalItems().isEmpty());
        // The user's own record and the personal entry 20001 are both left out, so the list is one
        // header and one row.
        QCOMPARE(texts(widget.enterpriseItems()), QStringList { "Northfield" });
        QCOMPARE(widget.list()->count(), 2);
        QCOMPARE(widget.list()->item(0)->sizeHint(), QSize(440, 20));
        QCOMPARE(widget.link()->text(), QString("Manage enterprise Server"));
        QTest::mouseClick(widget.link(), Qt::LeftButton);
        QCOMPARE(opened, (QList<QUrl> { QUrl(VunUtils::getDomainUrl(true) + "/en/login.html") }));
    }

    void linkLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("part");
        // clang-format off
        //                        lang     part
        QTest::newRow("zh")    << "zh"    << "/cn";
        QTest::newRow("zh-tw") << "zh-tw" << "/en";
        QTest::newRow("ja")    << "ja"    << "/en";
        // clang-format on
    }

    void linkLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, part);
        setLanguage(lang);
        openRegisterInstitutionPage();
        QCOMPARE(opened,
                 (QList<QUrl> { QUrl(VunUtils::getDomainUrl(true) + part + "/register.html") }));
    }

    void defaultChange_data()
    {
        QTest::addColumn<int>("networkError");
        QTest::addColumn<int>("code");
        // Rows are counted as in marks(): 0 is the user's own, 1 is A and 2 is B.
        QTest::addColumn<int>("row"); // the row whose button is clicked
        QTest::addColumn<QList<bool>>("after");
        QTest::addColumn<bool>("warned");
        // clang-format off
        //                        networkError code  row   after                               warned
        QTest::newRow("set")     << 0         << 1 << 2 << QList<bool> { false, false, true }  << false;
        QTest::newRow("refused") << 0         << 2 << 2 << QList<bool> { false, true, false }  << true;
        // The network error counts on its own, even though the code beside it is the one for
        // success.
        QTest::newRow("no link") << 1         << 1 << 2 << QList<bool> { false, true, false }  << true;
        // clang-format on
    }

    void defaultChange()
    {
        QFETCH(int, networkError);
        QFETCH(int, code);
        QFETCH(int, row);
        QFETCH(QList<bool>, after);
        QFETCH(bool, warned);
        OrgChartManager::instance()->setSchoolInfos(
            { school(uid, "", 1, 0), school(70001, "A", 2, 1, true), school(70002, "B", 2, 1) });
        // Has to be set before the click, which is what sends the request.
        OrgChartManager::instance()->setDefaultSchoolAnswer(networkError, code);
        ComponyDefSettingWidget widget;
        const QList<ComponyDefSettingItemWidget *> rows
            = widget.personalItems() + widget.enterpriseItems();
        QTest::mouseClick(rows.at(row)->findChild<QPushButton *>("defaultButton"), Qt::LeftButton);
        // Checked right after the click, before any event loop runs: the answer comes later and
        // the spinner covers the wait.
        QVERIFY(widget.waitingSpinner()->isSpinning());
        QTRY_VERIFY(!widget.waitingSpinner()->isSpinning());
        QCOMPARE(marks(widget), after);
        // The expected text comes from the same converter, so this checks that the right error
        // pair reaches the box, not the wording.
        QCOMPARE(warnings,
                 warned ? QStringList { VunEngine::WebProxyError::convertGetSetDefaultSchoolError(
                     networkError, code) }
                        : QStringList());
    }

    void answerForUnknownIdClearsMarks()
    {
        OrgChartManager::instance()->setSchoolInfos(
            { school(uid, "", 1, 0, true), school(70001, "A", 2, 1) });
        ComponyDefSettingWidget widget;
        QCOMPARE(marks(widget), (QList<bool> { true, false }));
        // A successful answer is sent without any click. No row carries 99999, so the old mark
        // goes and no new one appears.
        emit OrgChartManager::instance()->responseSetDefaultSchool(0, 1, QString(), 99999);
        QCOMPARE(marks(widget), (QList<bool> { false, false }));
    }

    void syncsRebuildRows()
    {
        OrgChartManager *org = OrgChartManager::instance();
        org->setSchoolInfos({ school(uid, "", 1, 0), school(70001, "A", 2, 1, true) });
        ComponyDefSettingWidget widget;
        // The widget already stands with two rows; the new records replace the manager's data
        // before the syncs are announced.
        org->setSchoolInfos({ school(uid, "", 1, 0), nullptr, school(70001, "A", 2, 1),
                              school(70002, "B", 2, 1, true) });
        org->announceSchoolSync(70002);
        // Announced twice on purpose: each rebuild must replace the rows, not add to them.
        org->announceAllSync();
        org->announceAllSync();
        // Two headers and three rows; the null record adds nothing on a rebuild either.
        QCOMPARE(widget.list()->count(), 2 + 3);
        QCOMPARE(texts(widget.enterpriseItems()), (QStringList { "A", "B" }));
        QCOMPARE(marks(widget), (QList<bool> { false, false, true }));
        // Headers count here too: every list item must have its widget again after the rebuilds.
        for (int i = 0; i < widget.list()->count(); ++i)
            QVERIFY(widget.list()->itemWidget(widget.list()->item(i)));
    }

    void dialogFrame()
    {
        OrgChartManager::instance()->setSchoolInfos({ school(uid, "", 1, 0, true) });
        ComponyDefSettingDialog dialog;
        QCOMPARE(dialog.findChild<QLabel *>("titleLabel")->text(), QString("My Enterprise"));
        // Before the dialog is shown no child is visible, but isHidden() is true only for one that
        // was hidden explicitly.
        QVERIFY(dialog.findChild<QPushButton *>("minButton")->isHidden());
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>("closeButton"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.isHidden());
    }

    // The dialog as the menu opens it: its close glyph, rows and link drawn whole.
    void dialogIsDrawnWhole_data()
    {
        QTest::addColumn<bool>("enterprise");
        QTest::newRow("personal account") << false;
        QTest::newRow("enterprise account") << true;
    }
    void dialogIsDrawnWhole()
    {
        QFETCH(bool, enterprise);
        // The flag switches the user's own type between 3 and 1 and moves the default mark with
        // it: to the academy for an enterprise account, to the own entry otherwise. Exactly one
        // record is the default in either case.
        OrgChartManager::instance()->setSchoolInfos(
            { school(uid, "", enterprise ? 3 : 1, 0, !enterprise),
              school(7001, "North Harbour Academy", 2, 1, enterprise),
              school(7002, "Riverside Learning Centre", 2, 1) });
        ComponyDefSettingDialog dialog;
        dialog.show();
        // The audit inspects the window as drawn, so it has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        VUN_AUDIT_WINDOW(&dialog);
    }
};

VUN_TEST_MAIN(TestComponyDefSetting)
#include "tst_componydefsetting.moc"
