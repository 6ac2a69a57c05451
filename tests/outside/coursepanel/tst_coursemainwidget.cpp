// The Courses page: its Homework button opens the homework list in the signed-in account's
// role; and, as every stand-in page, its caption wraps within the page.

#include "coursepanel.h"
#include "enginecore/coreengine.h"
#include "enginecore/coreenginecontrol.h"
#include "homeworkwidget.h"
#include "peoplepanel.h"
#include "testenv.h"
#include "widgetkit.h"
#include "widgetkit/vunwebview.h"

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>
#include <QtTest>
#include <memory>

using VunEngine::CoreEngineControl;

class TestCourseMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void homeworkOpensInTheAccountsRole_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("role");
        QTest::newRow("teacher") << "teacher"
                                 << "teacher";
        QTest::newRow("student") << "student"
                                 << "student";
        QTest::newRow("newcomer") << "newcomer"
                                  << "student";
    }

    void homeworkOpensInTheAccountsRole()
    {
        QFETCH(QString, account);
        QFETCH(QString, role);
        CoreEngineControl::signIn(CoreEngineControl::demoUser(account));
        CourseMainWidget page;
        page.setHomeworkListMaker(
            [](QWidget *parent, const QString &courseId, const QString &role) -> QWidget * {
                auto *list = new HomeworkWidget(parent);
                list->loadHomeworkListUrl(courseId, role);
                return list;
            });
        page.resize(800, 600);
        page.show();
        auto *button = page.findChild<QPushButton *>("homeworkButton");
        QVERIFY(button);
        button->click();
        auto *list = page.findChild<HomeworkWidget *>();
        QVERIFY(list);
        QTRY_COMPARE_WITH_TIMEOUT(list->getWebView()->url().path(),
                                  QStringLiteral("/client/homework/index_im.html"), 10000);
        const QUrl url = list->getWebView()->url();
        QCOMPARE(QUrlQuery(url).queryItemValue("role"), role);
    }

    // The caption is shown whole: on one line in a page as wide as the main window's, on
    // several in a narrow one, always inside the page.
    void captionWraps_data()
    {
        QTest::addColumn<int>("pageKind");
        QTest::addColumn<int>("width");
        QTest::newRow("courses, main window") << 0 << 880;
        QTest::newRow("courses, narrow") << 0 << 160;
        QTest::newRow("contacts, main window") << 1 << 880;
        QTest::newRow("contacts, narrow") << 1 << 160;
    }

    void captionWraps()
    {
        QFETCH(int, pageKind);
        QFETCH(int, width);
        std::unique_ptr<QWidget> page;
        if (pageKind == 0)
            page.reset(new CourseMainWidget);
        else
            page.reset(new ContactMainWidget);
        page->resize(width, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        auto *caption = page->findChild<QLabel *>("pageText");
        QVERIFY(caption);
        const QFontMetrics metrics(caption->font());
        const QRect room = caption->contentsRect();
        const QRect needed
            = metrics.boundingRect(room, Qt::TextWordWrap | caption->alignment(), caption->text());
        QVERIFY2(room.contains(needed),
                 qPrintable(QStringLiteral("needs %1 x %2 in %3 x %4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(room.width())
                                .arg(room.height())));
        QVERIFY(page->rect().contains(caption->geometry()));
    }
};

VUN_TEST_MAIN(TestCourseMainWidget)

#include "tst_coursemainwidget.moc"
