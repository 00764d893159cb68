#pragma once

#include "platform/Color.h"

#include <QObject>
#include <QPointer>

class ColorWell;
class QColorDialog;

// The one colour panel of the application: a non-modal colour dialog without OK or Cancel, whose
// every colour change goes at once to the well activated last, and to no other. Wells attach
// themselves through ColorWell::activate().
class ColorPanel : public QObject {
    Q_OBJECT
public:
    // Made on first use over the running QApplication and kept for the whole run.
    static ColorPanel& sharedColorPanel();

    // The well that receives the panel's colours, or null.
    ColorWell* well() const { return m_well; }
    Color color() const;
    bool isVisible() const;
    // The dialog itself, where the user picks colours.
    QColorDialog* dialog() const { return m_dialog; }

private:
    friend class ColorWell;
    ColorPanel();
    void attach(ColorWell* well);
    void release();
    void colorChanged(const QColor& color);

    QColorDialog* m_dialog;
    QPointer<ColorWell> m_well;
    bool m_ownsWell = false;
    bool m_settingColor = false;
};
