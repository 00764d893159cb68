// Touchlink: the bridge searches for new lamps close to it, and its answer shows in a popover
// under the button. No read comes first; the button stays usable while a search runs.
#include "windows/PrefsTouchlink.h"

#include "bridge/RZHue.h"
#include "model/StoredBridge.h"
#include "platform/InterfaceLoader.h"
#include "windows/ProgressIndicator.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

void PrefsTouchlink::bindOutlets(InterfaceLoader& loader) {
    m_triggerTouchlinkButton = loader.outlet<QPushButton>(QStringLiteral("triggerTouchlinkButton"));
    m_popoverController = loader.outlet<QFrame>(QStringLiteral("popoverController"));
    m_touchlinkStatusLabel = loader.outlet<QLabel>(QStringLiteral("touchlinkStatusLabel"));
    m_touchlinkMessageLabel = loader.outlet<QLabel>(QStringLiteral("touchlinkMessageLabel"));
    m_touchlinkProgressIndicator = loader.outlet<QProgressBar>(QStringLiteral("touchlinkProgressIndicator"));
    // The popover: a small frameless window of its own that closes when the user clicks elsewhere.
    m_popoverController->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
}

void PrefsTouchlink::triggerTouchlink() {
    const auto hue = storedBridge();
    m_touchlinkHue = hue;
    startAnimation(m_touchlinkProgressIndicator);
    m_touchlinkProgressIndicator->show();
    const QPointer<PrefsTouchlink> self(this);
    hue->triggerTouchlinkWithCompletion([self, hue](bool success, const QString& text) {
        if (self)
            self->touchlinkFinished(hue, success, text);
    });
}

// An answer to an earlier click still shows; only the newest search's answer ends the wait.
void PrefsTouchlink::touchlinkFinished(const std::shared_ptr<RZHue>& hue, bool success, const QString& text) {
    m_touchlinkStatusLabel->setText(success ? QStringLiteral("Touchlink found bulbs!")
                                            : QStringLiteral("Touchlink failed to find bulbs"));
    const bool newest = hue == m_touchlinkHue;
    if (newest) {
        stopAnimation(m_touchlinkProgressIndicator);
        m_touchlinkProgressIndicator->hide();
    }
    m_touchlinkMessageLabel->setText(QStringLiteral("Result from Hue: %1").arg(text));
    showPopover();
    if (newest)
        m_touchlinkHue.reset();
}

// Centred under the button; one that is open already opens again there with the new texts. A
// message breaks into lines only where it is wider than three quarters of the screen.
void PrefsTouchlink::showPopover() {
    m_popoverController->hide();
    const int messageWidth = m_touchlinkMessageLabel->fontMetrics().size(0, m_touchlinkMessageLabel->text()).width();
    const int widest = m_triggerTouchlinkButton->screen()->availableGeometry().width() * 3 / 4;
    m_touchlinkMessageLabel->setMinimumWidth(std::min(messageWidth + 2, widest));
    m_popoverController->adjustSize();
    const QPoint below = m_triggerTouchlinkButton->mapToGlobal(
        QPoint(m_triggerTouchlinkButton->width() / 2, m_triggerTouchlinkButton->height()));
    m_popoverController->move(below.x() - m_popoverController->width() / 2, below.y());
    m_popoverController->show();
}
