#pragma once

// Figures the benchmarks report over their rounds.

#include <QVector>

#include <algorithm>

// The median of the rounds' values; 0 when there were none.
inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.isEmpty())
        return 0;
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}
