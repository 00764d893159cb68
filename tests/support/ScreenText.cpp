#include "ScreenText.h"

#include "DesktopDriver.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Screen text is small: tesseract reads it far better twice as large.
constexpr int scale = 2;

// Two readings of the same shot, as no one contrast serves all text: more contrast for dark text
// on a tinted face (a default button, a highlighted entry), and a hard threshold for the light
// grey of disabled entries and headings.
const QList<QStringList> readings{{"-level", "20%,80%"}, {"-threshold", "85%"}};

// The text without case, blanks and punctuation, and with the letters that OCR takes for digits
// folded into those digits ("Ooff00" is 00ff00).
QString lettersAndDigits(const QString& text) {
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]"));
    return text.toLower().remove(others).replace('o', '0').replace('l', '1').replace('i', '1');
}

// Lines of tesseract's word table. Columns: level page block paragraph line word left top width
// height confidence text.
QList<ScreenText::Line> linesOfTable(const QString& tsv, QPoint origin) {
    QMap<QString, ScreenText::Line> lines;
    QStringList order;
    for (const QString& row : tsv.split('\n', Qt::SkipEmptyParts)) {
        const QStringList cells = row.split('\t');
        if (cells.size() < 12 || cells[0] != QLatin1String("5") || cells[11].trimmed().isEmpty())
            continue;
        const QString key = cells.mid(1, 4).join('.');
        const QRect word(origin.x() + cells[6].toInt() / scale, origin.y() + cells[7].toInt() / scale,
                         cells[8].toInt() / scale + 1, cells[9].toInt() / scale + 1);
        if (!lines.contains(key))
            order << key;
        ScreenText::Line& line = lines[key];
        line.text = line.text.isEmpty() ? cells[11] : line.text + ' ' + cells[11];
        line.box = line.box.isNull() ? word : line.box.united(word);
    }
    QList<ScreenText::Line> result;
    for (const QString& key : order)
        result << lines.value(key);
    return result;
}

} // namespace

bool ScreenText::holds(const QString& text, const QString& wanted) {
    const QString needle = lettersAndDigits(wanted);
    return !needle.isEmpty() && lettersAndDigits(text).contains(needle);
}

QList<ScreenText::Line> ScreenText::linesIn(QRect area) {
    QTemporaryDir work;
    const QString shot = work.filePath("shot.png");
    if (!DesktopDriver::screenshot(shot, area))
        return {};
    // One thread: on a busy machine tesseract's own threads make it a hundred times slower.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OMP_THREAD_LIMIT", "1");
    QList<Line> result;
    for (const QStringList& contrast : readings) {
        const QString large = work.filePath("large.png");
        if (!DesktopDriver::runTool(
                "convert", QStringList{shot, "-resize", QStringLiteral("%1%").arg(scale * 100), "-colorspace", "Gray"} +
                               contrast + QStringList{large}))
            return {};
        // Sparse text: menus and windows hold short texts between controls, not paragraphs.
        const auto tsv = DesktopDriver::runTool("tesseract", {large, "stdout", "--psm", "11", "tsv"}, environment);
        if (!tsv)
            return {};
        result += linesOfTable(*tsv, area.topLeft());
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Line& a, const Line& b) { return a.box.center().y() < b.box.center().y(); });
    return result;
}
