/*
 * Parses typed colour texts by hand, one character at a time, so no text is refused. The hex
 * reader accumulates into a 64-bit value that stops at the 32-bit maximum. The decimal reader
 * measures the longest valid number prefix and passes just that prefix to strtod_l under the C
 * locale.
 */
#include "model/ColorText.h"

#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

qsizetype skipSpace(const QString& text, qsizetype at) {
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    return at;
}

bool isDecimalDigit(const QString& text, qsizetype at) {
    return at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9');
}

qsizetype skipDigits(const QString& text, qsizetype at) {
    while (isDecimalDigit(text, at))
        ++at;
    return at;
}

int hexDigit(QChar character) {
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

quint32 hexValue(const QString& text) {
    qsizetype at = skipSpace(text, 0);
    // With fewer than two characters left, the shorter text simply fails to match, so "0" alone is
    // read as a digit. "0x" with no digits after it gives 0.
    if (text.mid(at, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        at += 2;
    quint64 value = 0;
    for (; at < text.size() && hexDigit(text.at(at)) >= 0; ++at) {
        value = value * 16 + quint64(hexDigit(text.at(at)));
        // Stops as soon as the value passes 32 bits: nine digits such as "123456789" give
        // FFFFFFFF, which masks to white.
        if (value > std::numeric_limits<quint32>::max())
            return std::numeric_limits<quint32>::max();
    }
    return quint32(value);
}

// The number syntax is checked above, so strtod only ever sees plain ASCII digits, sign, point and
// exponent; the C locale keeps the point a point wherever the desktop's locale says otherwise.
double cDouble(const QByteArray& number) {
    // Made once on the first call and kept for the rest of the process.
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(number.constData(), nullptr, cLocale);
}

} // namespace

Color colorFromHexText(const QString& text) {
    // "#336699" gives 0x336699, so red 0x33, green 0x66 and blue 0x99, each over 255.
    const quint32 v = hexValue(text.startsWith(QLatin1Char('#')) ? text.mid(1) : text);
    return Color::deviceRGB(((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0);
}

double decimalValue(const QString& text) {
    const qsizetype start = skipSpace(text, 0);
    qsizetype at = start;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
        ++at;
    const qsizetype integerDigits = skipDigits(text, at) - at;
    at += integerDigits;
    qsizetype fractionDigits = 0;
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        // The point is consumed only when some digit stands on either side: "5." and ".5" are
        // numbers, while "." alone reaches the zero return below.
        fractionDigits = skipDigits(text, at + 1) - (at + 1);
        if (integerDigits + fractionDigits > 0)
            at += 1 + fractionDigits;
    }
    if (integerDigits + fractionDigits == 0)
        return 0;
    // An exponent counts only when a digit follows: "2e3" reads 2000, while "1e" and "1e+" stop
    // before the e and read 1.
    if (at < text.size() && (text.at(at) == QLatin1Char('e') || text.at(at) == QLatin1Char('E'))) {
        qsizetype exponent = at + 1;
        if (exponent < text.size() && (text.at(exponent) == QLatin1Char('+') || text.at(exponent) == QLatin1Char('-')))
            ++exponent;
        if (isDecimalDigit(text, exponent))
            at = skipDigits(text, exponent);
    }
    // Only the measured prefix goes to strtod, so trailing text never affects the result: "
    // -1.5e2abc" passes "-1.5e2" and gives −150.
    return cDouble(text.mid(start, at - start).toLatin1());
}

Color colorFromRGBTexts(const QString& red, const QString& green, const QString& blue) {
    // Each component is its text's decimal value over 255: "51" gives 0.2.
    return Color::deviceRGB(decimalValue(red) / 255, decimalValue(green) / 255, decimalValue(blue) / 255);
}
