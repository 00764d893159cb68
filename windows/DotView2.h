#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// The colour-temperature chart shown inside a menu entry. A click on it colours the lamps of its target:
// `string2` is "All", "Group" (with the group's name in `string3`) or a lamp index text;
// `string` holds the lamp label of a lamp's own chart.
class DotView2 : public QWidget {
public:
    // The frame passed is not used: the view takes the size of its chart image, at (0, 0).
    static DotView2* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

    QString string() const { return m_string; }
    void setString(const QString& text) { m_string = text; }
    QString string2() const { return m_string2; }
    void setString2(const QString& text) { m_string2 = text; }
    QString string3() const { return m_string3; }
    void setString3(const QString& text) { m_string3 = text; }

private:
    explicit DotView2(QWidget* parent);

    QString m_string;
    QString m_string2;
    QString m_string3;
};
