/*
 * Translates fixed texts through Qt's installed translators, in the "Strings" context.
 */
#include "platform/Localized.h"

#include <QCoreApplication>

QString localized(const char* text) {
    return QCoreApplication::translate("Strings", text);
}
