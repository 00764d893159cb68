/*
 * Turns menu entries and the views inside them into one-line texts that tests compare.
 * describeEntry adds each attribute an item has, in a fixed order. describeView picks a form by
 * the widget's type and recurses into a holder's direct children. describeEntries applies
 * describeEntry to a range of a menu. LocalisationMarker installs itself as an application
 * translator for its lifetime and wraps every "Strings" lookup in « and ».
 */
#include "MenuDescription.h"

#include "ShownText.h"
#include "app/ViewHolder.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaPreset.h"
#include "platform/ControlTag.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "windows/DotView.h"
#include "windows/DotView2.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

// Escapes only newline and tab, so a quote inside the text stays as it is; a text a<TAB>b becomes
// "a\tb".
QString quoted(QString text) {
    text.replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
    return u'"' + text + u'"';
}

QString sizeText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Size first, then the position within the parent, for example "180x25 at 10,7".
QString placeText(const QWidget* widget) {
    return QStringLiteral("%1 at %2,%3").arg(sizeText(widget->size())).arg(widget->x()).arg(widget->y());
}

// Groups and presets are recognised by the shared_ptr type stored in the variant; anything else
// falls back to its string conversion, quoted.
QString representedText(const QVariant& object) {
    if (auto group = object.value<std::shared_ptr<RZLumettaGroup>>())
        return QStringLiteral("group:") + group->name();
    if (auto preset = object.value<std::shared_ptr<RZLumettaPreset>>())
        return QStringLiteral("preset:") + preset->name();
    return quoted(object.toString());
}

// The three strings of a chart view, each quoted and joined by '|'.
template <class View> QString chartText(const char* kind, const View* view) {
    return QStringLiteral("%1 %2 %3|%4|%5")
        .arg(QLatin1String(kind), placeText(view), quoted(view->string()), quoted(view->string2()),
             quoted(view->string3()));
}

// Only checkboxes and buttons pass withTag, so only they show a tag.
QString tipAndTag(const QWidget* control, bool withTag) {
    QString text = QStringLiteral(" tip=") + quoted(control->toolTip());
    if (withTag)
        text += QStringLiteral(" tag=%1").arg(controlTag(control));
    return text;
}

} // namespace

QString describeView(const QWidget* view) {
    if (!view)
        return QStringLiteral("none");
    // The checks run in order and the first type that matches decides the form.
    if (auto* chart = dynamic_cast<const DotView*>(view))
        return chartText("DotView", chart);
    if (auto* chart = dynamic_cast<const DotView2*>(view))
        return chartText("DotView2", chart);
    // A slider shows its size, range and value but not its position, for example "slider 100x20
    // 0-100 value=50 tip=""".
    if (auto* slider = qobject_cast<const QSlider*>(view))
        return QStringLiteral("slider %1 %2-%3 value=%4")
                   .arg(sizeText(slider->size()))
                   .arg(slider->minimum())
                   .arg(slider->maximum())
                   .arg(slider->value()) +
               tipAndTag(slider, false);
    if (auto* box = qobject_cast<const QCheckBox*>(view))
        return QStringLiteral("checkbox %1 %2 %3")
                   .arg(quoted(box->text()), placeText(box), box->isChecked() ? "on" : "off") +
               tipAndTag(box, true);
    if (auto* button = qobject_cast<const QPushButton*>(view))
        return QStringLiteral("button %1 %2").arg(quoted(button->text()), placeText(button)) + tipAndTag(button, true);
    if (auto* field = qobject_cast<const QLineEdit*>(view))
        return QStringLiteral("field %1").arg(placeText(field)) + tipAndTag(field, false);
    if (auto* label = qobject_cast<const QLabel*>(view))
        return QStringLiteral("label %1 %2").arg(quoted(shownText(*label)), placeText(label));
    // Lists only direct children, each described in turn, so nested holders give nested braces.
    if (dynamic_cast<const ViewHolder*>(view)) {
        QStringList children;
        for (const QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            children << describeView(child);
        return QStringLiteral("holder %1 {%2}").arg(sizeText(view->size()), children.join(QStringLiteral(", ")));
    }
    // Any other widget shows only its class name and size.
    return QStringLiteral("%1 %2").arg(QLatin1String(view->metaObject()->className()), sizeText(view->size()));
}

QString describeEntry(const MenuItem& item) {
    if (item.isSeparatorItem())
        return QStringLiteral("---");
    QString text = quoted(item.title());
    if (item.hasAction())
        text += QStringLiteral(" action");
    if (!item.keyEquivalent().isEmpty())
        text += QStringLiteral(" key=") + item.keyEquivalent();
    if (!item.toolTip().isEmpty())
        text += QStringLiteral(" tip=") + quoted(item.toolTip());
    if (item.tag() != 0)
        text += QStringLiteral(" tag=%1").arg(item.tag());
    if (item.representedObject().isValid())
        text += QStringLiteral(" rep=") + representedText(item.representedObject());
    // An image name takes precedence; an image without one shows only its size.
    if (!item.imageName().isEmpty())
        text += QStringLiteral(" image=") + item.imageName();
    else if (!item.image().isNull())
        text += QStringLiteral(" image=") + sizeText(item.image().size());
    if (item.submenu())
        text += QStringLiteral(" submenu");
    if (item.view())
        text += QStringLiteral(" view=[") + describeView(item.view()) + u']';
    return text;
}

QStringList describeEntries(const Menu& menu, int from, int count) {
    QStringList lines;
    // With 10 items, from 8 and count 5, end is min(10, 13) = 10, giving entries 8 and 9; a
    // negative count runs to the last item.
    const int end = count < 0 ? menu.numberOfItems() : std::min(menu.numberOfItems(), from + count);
    for (int i = from; i < end; ++i)
        lines << describeEntry(*menu.itemAtIndex(i));
    return lines;
}

// Qt asks the most recently installed translator first, so this one answers before any translator
// installed earlier.
LocalisationMarker::LocalisationMarker() {
    QCoreApplication::installTranslator(this);
}

LocalisationMarker::~LocalisationMarker() {
    QCoreApplication::removeTranslator(this);
}

// Other contexts get a null string, which lets Qt go on to other translators or the source text.
QString LocalisationMarker::translate(const char* context, const char* sourceText, const char*, int) const {
    if (qstrcmp(context, "Strings") != 0)
        return QString();
    return QStringLiteral("«") + QString::fromUtf8(sourceText) + QStringLiteral("»");
}
