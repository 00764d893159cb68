#pragma once

#include <QList>
#include <QRect>
#include <QString>

// Reads the text shown in an area of the screen with tesseract, so that tests find menu entries,
// buttons and labels by their titles as a user does.
class ScreenText {
public:
    struct Line {
        QString text;
        QRect box; // on the screen
    };

    // The lines of text in the area, top to bottom; empty when the tools failed.
    static QList<Line> linesIn(QRect area);
    // Whether text holds the words of wanted, case, blanks and punctuation aside.
    static bool holds(const QString& text, const QString& wanted);
};
