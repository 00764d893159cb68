#include "windows/RZWindowController.h"

#include "bridge/LampDescriptionCuts.h"
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/BridgeOperation.h"
#include "model/ColorText.h"
#include "model/LampColorWrite.h"
#include "model/NewestOnly.h"
#include "platform/ColorWell.h"
#include "platform/DisplayText.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "platform/PlainToolTip.h"
#include "platform/Screen.h"
#include "platform/Timer.h"
#include "platform/WindowPlacement.h"
#include "windows/ColorPicker.h"
#include "windows/LampDetails.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr double followInterval = 0.2;
const QString turnOffTitle = QStringLiteral("Turn Off");
const QString turnOnTitle = QStringLiteral("Turn On");

int sliderPosition(const QString& brightnessText) {
    return int(std::lround(qBound(0.0, decimalValue(brightnessText), 255.0)));
}

} // namespace

RZWindowController::RZWindowController(const QString& windowNibName)
    : WindowController(windowNibName), m_brightnessSends(NewestOnly::make(this)), m_colorSends(NewestOnly::make(this)) {
}

std::shared_ptr<RZWindowController> RZWindowController::initWithWindowNibName(const QString& windowNibName) {
    return std::shared_ptr<RZWindowController>(new RZWindowController(windowNibName));
}

void RZWindowController::bindOutlets(InterfaceLoader& loader) {
    m_colorWell = loader.outlet<ColorWell>(QStringLiteral("ColorWell"));
    m_popup = loader.outlet<QComboBox>(QStringLiteral("popup"));
    m_label = loader.outlet<QLabel>(QStringLiteral("label"));
    m_buttonOnOff = loader.outlet<QPushButton>(QStringLiteral("buttonOnOff"));
    m_brightnessSlider = loader.outlet<QSlider>(QStringLiteral("brightnessSlider"));
    // Its tool tip is the chosen lamp's label.
    showToolTipAsPlainText(m_brightnessSlider);
    connectInterfaceActions(
        loader.root(), loader.fileName(),
        {
            {QStringLiteral("update"), [this](QObject* sender) { update(sender); }},
            {QStringLiteral("turnoff"), [this](QObject* sender) { turnoff(sender); }},
            {QStringLiteral("sliderDidMove"), [this](QObject* sender) { sliderDidMove(sender); }},
            {QStringLiteral("setBackgroundColor"), [this](QObject* sender) { setBackgroundColor(sender); }},
        });
}

void RZWindowController::awakeFromNib() {
    m_follower = Timer::scheduledTimer(followInterval, true, RunLoopMode::Default, this, [this] { followMouse(); });
    runBridgeOperation(
        [this](const std::shared_ptr<RZHue>& hue) {
            // One entry per lamp, in lamp-index order: positions, not titles, name the lamps. A pop-up
            // would draw a label's closing newline and tab as a second line; the entry keeps the label.
            for (const auto& lamp : hue->lights()) {
                const QString label = lampLabel(*lamp);
                m_popup->addItem(withoutControlCharacters(label), label);
            }
            // The pop-up shows the first lamp, and what every control does goes to it: the window
            // shows it as chosen.
            m_string = QString::number(0);
            showLamp(*hue->lights().first());
        },
        this);
}

// On a Linux desktop Alt is held for window moves and switching, so a closed window must not
// go on recolouring its lamp.
void RZWindowController::windowWillClose() {
    m_follower->invalidate();
}

void RZWindowController::update(QObject*) {
    const int chosen = m_popup->currentIndex();
    if (chosen < 0)
        return;
    m_label->setText(m_popup->itemData(chosen).toString());
    m_string = QString::number(chosen);
    actOnChosenLamp([this](const std::shared_ptr<RZHueLight>& lamp) { showLamp(*lamp); });
}

void RZWindowController::showLamp(const RZHueLight& lamp) {
    m_buttonOnOff->setText(lamp.on() ? turnOffTitle : turnOnTitle);
    m_label->setText(lampDetails(lamp));
    // Showing the lamp's brightness is no move of the slider.
    const QSignalBlocker showing(m_brightnessSlider);
    m_brightnessSlider->setRange(0, 255);
    m_brightnessSlider->setValue(sliderPosition(LampDescriptionCuts::of(lamp.description()).brightness));
    m_brightnessSlider->setTracking(true);
    m_brightnessSlider->setToolTip(lampLabel(lamp));
    // The details make the window larger.
    keepWindowOnScreen(window());
}

void RZWindowController::turnoff(QObject*) {
    actOnChosenLamp([this](const std::shared_ptr<RZHueLight>& lamp) {
        const bool wasOn = lamp->on();
        lamp->setOn(!wasOn);
        m_buttonOnOff->setText(wasOn ? turnOnTitle : turnOffTitle);
        lamp->write();
    });
}

void RZWindowController::sliderDidMove(QObject* sender) {
    const auto* slider = qobject_cast<const QSlider*>(sender);
    if (!slider)
        return;
    const long brightness = bridgeRound(slider->value());
    m_brightnessSends->send([this, brightness] {
        actOnChosenLamp([this, brightness](const std::shared_ptr<RZHueLight>& lamp) {
            // A lamp that was off is switched on with its brightness.
            writeLampBrightness(*lamp, brightness);
            m_buttonOnOff->setText(turnOffTitle);
        });
    });
}

void RZWindowController::setBackgroundColor(QObject* sender) {
    if (const auto* well = qobject_cast<const ColorWell*>(sender))
        writeColor(colorWrite(well->color()));
}

void RZWindowController::followMouse() {
    const QPoint location = Screen::pointerLocation();
    if (!(Screen::modifierFlags() & Screen::AlternateKeyMask))
        return;
    updateTitle(Screen::capturePixel(location));
}

void RZWindowController::updateTitle(const QByteArray& pixel) {
    // No colour when the desktop does not let the screen be read.
    if (const std::optional<Color> color = ColorPicker::colorOfPixel(pixel))
        writeColor(colorWrite(*color));
}

void RZWindowController::writeColor(const ColorWrite& color) {
    m_colorSends->send([this, color] {
        actOnChosenLamp([this, color](const std::shared_ptr<RZHueLight>& lamp) {
            writeLampColor(*lamp, color);
            m_buttonOnOff->setText(turnOffTitle);
        });
    });
}

// The lamp index is read when the reply arrives, so a choice made meanwhile wins.
void RZWindowController::actOnChosenLamp(LampWork work) {
    actOnTarget([this] { return LampTarget::lampIndexText(m_string); }, GroupReads::OneRead, std::move(work), this);
}
