#include "ScreenText.h"

#include "DesktopDriver.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Screen text is small: tesseract reads it far better twice as large, and with more contrast
// (dark text on a default button's tinted face).
constexpr int scale = 2;

QString lettersAndDigits(const QString& text) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]"));
    return text.toLower().remove(others);
}

} // namespace

bool ScreenText::holds(const QString& text, const QString& wanted) {
    const QString needle = lettersAndDigits(wanted);
    return !needle.isEmpty() && lettersAndDigits(text).contains(needle);
}

QList<ScreenText::Line> ScreenText::linesIn(QRect area) {
    QTemporaryDir work;
    const QString shot = work.filePath("shot.png");
    const QString large = work.filePath("large.png");
    if (!DesktopDriver::screenshot(shot, area) ||
        !DesktopDriver::runTool("convert", {shot, "-resize", QStringLiteral("%1%").arg(scale * 100), "-colorspace",
                                            "Gray", "-level", "20%,80%", large}))
        return {};
    // Sparse text: menus and windows hold short texts between controls, not paragraphs.
    // One thread: on a busy machine tesseract's own threads make it a hundred times slower.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    const auto tsv = DesktopDriver::runTool("tesseract", {large, "stdout", "--psm", "11", "tsv"}, environment);
    if (!tsv)
        return {};

    // Columns: level page block paragraph line word left top width height confidence text.
    QMap<QString, Line> lines;
    QStringList order;
    for (const QString& row : tsv->split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = row.split('\t');
        if (cells.size() < 12 || cells[0] != QLatin1String("5") || cells[11].trimmed().isEmpty())
            continue;
        const QString key = cells.mid(1, 4).join('.');
        const QRect word(area.x() + cells[6].toInt() / scale, area.y() + cells[7].toInt() / scale,
                         cells[8].toInt() / scale + 1, cells[9].toInt() / scale + 1);
        if (!lines.contains(key))
            order << key;
        Line& line = lines[key];
        line.text = line.text.isEmpty() ? cells[11] : line.text + ' ' + cells[11];
        line.box = line.box.isNull() ? word : line.box.united(word);
    }
    QList<Line> result;
    for (const QString& key : order)
        result << lines.value(key);
    std::stable_sort(result.begin(), result.end(),
                     [](const Line& a, const Line& b) { return a.box.center().y() < b.box.center().y(); });
    return result;
}
