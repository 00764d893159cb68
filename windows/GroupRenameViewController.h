#pragma once

#include "platform/WindowController.h"

#include <QString>

#include <memory>

class QLineEdit;
class RZLumettaGroup;

// The group rename window: the confirm button (or Return) gives the group the typed name as it
// stands, in the group store, saves the store and closes the window. A group deleted meanwhile
// keeps its name.
class GroupRenameViewController : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<GroupRenameViewController> initWithWindowNibName(const QString& windowNibName);

    // The group's name when the menu was built: the window's title.
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    // The very group the store holds; it is found there by identity.
    std::shared_ptr<RZLumettaGroup> myGroup() const { return m_myGroup; }
    void setMyGroup(std::shared_ptr<RZLumettaGroup> group) { m_myGroup = std::move(group); }
    QLineEdit* newname() const { return m_newname; }

    void change(QObject* sender);

private:
    explicit GroupRenameViewController(const QString& windowNibName) : WindowController(windowNibName) {}
    void bindOutlets(InterfaceLoader& loader) override;
    void awakeFromNib() override;

    std::shared_ptr<RZLumettaGroup> m_myGroup;
    QString m_name;
    QLineEdit* m_newname = nullptr;
};
