#include "platform/MenuWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QWindow>

namespace {

class ScrollingMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// One for every menu; it follows the application's style and goes with the application.
QStyle* scrollingMenuStyle() {
    static QPointer<ScrollingMenuStyle> style;
    if (!style) {
        style = new ScrollingMenuStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

MenuWidget::MenuWidget() {
    setStyle(scrollingMenuStyle());
}

void MenuWidget::beginBatch() {
    if (m_batchDepth++ == 0)
        m_sizeDuringBatch = size();
}

void MenuWidget::endBatch() {
    --m_batchDepth;
}

QSize MenuWidget::sizeHint() const {
    return m_batchDepth > 0 ? m_sizeDuringBatch : QMenu::sizeHint();
}

void MenuWidget::keyPressEvent(QKeyEvent* event) {
    if (m_keyEquivalent && m_keyEquivalent(*event))
        return;
    const bool choosing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (choosing && m_entryView && activeAction() && m_entryView(activeAction())) {
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

// A press reaches the menu itself on a view's row either from a spot of the view that takes no
// presses, or because a submenu stood open. Only the second is handed on: with the submenus closed
// Qt gives the press, and the drag and release after it, to the control under the pointer.
void MenuWidget::mousePressEvent(QMouseEvent* event) {
    if (!viewAt(event->position().toPoint())) {
        QMenu::mousePressEvent(event);
        return;
    }
    event->accept();
    if (QApplication::activePopupWidget() == this || !windowHandle())
        return;
    closeSubmenus();
    QMouseEvent again(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(windowHandle(), &again);
}

void MenuWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (viewAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

QWidget* MenuWidget::viewAt(const QPoint& position) const {
    const QAction* action = actionAt(position);
    QWidget* view = action && m_entryView ? m_entryView(action) : nullptr;
    return view && view->isVisible() && view->geometry().contains(position) ? view : nullptr;
}

void MenuWidget::closeSubmenus() {
    while (QWidget* open = QApplication::activePopupWidget()) {
        if (open == this)
            return;
        open->close();
        // A pop-up that will not close is hidden at least, as Qt does for a press outside it.
        if (QApplication::activePopupWidget() == open)
            open->hide();
    }
}

#include "MenuWidget.moc"
