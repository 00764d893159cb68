#include "windows/GroupRenameViewController.h"

#include "model/RZLumettaGroupStore.h"
#include "platform/DisplayText.h"
#include "platform/InterfaceActions.h"
#include "platform/InterfaceLoader.h"
#include "windows/UserNotices.h"

#include <QLineEdit>

std::shared_ptr<GroupRenameViewController>
GroupRenameViewController::initWithWindowNibName(const QString& windowNibName) {
    return std::shared_ptr<GroupRenameViewController>(new GroupRenameViewController(windowNibName));
}

void GroupRenameViewController::bindOutlets(InterfaceLoader& loader) {
    m_newname = loader.outlet<QLineEdit>(QStringLiteral("newname"));
    connectInterfaceActions(loader.root(), loader.fileName(),
                            {{QStringLiteral("change"), [this](QObject* sender) { change(sender); }}});
    if (m_newname)
        connect(m_newname, &QLineEdit::returnPressed, this, [this] { change(m_newname); });
}

void GroupRenameViewController::awakeFromNib() {
    window()->setWindowTitle(windowTitleText(m_name));
}

// No name is refused: an empty one or another group's is stored as typed.
void GroupRenameViewController::change(QObject*) {
    const QString newName = m_newname->text();
    const auto store = RZLumettaGroupStore::sharedStore();
    // A group no longer in the list has no position, and no name changes.
    store->setName(newName, int(store->allGroups().indexOf(m_myGroup)));
    saveGroups();
    close();
}
