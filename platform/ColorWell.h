#pragma once

#include "platform/Color.h"

#include <QAbstractButton>
#include <QRect>

#include <functional>

// A colour well: a swatch that the shared ColorPanel sends its colours to while the well is the
// panel's well. It may sit in a window (a click activates it) or be made in no view at all, as a
// stand-in for the button that opened the panel: it then carries that button's frame (geometry),
// tool tip and tag, and is never shown.
//
// Ownership: a well with a parent widget belongs to it. A well without a parent is kept by the
// panel from activate() on and deleted, later from the event loop, once another well takes its
// place; the caller must not delete it after activating it. A parentless well that is never
// activated is the caller's to delete.
class ColorWell : public QAbstractButton {
    Q_OBJECT
public:
    using Action = std::function<void(ColorWell* sender)>;

    // White, bordered, no tag, no action.
    explicit ColorWell(const QRect& frame = {}, QWidget* parent = nullptr);

    Color color() const { return m_color; }
    void setColor(const Color& color);

    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // Runs each time the panel gives the well a new colour, after color() has taken it.
    bool hasAction() const { return bool(m_action); }
    void setAction(Action action) { m_action = std::move(action); }
    void performAction();

    // Makes this the one well the panel reports to: the panel takes this well's colour (without
    // reporting it back), opens, and the well activated before is released. Activating the
    // panel's well again changes nothing.
    void activate();
    bool isActive() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Color m_color = Color::deviceRGB(1, 1, 1);
    bool m_bordered = true;
    qint64 m_tag = 0;
    Action m_action;
};
