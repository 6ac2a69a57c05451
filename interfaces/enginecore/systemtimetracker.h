#pragma once
// Notices when the system clock is set: every two seconds it compares how far the wall
// clock moved with how far a steady clock (one that also counts suspended time) moved, and
// emits systemTimeChanged once per jump of more than 30 seconds either way.
//
// Meant to run on a thread of its own: move it there and connect the thread's started()
// to onStart().

#include <QObject>
#include <functional>

class QTimer;

class SystemTimeTracker : public QObject
{
    Q_OBJECT

public:
    struct Clock
    {
        std::function<qint64()> wallMs; // milliseconds since the epoch
        std::function<qint64()> steadyMs; // milliseconds since any fixed point
    };
    static constexpr qint64 kToleranceMs = 30000;
    static constexpr int kIntervalMs = 2000;

    explicit SystemTimeTracker(QObject *parent = nullptr);
    // With other clocks (tests).
    SystemTimeTracker(Clock clock, QObject *parent);

public slots:
    // Takes the clocks' readings as the reference and starts the periodic check.
    void onStart();
    // One comparison against the reference; a jump emits and becomes the new reference.
    void check();

signals:
    void systemTimeChanged();

private:
    void takeReference();

    Clock m_clock;
    QTimer *m_timer = nullptr;
    qint64 m_offset = 0; // wall minus steady at the reference
    bool m_started = false;
};
