/*
 * Summarises recorded round durations; both statistics return 0 when nothing was recorded, and the
 * median sorts a copy, so the recorded order is kept.
 */
#include "support/Samples.h"

#include <algorithm>
#include <numeric>

namespace Bench {

double Samples::median() const {
    if (m_values.empty())
        return 0;
    std::vector<double> sorted = m_values;
    std::sort(sorted.begin(), sorted.end());
    const size_t middle = sorted.size() / 2;
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::mean() const {
    if (m_values.empty())
        return 0;
    return std::accumulate(m_values.begin(), m_values.end(), 0.0) / double(m_values.size());
}

} // namespace Bench
