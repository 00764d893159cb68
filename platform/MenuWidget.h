#pragma once

#include <QMenu>
#include <QSize>

#include <functional>

class QKeyEvent;
class QMouseEvent;

// The QMenu a Menu draws with. A menu taller than its screen scrolls, as long menus do elsewhere,
// instead of spreading into columns beyond the screen's edge. Entries can be added in one batch:
// a shown QMenu lays itself out anew for every entry added, which makes adding many entries one by
// one cost the square of their number. Keys the menu itself does not use go to `keyEquivalent`
// first.
class MenuWidget : public QMenu {
    Q_OBJECT
public:
    MenuWidget();

    // While a batch runs the menu keeps the size it had, and the one who ends it gives it its new
    // size once.
    void beginBatch();
    void endBatch();

    // Returns true when it used the key.
    void setKeyEquivalentHandler(std::function<bool(const QKeyEvent&)> handler) {
        m_keyEquivalent = std::move(handler);
    }

    // The view an entry shows in place of its title, or null.
    void setEntryViewHandler(std::function<QWidget*(const QAction*)> handler) { m_entryView = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* viewAt(const QPoint& position) const;
    void closeSubmenus();

    int m_batchDepth = 0;
    QSize m_sizeDuringBatch;
    std::function<bool(const QKeyEvent&)> m_keyEquivalent;
    std::function<QWidget*(const QAction*)> m_entryView;
};
