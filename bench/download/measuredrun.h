#pragma once
// Runs a program to its end and measures it: wall time, CPU time (user + system) and peak
// resident memory, as the kernel accounts them for the child. Shared by the benchmarks that
// compare the system's tools with their peers.

#include "benchstats.h"

#include <QString>
#include <QStringList>
#include <QVector>

struct Measurement
{
    int exitCode = -1;
    double wallSeconds = 0;
    double cpuSeconds = 0;
    double peakMiB = 0;
};

// Starts `program` with `arguments` (no shell), standard output and error to /dev/null unless
// `quiet` is false.
Measurement runMeasured(const QString &program, const QStringList &arguments, bool quiet = true);

