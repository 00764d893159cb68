#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidgetAction>

#include <functional>
#include <memory>

class Menu;

// One entry of a Menu. The action is the entry's target and selector in one
// function; it receives the entry as sender. An entry without action, submenu or
// view is shown disabled. Titles are shown as they stand: '&' is no mnemonic and
// line breaks and tabs inside a title are not drawn (title() keeps them). An
// image in an entry without title is drawn at its own size, as a bar or chart
// would be; beside a title it is drawn as an icon.
class MenuItem : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(MenuItem* sender)>;

    explicit MenuItem(const QString& title = {}, Action action = {}, const QString& keyEquivalent = {});
    static MenuItem* separatorItem();
    ~MenuItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    bool hasAction() const { return bool(m_perform); }
    void setAction(Action action);
    // Runs the action, as a click on an entry without a view or its key equivalent does. The menu
    // never runs the action of an entry with a view: only the controls in the view act.
    void performAction();

    // One character, used with Ctrl; an upper-case letter adds Shift.
    QString keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(const QString& key);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag) { m_tag = tag; }

    // An entry's tool tip is also its view's; a view keeps its own while the entry has none.
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString& toolTip);

    QVariant representedObject() const { return m_representedObject; }
    void setRepresentedObject(const QVariant& object) { m_representedObject = object; }

    // An image of the "Images" resources by name, or one made by the caller.
    QString imageName() const { return m_imageName; }
    void setImageNamed(const QString& name);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);

    // The entry shares ownership of its submenu; the submenu may outlive its menu.
    Menu* submenu() const { return m_submenu.get(); }
    void setSubmenu(std::shared_ptr<Menu> submenu);

    // The widget drawn in place of the entry; the entry owns it.
    QWidget* view() const { return m_view; }
    void setView(QWidget* view);

    bool state() const { return m_state; }
    void setState(bool on);

    // False only when the caller disabled it or nothing can be done with it.
    bool isEnabled() const { return m_qAction->isEnabled(); }
    void setEnabled(bool enabled);

    bool isSeparatorItem() const { return m_qAction->isSeparator(); }

    Menu* menu() const;
    QWidgetAction* qAction() const { return m_qAction; }
    // The entry whose qAction() this is, or null.
    static const MenuItem* ofAction(const QAction* action);

private:
    friend class Menu;
    void updateEnabled();
    void updateShownWidget();
    void showWidget(QWidget* widget);

    QString m_title;
    Action m_perform;
    QString m_keyEquivalent;
    qint64 m_tag = 0;
    QString m_toolTip;
    QVariant m_representedObject;
    QString m_imageName;
    QPixmap m_image;
    std::shared_ptr<Menu> m_submenu;
    QPointer<QWidget> m_view;
    bool m_state = false;
    bool m_enabled = true;
    // In its menu, waiting for the menu's batch to end before the QMenu shows it.
    bool m_waiting = false;
    QPointer<Menu> m_menu;
    QWidgetAction* m_qAction;
};
