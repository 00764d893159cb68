#include "platform/PlainToolTip.h"

#include "platform/Menu.h"
#include "platform/MenuItem.h"

#include <QHelpEvent>
#include <QMenu>
#include <QTextDocument>
#include <QToolTip>

#include <functional>

namespace {

// Shows the tool tip it finds at a point of its widget. A text that does not look like markup
// goes Qt's own way.
class PlainToolTipFilter : public QObject {
public:
    using ToolTipAt = std::function<QString(const QPoint& position)>;

    PlainToolTipFilter(QWidget* widget, ToolTipAt toolTipAt) : QObject(widget), m_toolTipAt(std::move(toolTipAt)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = m_toolTipAt(help->pos());
        if (!Qt::mightBeRichText(text))
            return false;
        // Rich text that reads as the plain text, its blanks and line breaks kept. The event is
        // taken, or the widgets around would show their own tool tip over it.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpacePre),
                           static_cast<QWidget*>(watched));
        help->accept();
        return true;
    }

private:
    const ToolTipAt m_toolTipAt;
};

} // namespace

void showToolTipAsPlainText(QWidget* widget) {
    new PlainToolTipFilter(widget, [widget](const QPoint&) { return widget->toolTip(); });
}

void showToolTipsAsPlainText(Menu& menu) {
    QMenu* shown = menu.qMenu();
    // The filter goes with the QMenu, which the menu owns.
    new PlainToolTipFilter(shown, [shown](const QPoint& position) {
        const MenuItem* item = MenuItem::ofAction(shown->actionAt(position));
        return item && shown->toolTipsVisible() ? item->toolTip() : QString();
    });
}
