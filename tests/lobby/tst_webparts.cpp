// The shell's web pages come from its web library, loaded when the first one is made: loading
// the plug-in leaves the web engine out, and the library is found beside the plug-in. This
// test links the plug-in only, as the launcher loads it.

#include "coursepanel.h"
#include "enginecore/coreenginecontrol.h"
#include "imstackedwidget.h"
#include "pages/imclouddiskwidget.h"
#include "testenv.h"
#include "webparts.h"

#include <QPushButton>
#include <QtTest>
#include <dlfcn.h>

namespace {

bool loaded(const char *library)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

class TestWebParts : public QObject
{
    Q_OBJECT

private slots:
    // First: nothing before it may make a web page.
    void theShellLoadsWithoutTheWebEngine()
    {
        QVERIFY(!loaded("libQt5WebEngineCore.so.5"));
        QVERIFY(!loaded("liblobbyweb.so"));
        ImStackedWidget pages; // every page of the main window, the cloud disks among them
        QVERIFY(!loaded("libQt5WebEngineCore.so.5"));
    }

    void aCloudDiskMakesItsViewThroughTheWebLibrary()
    {
        ImCloudDiskWidget disk;
        QWidget *view = reinterpret_cast<QWidget *>(disk.view());
        QVERIFY(view);
        QVERIFY(view->inherits("QWebEngineView"));
        QCOMPARE(view->parentWidget(), &disk);
        QVERIFY(loaded("liblobbyweb.so"));
        QVERIFY(webParts());
    }

    void theCoursesPageOpensTheHomeworkList()
    {
        VunEngine::CoreEngineControl::signIn(VunEngine::CoreEngineControl::demoUser("teacher"));
        ImStackedWidget pages;
        auto *courses = pages.findChild<CourseMainWidget *>();
        QVERIFY(courses);
        auto *button = courses->findChild<QPushButton *>("homeworkButton");
        QVERIFY(button);
        button->click();
        const QList<QWidget *> children = courses->findChildren<QWidget *>();
        QVERIFY(std::any_of(children.begin(), children.end(),
                            [](QWidget *w) { return w->inherits("HomeworkWidget"); }));
        QVERIFY(button->isHidden());
    }
};

VUN_TEST_MAIN(TestWebParts)

#include "tst_webparts.moc"
