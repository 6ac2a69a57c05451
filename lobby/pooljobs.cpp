#include "pooljobs.h"

void PoolJobs::keep(const QFuture<void> &job)
{
    // The synchronizer only grows: restart it with the jobs still running.
    const QList<QFuture<void>> held = jobs.futures();
    jobs.clearFutures();
    for (const QFuture<void> &kept : held) {
        if (!kept.isFinished())
            jobs.addFuture(kept);
    }
    jobs.addFuture(job);
}

void PoolJobs::waitForAll()
{
    jobs.waitForFinished();
    jobs.clearFutures();
}
