#pragma once
// The jobs an object started on Qt's global thread pool, held so that the object can wait for
// them: the holder's destruction waits for every job still running. A job is let go once it
// has finished and another comes, so a long session keeps a short list.
//
// Used from the owner's thread only.

#include <QFuture>
#include <QFutureSynchronizer>

class PoolJobs
{
public:
    // Holds `job`; the jobs that have finished meanwhile are let go.
    void keep(const QFuture<void> &job);
    // Waits for every job held, then holds none.
    void waitForAll();

private:
    QFutureSynchronizer<void> jobs;
};
