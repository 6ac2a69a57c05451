#pragma once
// One update run for tests: makes an UpdateControl in the calling thread, starts it and
// records its step codes and texts, its error notice and its exit, until the run ends.
// `onStep` is called right at each step, before the run goes on, so a test can change the
// world between two steps.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class UpdateControl;

class UpdateRun : public QObject
{
    Q_OBJECT

public:
    using Step = QPair<int, QString>;

    UpdateRun();
    ~UpdateRun() override;

    // Starts the run and waits (event loop) until it has ended; false when it did not end in
    // time.
    bool run(int timeoutMs = 60000);
    // The run's stall check interval (its product value unless set), before run().
    void setStallInterval(int ms);

    // The first step after the description was read whose text starts with "Downloading" or
    // "Analyzing": the package the run chose.
    Step chosenStep() const;
    int count(int code, const QString &text) const;
    bool contains(const QString &text) const;

    std::function<void(int, const QString &)> onStep;
    QList<Step> steps;
    bool exited = false;
    bool noticed = false;
    QString noticeText;
    bool noticeShown = false;

private:
    UpdateControl *m_control = nullptr;
};
