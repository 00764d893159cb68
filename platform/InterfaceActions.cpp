/*
 * Wires each widget that names an action in its "action" property to the matching callback,
 * picking the signal by the widget's kind. A name with no matching action is skipped without a
 * word. A widget of a kind with no signal here is logged. Actions that no widget took up are
 * logged and returned.
 */
#include "platform/InterfaceActions.h"

#include "platform/ColorWell.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QComboBox>
#include <QWidget>
#include <QtDebug>

namespace {

// The casts are tried in this order, so a widget that matches several kinds gets only the first
// connection, and a well is caught before the button case.
bool connectControl(QWidget* control, const InterfaceAction& action) {
    // A well's click makes it the panel's well; its action is each colour the panel gives it.
    if (auto* well = qobject_cast<ColorWell*>(control)) {
        well->setAction([action](ColorWell* sender) { action(sender); });
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // The control is also the context object, so Qt drops the connection when the control is
        // destroyed.
        QObject::connect(button, &QAbstractButton::clicked, button, [button, action] { action(button); });
        return true;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        QObject::connect(view, &QAbstractItemView::clicked, view, [view, action] { action(view); });
        return true;
    }
    if (auto* popUp = qobject_cast<QComboBox*>(control)) {
        QObject::connect(popUp, &QComboBox::activated, popUp, [popUp, action] { action(popUp); });
        return true;
    }
    if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
        QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [slider, action] { action(slider); });
        return true;
    }
    return false;
}

} // namespace

QStringList connectInterfaceActions(QWidget* root, const QString& fileName,
                                    const QHash<QString, InterfaceAction>& actions) {
    QStringList unused = actions.keys();
    QList<QWidget*> controls = root->findChildren<QWidget*>();
    // findChildren returns only descendants, so the root is added first so that it can name an
    // action too.
    controls.prepend(root);
    for (QWidget* control : controls) {
        const QString name = control->property("action").toString();
        const auto action = actions.constFind(name);
        if (name.isEmpty() || action == actions.constEnd())
            continue;
        if (!connectControl(control, *action)) {
            qWarning().noquote()
                << QStringLiteral("%1: '%2' cannot send action %3").arg(fileName, control->objectName(), name);
            continue;
        }
        // Several controls may share one action; the name leaves the unused list once one of them
        // is wired.
        unused.removeAll(name);
    }
    // Sorted so that the warnings and the returned list come out in a stable order, not in the
    // hash's order.
    unused.sort();
    for (const QString& name : unused)
        qWarning().noquote() << QStringLiteral("%1: no control sends action %2").arg(fileName, name);
    return unused;
}
