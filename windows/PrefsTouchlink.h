#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InterfaceLoader;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class RZHue;

// Touchlink from the preferences: the button, its progress indicator and the popover with the
// bridge's answer. An answer that comes once the pane is gone changes nothing.
class PrefsTouchlink : public QObject {
    Q_OBJECT
public:
    void bindOutlets(InterfaceLoader& loader);

    // The bridge of the newest search while it runs, kept so that it lives until its answer.
    std::shared_ptr<RZHue> touchlinkHue() const { return m_touchlinkHue; }

    void triggerTouchlink();

private:
    void touchlinkFinished(const std::shared_ptr<RZHue>& hue, bool success, const QString& text);
    void showPopover();

    QPushButton* m_triggerTouchlinkButton = nullptr;
    QFrame* m_popoverController = nullptr;
    QLabel* m_touchlinkStatusLabel = nullptr;
    QLabel* m_touchlinkMessageLabel = nullptr;
    QProgressBar* m_touchlinkProgressIndicator = nullptr;
    std::shared_ptr<RZHue> m_touchlinkHue;
};
