#pragma once

#include "model/LampTargetOperation.h"
#include "platform/WindowController.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ColorWell;
class NewestOnly;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class RZHueLight;
class Timer;
struct ColorWrite;

// The single-lamp window: a pop-up of every lamp, the chosen lamp's details, its on/off button,
// brightness slider and colour well, and while Alt is held the colour of the screen pixel under
// the pointer, five times a second. Every action reads the bridge afresh and works on the lamp
// chosen when the reply arrives: the lamp at the pop-up position last chosen, and the first lamp,
// shown as chosen, once the lamp list has come. The window stays on its screen as its details grow.
// The pointer follower stops when the window closes. While a brightness or a colour is on its way
// to the lamp, only the newest one after it waits, so a drag ends on its last value.
class RZWindowController : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<RZWindowController> initWithWindowNibName(const QString& windowNibName);

    ColorWell* colorWell() const { return m_colorWell; }
    QComboBox* popup() const { return m_popup; }
    QLabel* label() const { return m_label; }
    QPushButton* buttonOnOff() const { return m_buttonOnOff; }
    QSlider* brightnessSlider() const { return m_brightnessSlider; }

    // Actions of the interface file's controls; each reads its value from the sender.
    void update(QObject* sender);
    void turnoff(QObject* sender);
    void sliderDidMove(QObject* sender);
    void setBackgroundColor(QObject* sender);

    // One tick of the pointer follower, and the colour of a captured pixel (blue, green, red bytes).
    void followMouse();
    void updateTitle(const QByteArray& pixel);

private:
    explicit RZWindowController(const QString& windowNibName);
    void bindOutlets(InterfaceLoader& loader) override;
    void awakeFromNib() override;
    void windowWillClose() override;

    void actOnChosenLamp(LampWork work);
    void showLamp(const RZHueLight& lamp);
    void writeColor(const ColorWrite& color);

    ColorWell* m_colorWell = nullptr;
    QComboBox* m_popup = nullptr;
    QLabel* m_label = nullptr;
    // The chosen pop-up position in decimal; null until the lamp list has come.
    QString m_string;
    QPushButton* m_buttonOnOff = nullptr;
    QSlider* m_brightnessSlider = nullptr;
    std::shared_ptr<Timer> m_follower;
    const std::shared_ptr<NewestOnly> m_brightnessSends;
    const std::shared_ptr<NewestOnly> m_colorSends;
};
