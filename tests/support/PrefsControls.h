#pragma once

#include "windows/RZLumettaPrefsViewController.h"

#include <QWidget>
#include <QtGlobal>

// A control of the preferences by its object name in their interface file
// (resources/ui/RZLumettaPrefsViewController.ui), the sheets and popover included; loads the view
// first when it is not loaded. A name the file lacks ends the test program, naming it.
template <class T> T* prefsControl(RZLumettaPrefsViewController& prefs, const char* objectName) {
    T* control = prefs.view()->window()->findChild<T*>(QLatin1String(objectName));
    if (!control)
        qFatal("The preferences hold no %s named %s", T::staticMetaObject.className(), objectName);
    return control;
}
