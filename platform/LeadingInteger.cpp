/*
 * Parses a leading signed decimal integer, clamping values that overflow the 64-bit range.
 */
#include "platform/LeadingInteger.h"

#include <limits>

qint64 leadingInteger(QStringView text) {
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    const bool negative = at < text.size() && text.at(at) == u'-';
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        ++at;
    // Accumulated as a negative number, whose range reaches one further than the positive one.
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    qint64 value = 0;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at) {
        const int digit = text.at(at).unicode() - u'0';
        // Stops before value * 10 - digit would go below the lowest value. For example,
        // -9223372036854775809 stops at the lowest value.
        if (value < (lowest + digit) / 10) {
            value = lowest;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // A positive text that reached the lowest value cannot be negated, so it becomes the largest
    // value; for example, "9223372036854775808" gives the largest value.
    return value == lowest ? std::numeric_limits<qint64>::max() : -value;
}
