#pragma once

#include "model/LampTarget.h"
#include "platform/WindowController.h"

#include <QString>

#include <memory>

class QDateTimeEdit;
class QLineEdit;
class QWidget;

// The alarm window: flashes its target lamps when it opens, and on "Set Alarm" closes and gives
// each target lamp one bridge schedule that switches it on or off at the chosen time (a time
// already past moves to the same clock time on the next day). The target is "All", a lamp label,
// or a group's name with the marker "Group" in name2. Its bridge replies keep the controller
// alive, so a reply after the window closed still reads the window's fields; a schedule the
// bridge refuses is told in a desktop notification that names its lamp.
class TimerWindowController : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<TimerWindowController> initWithWindowNibName(const QString& windowNibName);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QString name2() const { return m_name2; }
    void setName2(const QString& name2) { m_name2 = name2; }

    QLineEdit* alarmname() const { return m_alarmname; }
    QLineEdit* description() const { return m_description; }
    QDateTimeEdit* datePicker() const { return m_DatePicker; }
    // The on/off choice: its rows are the buttons of its layout, row 0 for on.
    QWidget* matrix() const { return m_matrix; }
    bool switchOn() const { return m_SwitchOn; }

    void matrixAction(QObject* sender);
    void setAlarm(QObject* sender);

    // The schedule's time, in local time as "yyyy-MM-dd'T'HH:mm:ss": the picker's moment, or its
    // clock time on the next day when that moment is not in the future.
    QString timeText() const;

private:
    explicit TimerWindowController(const QString& windowNibName) : WindowController(windowNibName) {}
    void bindOutlets(InterfaceLoader& loader) override;
    void awakeFromNib() override;
    LampTarget target() const { return LampTarget::alarmWindowTarget(m_name, m_name2); }
    int selectedRow() const;

    QString m_name;
    QLineEdit* m_alarmname = nullptr;
    QLineEdit* m_description = nullptr;
    QDateTimeEdit* m_DatePicker = nullptr;
    QWidget* m_matrix = nullptr;
    bool m_SwitchOn = true;
    QString m_name2;
};
