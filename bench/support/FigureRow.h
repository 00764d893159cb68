#pragma once

#include <QString>

namespace Bench {

// "12.3 us", "1.24 ms", "58.1 MB": a figure with its unit.
QString microseconds(double value);
QString megabytes(double bytes);

// One markdown table row: | figure | ours | peer or target | ratio or verdict |
void printRow(const QString& figure, const QString& ours, const QString& peer, const QString& verdict);

// The row of a figure measured against a peer in the same run, judged by the ratio ours / peer.
void printRatioRow(const QString& figure, double ours, double peer, double targetRatio,
                   QString (*unit)(double) = microseconds);

// The row of a figure judged against a fixed limit.
void printLimitRow(const QString& figure, double ours, double limit, QString (*unit)(double));

} // namespace Bench
