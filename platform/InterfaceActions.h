#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QWidget;

using InterfaceAction = std::function<void(QObject* sender)>;

// Wires the controls of a loaded interface file to their actions by name: a control names its
// action in the dynamic property "action". Buttons and item views send it when clicked, pop-ups when the user
// chooses an entry, sliders whenever their value changes (a continuous slider while it is dragged; set a value
// under a QSignalBlocker to send nothing), colour wells for every colour the colour panel gives them. Returns the
// actions that no control names (logged with the file's name).
QStringList connectInterfaceActions(QWidget* root, const QString& fileName,
                                    const QHash<QString, InterfaceAction>& actions);
