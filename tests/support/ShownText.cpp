/*
 * Reads, as plain characters, what a label or a tool tip puts on screen: toolTipShownAt sends a
 * tool-tip help event to the widget under the point, finds Qt's tip label among the visible
 * top-level widgets, and reads it through shownText, which goes by the label's text format.
 */
#include "ShownText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>

namespace {

// QToolTip's label, while a tip shows.
QLabel* shownToolTipLabel() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    }
    return nullptr;
}

// At once: QToolTip::hideText() leaves the tip a moment longer.
void hideToolTip() {
    if (QLabel* tip = shownToolTipLabel())
        tip->hide();
}

} // namespace

QString shownText(const QLabel& label) {
    QTextDocument document;
    switch (label.textFormat()) {
    case Qt::PlainText:
        return label.text();
    case Qt::AutoText:
        // AutoText counts as rich text only when Qt guesses markup; then it falls through to the
        // HTML case.
        if (!Qt::mightBeRichText(label.text()))
            return label.text();
        [[fallthrough]];
    case Qt::RichText:
        document.setHtml(label.text());
        break;
    case Qt::MarkdownText:
        document.setMarkdown(label.text());
        break;
    }
    return document.toPlainText();
}

QString toolTipShownAt(QWidget* window, const QPoint& position) {
    // Any earlier tip is hidden first, so that its label is not read as this one's.
    hideToolTip();
    QWidget* target = window->childAt(position);
    if (!target)
        target = window;
    QHelpEvent event(QEvent::ToolTip, target->mapFrom(window, position), window->mapToGlobal(position));
    QApplication::sendEvent(target, &event);
    const QLabel* tip = shownToolTipLabel();
    const QString shown = tip ? shownText(*tip) : QString();
    hideToolTip();
    return shown;
}
