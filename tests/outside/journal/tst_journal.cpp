/*
 * Checks that the journal keeps calls in the order recorded, with their arguments, and that no
 * entry is lost when pool threads record at the same time.
 */
#include "journal.h"
#include "testenv.h"

#include <QtConcurrent>
#include <QtTest>

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void init() { Journal::clear(); }

    void keepsOrderAndArguments()
    {
        Journal::record("talkengine.init");
        Journal::record("CoreEngine.setUserInfo", { 42, QStringLiteral("nick") });
        Journal::record("talkengine.release");

        const QList<Journal::Entry> all = Journal::entries();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(1).call, QStringLiteral("CoreEngine.setUserInfo"));
        QCOMPARE(all.at(1).args, (QVariantList { 42, QStringLiteral("nick") }));
        QCOMPARE(Journal::calls("talkengine."),
                 (QStringList { "talkengine.init", "talkengine.release" }));
        QVERIFY(Journal::contains("talkengine.release"));
        // contains() wants the full call name, whereas calls() above takes a prefix.
        QVERIFY(!Journal::contains("talkengine"));
    }

    void recordsFromManyThreads()
    {
        QVector<int> items(2000);
        // blockingMap returns only after the last item is done, so the count below needs no
        // further waiting.
        QtConcurrent::blockingMap(items, [](int &) { Journal::record("pool.call"); });
        QCOMPARE(Journal::calls("pool.").size(), items.size());
    }
};

VUN_TEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
