#include "platform/MenuItem.h"

#include "platform/Images.h"
#include "platform/Menu.h"

#include <QKeySequence>

namespace {

// What QMenu draws: '&' would start a mnemonic and a tab would start the
// shortcut column.
QString shownText(const QString& title) {
    QString text = title;
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\t')).remove(QLatin1Char('\r'));
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QKeySequence shortcutFor(const QString& key) {
    if (key.isEmpty())
        return {};
    const QChar character = key.front();
    const QString modifiers = character.isUpper() ? QStringLiteral("Ctrl+Shift+") : QStringLiteral("Ctrl+");
    return QKeySequence(modifiers + character.toUpper());
}

} // namespace

MenuItem::MenuItem(const QString& title, Action action, const QString& keyEquivalent)
    : m_perform(std::move(action)), m_qAction(new QWidgetAction(this)) {
    connect(m_qAction, &QAction::triggered, this, [this] {
        // A click checks a checkable QAction; here only setState() changes the state.
        m_qAction->setChecked(m_state);
        performAction();
    });
    setTitle(title);
    setKeyEquivalent(keyEquivalent);
    updateEnabled();
}

MenuItem* MenuItem::separatorItem() {
    auto* item = new MenuItem;
    item->m_qAction->setSeparator(true);
    return item;
}

MenuItem::~MenuItem() {
    if (m_submenu)
        m_submenu->m_supermenuItem = nullptr;
    m_qAction->setMenu(static_cast<QMenu*>(nullptr));
}

void MenuItem::setTitle(const QString& title) {
    m_title = title;
    m_qAction->setText(shownText(title));
}

void MenuItem::setAction(Action action) {
    m_perform = std::move(action);
    updateEnabled();
}

void MenuItem::performAction() {
    if (m_perform)
        m_perform(this);
}

void MenuItem::setKeyEquivalent(const QString& key) {
    m_keyEquivalent = key;
    m_qAction->setShortcut(shortcutFor(key));
}

void MenuItem::setToolTip(const QString& toolTip) {
    m_toolTip = toolTip;
    m_qAction->setToolTip(toolTip);
    if (QWidget* widget = view())
        widget->setToolTip(toolTip);
}

void MenuItem::setImageNamed(const QString& name) {
    m_imageName = name;
    m_image = Images::image(name);
    m_qAction->setIcon(QIcon(m_image));
}

void MenuItem::setImage(const QPixmap& image) {
    m_imageName.clear();
    m_image = image;
    m_qAction->setIcon(QIcon(image));
}

void MenuItem::setSubmenu(std::shared_ptr<Menu> submenu) {
    if (m_submenu)
        m_submenu->m_supermenuItem = nullptr;
    m_submenu = std::move(submenu);
    if (m_submenu)
        m_submenu->m_supermenuItem = this;
    m_qAction->setMenu(m_submenu ? m_submenu->qMenu() : nullptr);
    updateEnabled();
}

void MenuItem::setView(QWidget* view) {
    m_qAction->setDefaultWidget(view);
    // A menu makes the widget of an entry when the entry is added, so an entry
    // already in a menu is put in again.
    if (m_menu)
        m_menu->reinsert(this);
    updateEnabled();
}

void MenuItem::setState(bool on) {
    m_state = on;
    m_qAction->setCheckable(true);
    m_qAction->setChecked(on);
}

void MenuItem::setEnabled(bool enabled) {
    m_enabled = enabled;
    updateEnabled();
}

void MenuItem::updateEnabled() {
    m_qAction->setEnabled(m_enabled && (m_perform || m_submenu || view()));
}
