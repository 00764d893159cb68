#include "windows/RenameViewController.h"

#include "bridge/RZHueLight.h"
#include "model/LampTargetOperation.h"
#include "platform/DisplayText.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"

#include <QLineEdit>

std::shared_ptr<RenameViewController> RenameViewController::initWithWindowNibName(const QString& windowNibName) {
    return std::shared_ptr<RenameViewController>(new RenameViewController(windowNibName));
}

void RenameViewController::bindOutlets(InterfaceLoader& loader) {
    m_newname = loader.outlet<QLineEdit>(QStringLiteral("newname"));
    connectInterfaceActions(loader.root(), loader.fileName(),
                            {{QStringLiteral("change"), [this](QObject* sender) { change(sender); }}});
}

void RenameViewController::awakeFromNib() {
    window()->setWindowTitle(windowTitleText(m_name));
    actOnTarget([this, keep = keepAlive()] { return LampTarget::lampLabel(m_name); }, GroupReads::OneRead,
                [](const std::shared_ptr<RZHueLight>& lamp) { lamp->flashRepeatedly(); });
}

void RenameViewController::change(QObject*) {
    auto keep = keepAlive();
    actOnTarget([this, keep] { return LampTarget::lampLabel(m_name); }, GroupReads::OneRead,
                [this, keep](const std::shared_ptr<RZHueLight>& lamp) {
                    lamp->rename(m_newname->text());
                    lamp->stopFlashing();
                });
    close();
}
