#pragma once

#include "platform/Color.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class NewestOnly;
class QMouseEvent;

// A colour chart inside a menu entry, with a marker at the point last clicked. Every press and
// every release of the left or right button samples the screen under the pointer and writes that
// colour to the target lamps: `string2` is "All", "Group" (with the group's name in `string3`) or
// a lamp index text, read when the bridge answers; a click's writes go out also when its view is
// gone by then. While one click's writes are under way, only the newest click after it waits.
// `string` holds the lamp label of a lamp's own chart; the view never reads it.
class ChartView : public QWidget {
    Q_OBJECT
public:
    QString string() const { return m_string; }
    void setString(const QString& text) { m_string = text; }
    QString string2() const { return m_targets->string2; }
    void setString2(const QString& text) { m_targets->string2 = text; }
    QString string3() const { return m_targets->string3; }
    void setString3(const QString& text) { m_targets->string3 = text; }

    // The last click point, with the origin at the lower left and y growing upwards.
    QPointF center() const { return m_center; }
    double radius() const { return m_radius; }
    // Where the marker is drawn, in the widget's own coordinates (y growing downwards); empty when
    // there is no marker image.
    QRectF markerRect() const;

    // The chart's size, which menus and layouts give the view.
    QSize sizeHint() const override { return m_chartSize; }

    // One pick-and-write cycle each.
    void mouseDown(const QMouseEvent& event);
    void mouseUp(const QMouseEvent& event);
    void rightMouseDown(const QMouseEvent& event);
    void rightMouseUp(const QMouseEvent& event);

protected:
    // The view takes the size of the chart image, at (0, 0); zero size when there is none.
    ChartView(const QString& chartName, QWidget* parent);

    // The colour under `point` (global coordinates), or nothing where the screen cannot be read.
    virtual std::optional<Color> sampleAt(const QPoint& point) const = 0;
    // The colour temperature white lamps take for a click at `position` (the widget's own
    // coordinates) that sampled `sample`: by default the white nearest to the sample's tint.
    virtual long miredsAt(const QPointF& position, const Color& sample) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pickAndWrite(const QMouseEvent& event);

    const QString m_chartName;
    QSize m_chartSize;
    QPointF m_center{10, 10};
    const double m_radius = 5;
    QString m_string;
    // Shared with the reads a click started: they take the target as it stands when the bridge
    // answers, also when the menu and its view are gone by then.
    struct Targets {
        QString string2;
        QString string3;
    };
    const std::shared_ptr<Targets> m_targets = std::make_shared<Targets>();
    const std::shared_ptr<NewestOnly> m_sends;
};
