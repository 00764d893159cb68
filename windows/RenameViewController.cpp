/*
 * Runs the rename window. On opening it starts the lamp with the stored label flashing. Its
 * confirm action is bound both to the interface button and to Return in the name field, and it
 * looks the lamp up again, renames it and stops the flashing. Each lookup resolves the label when
 * the bridge replies, and the confirm path holds keepAlive so the field can still be read after
 * close() has run.
 */
#include "windows/RenameViewController.h"

#include "bridge/RZHueLight.h"
#include "model/LampTargetOperation.h"
#include "platform/DisplayText.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "windows/RefusalNotice.h"

#include <QLineEdit>

namespace {
// Bridges take lamp names of 1 to 32 characters.
constexpr int longestLampName = 32;
} // namespace

std::shared_ptr<RenameViewController> RenameViewController::initWithWindowNibName(const QString& windowNibName) {
    return std::shared_ptr<RenameViewController>(new RenameViewController(windowNibName));
}

void RenameViewController::bindOutlets(InterfaceLoader& loader) {
    m_newname = loader.outlet<QLineEdit>(QStringLiteral("newname"));
    connectInterfaceActions(loader.root(), loader.fileName(),
                            {{QStringLiteral("change"), [this](QObject* sender) { change(sender); }}});
    // Only the connections that need the field are skipped when the interface has none.
    if (!m_newname)
        return;
    m_newname->setMaxLength(longestLampName);
    // Return confirms like the button, passing the field as the sender, which change ignores.
    connect(m_newname, &QLineEdit::returnPressed, this, [this] { change(m_newname); });
}

void RenameViewController::awakeFromNib() {
    window()->setWindowTitle(windowTitleText(m_name));
    // The label is read inside the target closure, at reply time, and keep holds the controller
    // until then.
    actOnTarget([this, keep = keepAlive()] { return LampTarget::lampLabel(m_name); }, GroupReads::OneRead,
                [](const std::shared_ptr<RZHueLight>& lamp) { lamp->flashRepeatedly(); });
}

void RenameViewController::change(QObject*) {
    // Both closures share one keep, which outlives close() below, so m_name and m_newname are
    // still readable in the reply.
    auto keep = keepAlive();
    actOnTarget([this, keep] { return LampTarget::lampLabel(m_name); }, GroupReads::OneRead,
                [this, keep](const std::shared_ptr<RZHueLight>& lamp) {
                    // A lamp needs a name: an empty one renames nothing.
                    if (const QString newName = m_newname->text(); !newName.isEmpty())
                        lamp->rename(newName, noticeWhenRefused(QStringLiteral("%1 not renamed").arg(lamp->name())));
                    // Flashing stops whether or not a name was sent.
                    lamp->stopFlashing();
                });
    // The window closes at once, before the bridge answers, and the queued work still runs
    // afterwards.
    close();
}
