/*
 * Turns the signals of one update into plain fields a test can read after the run. The constructor
 * connects before anything starts, so no step is missed; run() then spins the event loop until the
 * exit or the notice arrives.
 */
#include "updaterun.h"

#include "updatecontrol.h"

#include <QtTest>

UpdateRun::UpdateRun()
    : m_control(new UpdateControl)
{
    connect(m_control, &UpdateControl::updateStateChangeSignal, this,
            [this](int code, const QString &text) {
                // Recorded before the callback, so onStep already finds the current step in
                // `steps`.
                steps.append({ code, text });
                if (onStep)
                    onStep(code, text);
            });
    connect(m_control, &UpdateControl::updateErrorNoticeSignal, this,
            [this](const QString &text, bool shown) {
                noticed = true;
                noticeText = text;
                noticeShown = shown;
            });
    connect(m_control, &UpdateControl::updateExitSignal, this, [this]() { exited = true; });
}

UpdateRun::~UpdateRun()
{
    delete m_control;
}

void UpdateRun::setStallInterval(int ms)
{
    m_control->setStallInterval(ms);
}

bool UpdateRun::run(int timeoutMs)
{
    m_control->start();
    // The flags are not reset, so each run needs an object of its own.
    return QTest::qWaitFor([this]() { return exited || noticed; }, timeoutMs);
}

UpdateRun::Step UpdateRun::chosenStep() const
{
    bool described = false;
    for (const Step &step : steps) {
        if (step.first == UpdateControl::StepAnalyzeConfig) {
            // The step that reads the description is itself skipped, whatever its text starts
            // with.
            described = true;
            continue;
        }
        if (described
            && (step.second.startsWith(QLatin1String("Downloading"))
                || step.second.startsWith(QLatin1String("Analyzing"))))
            return step;
    }
    // No package chosen gives code 0 and an empty text.
    return {};
}

int UpdateRun::count(int code, const QString &text) const
{
    return steps.count({ code, text });
}

bool UpdateRun::contains(const QString &text) const
{
    for (const Step &step : steps) {
        if (step.second == text)
            return true;
    }
    return false;
}
