#include "platform/MenuWidget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>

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
    QMenu::keyPressEvent(event);
}

#include "MenuWidget.moc"
