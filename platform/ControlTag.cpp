/*
 * Stores the tag as a dynamic Qt property. A missing property converts to 0, and null controls are
 * ignored.
 */
#include "platform/ControlTag.h"

#include <QObject>
#include <QVariant>

namespace {
constexpr const char* tagProperty = "lumettaTag";
}

qint64 controlTag(const QObject* control) {
    return control ? control->property(tagProperty).toLongLong() : 0;
}

void setControlTag(QObject* control, qint64 tag) {
    if (control)
        control->setProperty(tagProperty, tag);
}
