/*
 * Drops each character in the control, line-separator or paragraph-separator category. Titles then
 * get every "[*]" doubled, so Qt does not read it as the unsaved-changes mark.
 */
#include "platform/DisplayText.h"

namespace {

// Line and paragraph separators break a line as a newline does.
bool isControl(QChar character) {
    const QChar::Category category = character.category();
    return category == QChar::Other_Control || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

} // namespace

QString withoutControlCharacters(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    // Tab and newline are Other_Control, so they go too.
    for (const QChar character : text) {
        if (!isControl(character))
            shown.append(character);
    }
    return shown;
}

QString windowTitleText(const QString& text) {
    return withoutControlCharacters(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}
