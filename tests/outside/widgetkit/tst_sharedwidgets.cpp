// The shared widgets that many windows build on: the busy indicator, the dialog frame, the
// short pop-up message and the contact picker behave as their callers rely on.

#include "peopleengine.h"
#include "sharedui.h"
#include "testenv.h"
#include "widgetkit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using VunEngine::ClusterID;
using VunEngine::ClusterInfo;
using VunEngine::ContactsEngine;

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void spinnerDisablesItsParentWhileSpinning();
    void spinnerCompleteShowsTextThenStops();
    void dialogOwnsContentAndCloseRejects();
    void popupShowsPlainTextAndGoes();
    void pickerReportsCheckedContacts();
};

void TestSharedWidgets::spinnerDisablesItsParentWhileSpinning()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    WaitingSpinnerWidget spinner(&window, true, true);
    spinner.setText("Loading");
    QVERIFY(!spinner.isVisible());
    spinner.start();
    QVERIFY(spinner.isSpinning());
    QVERIFY(spinner.isVisible());
    QVERIFY(!window.isEnabled());
    // geometry() is in the parent's coordinates, so it compares directly with the window's rect:
    // 400 by 300 gives the centre (199, 149).
    QCOMPARE(spinner.geometry().center(), window.rect().center());
    spinner.stop();
    QVERIFY(!spinner.isSpinning());
    QVERIFY(!spinner.isVisible());
    QVERIFY(window.isEnabled());
}

void TestSharedWidgets::spinnerCompleteShowsTextThenStops()
{
    QWidget window;
    window.show();
    WaitingSpinnerWidget spinner(&window, false, true);
    spinner.start();
    spinner.complete("set success");
    QCOMPARE(spinner.text(), QString("set success"));
    QVERIFY(spinner.isVisible());
    // complete() leaves the spinner up for a while and it then hides by itself. The wait runs the
    // event loop, and three times the show time leaves slack for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(!spinner.isVisible(), WaitingSpinnerWidget::kCompleteShowMs * 3);
    QVERIFY(!spinner.isSpinning());
    QVERIFY(window.isEnabled());
}

void TestSharedWidgets::dialogOwnsContentAndCloseRejects()
{
    // The label is on the heap because the dialog takes it over and deletes it; the guarded
    // pointer lets the last check see that deletion.
    QPointer<QWidget> content = new QLabel("form");
    auto *dialog = new VunDialog(content, "Share File", false, true);
    QCOMPARE(content->parentWidget(), dialog);
    QCOMPARE(dialog->title(), QString("Share File"));
    dialog->show();
    QPushButton *close = dialog->titleBar()->closeButton();
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->isVisible());
    delete dialog;
    QVERIFY(content.isNull());
}

void TestSharedWidgets::popupShowsPlainTextAndGoes()
{
    QWidget window;
    window.show();
    // The tags would be rendered as bold if the label guessed the format. Keeping them in the text
    // shows that a message is never taken as markup.
    SimpleMessagePopup::popupSimpleMessage("<b>Report finished</b>", &window);
    QCOMPARE(SimpleMessagePopup::lastMessage(), QString("<b>Report finished</b>"));
    auto *popup = window.findChild<SimpleMessagePopup *>();
    QVERIFY(popup);
    QCOMPARE(popup->textFormat(), Qt::PlainText);
    // The pop-up deletes itself, so a guarded pointer has to do the watching; a plain one would
    // dangle.
    QPointer<SimpleMessagePopup> guard = popup;
    QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), SimpleMessagePopup::kShowMs * 3);
}

void TestSharedWidgets::pickerReportsCheckedContacts()
{
    auto *engine = ContactsEngine::instance();
    // The engine is shared by the whole process, so the test empties it before and after use.
    engine->clearClusterInfos();
    // Bo goes in before Al, so finding Al in row 0 cannot come from the order of adding.
    engine->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(2, 1), "Bo"));
    engine->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(1, 1), "Al"));
    engine->addClusterInfo(QSharedPointer<ClusterInfo>::create(ClusterID(9, 2), "Group"));

    ContactsSelectWidget picker(1, ClusterID(9, 2), false);
    auto *list = picker.findChild<QListWidget *>();
    QCOMPARE(list->count(), 2); // the excluded chat is not offered
    QCOMPARE(list->item(0)->text(), QString("Al"));
    QVERIFY(picker.getSelectedContacts().isEmpty());
    // An ID that is not on offer is dropped: of these two, only (2, 1) comes back as selected.
    picker.setSelectedContacts({ ClusterID(2, 1), ClusterID(9, 2) });
    QCOMPARE(picker.getSelectedContacts(), QList<ClusterID> { ClusterID(2, 1) });

    QSignalSpy ok(&picker, &ContactsSelectWidget::clickBtnOk);
    QTest::mouseClick(picker.okButton(), Qt::LeftButton);
    QCOMPARE(ok.count(), 1);

    ContactsSelectWidget single(1, ClusterID(), true);
    single.setSelectedContacts({ ClusterID(1, 1) });
    // With single choice on, checking row 1 (Bo) has to uncheck Al, so one ID is left and not two.
    single.findChild<QListWidget *>()->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(single.getSelectedContacts(), QList<ClusterID> { ClusterID(2, 1) });
    engine->clearClusterInfos();
}

VUN_TEST_MAIN(TestSharedWidgets)
#include "tst_sharedwidgets.moc"
