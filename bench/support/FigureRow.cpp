/*
 * Formats benchmark figures with their units and prints each as a markdown table row on standard
 * output; ratio and limit rows format numbers through the given unit function and judge with a
 * strict less-than, so a figure equal to its target is not met.
 */
#include "support/FigureRow.h"

#include <QTextStream>

namespace Bench {

namespace {

QString verdict(bool met) {
    return met ? QStringLiteral("met") : QStringLiteral("NOT met");
}

} // namespace

QString microseconds(double value) {
    // From 1000 on the value is shown in milliseconds: 1240 gives "1.24 ms", 999.9 gives "999.9
    // us".
    if (value >= 1000)
        return QString::number(value / 1000, 'f', 2) + QStringLiteral(" ms");
    return QString::number(value, 'f', 1) + QStringLiteral(" us");
}

QString megabytes(double bytes) {
    return QString::number(bytes / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

void printRow(const QString& figure, const QString& ours, const QString& peer, const QString& verdictText) {
    QTextStream(stdout) << "| " << figure << " | " << ours << " | " << peer << " | " << verdictText << " |" << Qt::endl;
}

void printRatioRow(const QString& figure, double ours, double peer, double targetRatio, QString (*unit)(double)) {
    // A peer of 0 gives a ratio of 0, which is judged met.
    const double ratio = peer > 0 ? ours / peer : 0;
    printRow(figure, unit(ours), unit(peer),
             QStringLiteral("%1x (target < %2x): %3")
                 .arg(QString::number(ratio, 'f', 2), QString::number(targetRatio), verdict(ratio < targetRatio)));
}

void printLimitRow(const QString& figure, double ours, double limit, QString (*unit)(double)) {
    printRow(figure, unit(ours), QStringLiteral("target < ") + unit(limit), verdict(ours < limit));
}

} // namespace Bench
