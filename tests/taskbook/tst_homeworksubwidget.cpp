#include "homeworksubwidget.h"
#include "testenv.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <unistd.h>

class TestHomeworkSubWidget : public QObject
{
    Q_OBJECT

private slots:
    // The shell relies on the final size right after construction to centre the window.
    void constructorSetsTheWindowUp()
    {
        auto *window = new HomeworkSubWidget(QStringLiteral("about:blank"), QSize(400, 300));
        QPointer<HomeworkSubWidget> guard(window);
        QCOMPARE(window->objectName(), QStringLiteral("HomeworkSubWidget"));
        QCOMPARE(window->size(), QSize(414, 314));
        QCOMPARE(window->minimumSize(), QSize(414, 314));
        QCOMPARE(window->windowModality(), Qt::ApplicationModal);
        QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window->pageUrl(), QStringLiteral("about:blank"));
        window->close();
        QTRY_VERIFY(guard.isNull());
    }

    void closeButtonUntilThePageHasLoaded()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath(QStringLiteral("sub.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>homework</body></html>");
        file.close();

        auto *window = new HomeworkSubWidget(QUrl::fromLocalFile(page).toString(), QSize(300, 200));
        QPointer<HomeworkSubWidget> guard(window);
        window->show();
        auto *closeButton = window->findChild<QPushButton *>();
        QVERIFY(closeButton);
        QCOMPARE(closeButton->geometry(), QRect(window->width() - 38, 14, 24, 24));
        QTRY_VERIFY_WITH_TIMEOUT(!closeButton->isVisible(), 20000);

        emit window->signalClose();
        QTRY_VERIFY(guard.isNull());
    }

    void closeButtonClosesTheWindow()
    {
        auto *window = new HomeworkSubWidget(QStringLiteral("about:blank"), QSize(300, 200));
        QPointer<HomeworkSubWidget> guard(window);
        auto *closeButton = window->findChild<QPushButton *>();
        QVERIFY(closeButton);
        closeButton->click();
        QTRY_VERIFY(guard.isNull());
    }
};

int main(int argc, char **argv)
{
    TestEnv::isolate();
    // Chromium's sandbox refuses to start as root; users are never root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestHomeworkSubWidget test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_homeworksubwidget.moc"
