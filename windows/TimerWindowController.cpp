/*
 * Drives the alarm window. Opening sets the picker to now, chooses switching on and flashes the
 * target. Set Alarm sends one schedule for each target lamp and then closes the window. The on/off
 * choice lives in m_SwitchOn, which the matrix action sets from whichever layout row is checked.
 * timeText turns the picker's moment into the schedule's local time string, and every bridge reply
 * works out the target from name and name2 when it arrives.
 */
#include "windows/TimerWindowController.h"

#include "bridge/RZHueLight.h"
#include "model/LampTargetOperation.h"
#include "platform/DisplayText.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "windows/AlarmMoment.h"
#include "windows/RefusalNotice.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>

std::shared_ptr<TimerWindowController> TimerWindowController::initWithWindowNibName(const QString& windowNibName) {
    return std::shared_ptr<TimerWindowController>(new TimerWindowController(windowNibName));
}

void TimerWindowController::bindOutlets(InterfaceLoader& loader) {
    m_alarmname = loader.outlet<QLineEdit>(QStringLiteral("alarmname"));
    m_description = loader.outlet<QLineEdit>(QStringLiteral("description"));
    m_DatePicker = loader.outlet<QDateTimeEdit>(QStringLiteral("DatePicker"));
    m_matrix = loader.outlet<QWidget>(QStringLiteral("matrix"));
    connectInterfaceActions(loader.root(), loader.fileName(),
                            {
                                {QStringLiteral("matrixAction"), [this](QObject* sender) { matrixAction(sender); }},
                                {QStringLiteral("setAlarm"), [this](QObject* sender) { setAlarm(sender); }},
                            });
}

void TimerWindowController::awakeFromNib() {
    // The lamp label keeps its closing newline and tab; a title cannot draw them.
    window()->setWindowTitle(windowTitleText(m_name));
    // Starting from now means an untouched picker is no longer in the future by the time the alarm
    // is set, so timeText moves it to the next day.
    m_DatePicker->setDateTime(QDateTime::currentDateTime());
    // Switching on is the default until the matrix action first runs.
    m_SwitchOn = true;
    actOnTarget([this, keep = keepAlive()] { return target(); }, GroupReads::OneRead,
                [](const std::shared_ptr<RZHueLight>& lamp) { lamp->flashRepeatedly(); });
}

void TimerWindowController::matrixAction(QObject*) {
    // Row 0 means on; any other row, and -1 when no row is checked, means off.
    m_SwitchOn = selectedRow() == 0;
}

int TimerWindowController::selectedRow() const {
    const QLayout* rows = m_matrix->layout();
    // Rows are scanned in layout order and the first checked button wins. A matrix without a
    // layout has no rows, and items that are not buttons are passed over.
    for (int row = 0; rows && row < rows->count(); ++row) {
        const auto* button = qobject_cast<const QAbstractButton*>(rows->itemAt(row)->widget());
        if (button && button->isChecked())
            return row;
    }
    return -1;
}

void TimerWindowController::setAlarm(QObject*) {
    // The window's fields are read when the reply arrives, so the closed window's controller stays.
    auto keep = keepAlive();
    // The target is worked out again in the reply, so it follows name and name2 as they are then.
    actOnTarget([this, keep] { return target(); }, GroupReads::OneRead,
                [this, keep](const std::shared_ptr<RZHueLight>& lamp) {
                    // The notice title uses the lamp's name at reply time, and m_SwitchOn picks
                    // the "on" or "off" text sent to the bridge.
                    lamp->setalarm(m_alarmname->text(), m_description->text(),
                                   m_SwitchOn ? QStringLiteral("on") : QStringLiteral("off"), timeText(),
                                   noticeWhenRefused(QStringLiteral("Alarm not set for %1").arg(lamp->name())));
                    // A single lamp stops flashing; a group or every lamp flashes on.
                    if (target().kind() == LampTarget::Kind::LampLabel)
                        lamp->stopFlashing();
                });
    // Closing comes right after the request is queued, and keep holds the fields for the reply.
    close();
}

QString TimerWindowController::timeText() const {
    const QDateTime moment = alarmMoment(m_DatePicker->dateTime(), QDateTime::currentDateTime());
    // The C locale keeps the digits and separators fixed whatever the user's locale; a moment at
    // half past seven in the morning ends in T07:30:00.
    return QLocale::c().toString(moment.toLocalTime(), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}
