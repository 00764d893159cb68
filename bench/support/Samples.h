/*
 * Collects round durations in microseconds, converting a timer's nanoseconds, and timeRounds times
 * a callable repeatedly with a fresh timer around each call alone, returning one sample per round
 * and none when rounds is 0 or less.
 */
#pragma once

#include <QElapsedTimer>

#include <vector>

namespace Bench {

// Durations of repeated rounds, in microseconds.
class Samples {
public:
    void add(double microseconds) { m_values.push_back(microseconds); }
    // 2500000 ns becomes 2500 us.
    void addElapsed(const QElapsedTimer& timer) { add(double(timer.nsecsElapsed()) / 1000.0); }
    void addAll(const Samples& other) { m_values.insert(m_values.end(), other.m_values.begin(), other.m_values.end()); }
    double median() const;
    double mean() const;
    bool empty() const { return m_values.empty(); }

private:
    std::vector<double> m_values;
};

// Times each call of work.
template <class Work> Samples timeRounds(int rounds, Work work) {
    Samples samples;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        samples.addElapsed(timer);
    }
    return samples;
}

} // namespace Bench
