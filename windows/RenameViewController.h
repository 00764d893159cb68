#pragma once

#include "platform/WindowController.h"

#include <QString>

#include <memory>

class QLineEdit;

// The lamp rename window: the lamp with the given label flashes while the window is open; the
// confirm button (or Return) closes the window, gives that lamp the typed name on the bridge (at
// most 32 characters; an empty field renames nothing) and stops its flashing. The confirm reply
// keeps the controller alive, so the name is read when it arrives. A name the bridge refuses is
// told in a desktop notification that names the lamp.
class RenameViewController : public WindowController {
    Q_OBJECT
public:
    static std::shared_ptr<RenameViewController> initWithWindowNibName(const QString& windowNibName);

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    QLineEdit* newname() const { return m_newname; }

    void change(QObject* sender);

private:
    explicit RenameViewController(const QString& windowNibName) : WindowController(windowNibName) {}
    void bindOutlets(InterfaceLoader& loader) override;
    void awakeFromNib() override;

    QString m_name;
    QLineEdit* m_newname = nullptr;
};
