// Opening the chat page or the notice centre reads the demo's unread chats and notices, as
// the service would: the counts drop to zero (queued, as a server's answer), and later answers
// of the engines count none unread, so badges stay clear and the tray stops blinking. The
// pages list what the badges counted.

#include "alertengine.h"
#include "alertpanel.h"
#include "chatpanel.h"
#include "talkengine.h"
#include "testenv.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using VunEngine::ChatEngine;
using VunEngine::NoticeEngine;

class TestUnreadMarking : public QObject
{
    Q_OBJECT

private slots:
    void chatPageReadsTheChats()
    {
        ChatEngine *engine = ChatEngine::instance();
        engine->requestData();
        QTRY_COMPARE(engine->getUnreadMessageCount(), 3);

        // A page stack keeps the chat page hidden until it is the current page.
        QWidget window;
        auto *page = new MessageMainWidget(&window);
        QCOMPARE(page->findChildren<QLabel *>("conversation").size(), 3);
        page->hide();
        window.show();
        QTest::qWait(0);
        QCOMPARE(engine->getUnreadMessageCount(), 3);

        QSignalSpy updated(engine, &ChatEngine::updateSessions);
        page->show();
        QCOMPARE(engine->getUnreadMessageCount(), 3); // the answer comes later
        QTRY_COMPARE(engine->getUnreadMessageCount(), 0);
        QVERIFY(updated.count() >= 1);

        engine->requestData(); // a restored link asks again
        QTest::qWait(0);
        QTRY_COMPARE(updated.count(), 2);
        QCOMPARE(engine->getUnreadMessageCount(), 0);
    }

    void noticeCentreReadsTheNotices()
    {
        NoticeEngine *engine = NoticeEngine::instance();
        engine->requestData();
        QTRY_COMPARE(engine->getUnreadNoticeCount(), 1);
        engine->setUnreadGroupNotice(true);

        NoticeCenterWidget centre;
        QCOMPARE(centre.findChildren<QLabel *>("friendRequest").size(), 1);
        QSignalSpy counted(engine, &NoticeEngine::updateUnreadNoticeCount);
        QSignalSpy group(engine, &NoticeEngine::signalUnreadGroupNoticeChange);
        centre.show();
        QTRY_COMPARE(engine->getUnreadNoticeCount(), 0);
        QVERIFY(!engine->hasUnreadGroupNotice());
        QCOMPARE(counted.count(), 1);
        QCOMPARE(group.count(), 1);

        engine->requestData();
        QTRY_COMPARE(counted.count(), 2);
        QCOMPARE(engine->getUnreadNoticeCount(), 0);

        // The centre closes by a button of its own, also where no title bar is drawn.
        auto *close = centre.findChild<QPushButton *>("noticeCenterCloseButton");
        QVERIFY(close);
        QVERIFY(close->isVisible());
        close->click();
        QVERIFY(!centre.isVisible());
    }
};

VUN_TEST_MAIN(TestUnreadMarking)
#include "tst_unreadmarking.moc"
