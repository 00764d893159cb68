#include "platform/MenuItem.h"

#include "platform/DisplayText.h"
#include "platform/Images.h"
#include "platform/Menu.h"

#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace {

// What QMenu draws: '&' would start a mnemonic and a tab would start the
// shortcut column.
QString shownText(const QString& title) {
    return withoutControlCharacters(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// A disabled entry shows its image as it is: the swatch is there to show its lamp's colour, the
// status dot to be green or red. Qt would draw both grey.
QIcon iconInColour(const QPixmap& image) {
    QIcon icon(image);
    icon.addPixmap(image, QIcon::Disabled);
    return icon;
}

class ImageInColour : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        style()->drawItemPixmap(&painter, contentsRect(), int(alignment()), pixmap());
    }
};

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
        // An entry with a view is driven by the controls in it, never by the menu choosing its row.
        if (!m_view)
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
    updateShownWidget();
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
    if (m_view)
        m_view->setToolTip(toolTip);
}

void MenuItem::setImageNamed(const QString& name) {
    m_imageName = name;
    m_image = Images::image(name);
    m_qAction->setIcon(iconInColour(m_image));
    updateShownWidget();
}

void MenuItem::setImage(const QPixmap& image) {
    m_imageName.clear();
    m_image = image;
    m_qAction->setIcon(iconInColour(image));
    updateShownWidget();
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
    if (view == m_view)
        return;
    m_view = view;
    // A view whose entry has no tool tip keeps its own: the slider that names its lamp by it.
    if (view && !m_toolTip.isEmpty())
        view->setToolTip(m_toolTip);
    updateShownWidget();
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
    m_qAction->setEnabled(m_enabled && (m_perform || m_submenu || m_view));
}

// QMenu draws icons at one small size, so an image standing alone is shown as a label.
void MenuItem::updateShownWidget() {
    if (m_view) {
        if (m_qAction->defaultWidget() != m_view)
            showWidget(m_view);
        return;
    }
    if (!m_title.isEmpty() || m_image.isNull()) {
        showWidget(nullptr);
        return;
    }
    auto* label = new ImageInColour;
    label->setPixmap(m_image);
    label->setContentsMargins(4, 2, 4, 2);
    showWidget(label);
}

// The widget an entry shows is taken when the entry goes into a menu, and a
// widget in use cannot be swapped, so an entry in a menu is taken out meanwhile.
void MenuItem::showWidget(QWidget* widget) {
    if (widget == m_qAction->defaultWidget())
        return;
    QMenu* shownIn = m_menu && !m_waiting ? m_menu->qMenu() : nullptr;
    QAction* next = nullptr;
    if (shownIn) {
        const MenuItem* following = m_menu->itemAtIndex(m_menu->indexOfItem(this) + 1);
        next = following ? following->qAction() : nullptr;
        shownIn->removeAction(m_qAction);
    }
    m_qAction->setDefaultWidget(widget);
    if (shownIn) {
        shownIn->insertAction(next, m_qAction);
        m_menu->keepOnScreen();
    }
}

Menu* MenuItem::menu() const {
    return m_menu;
}

// Every entry's QAction is its child.
const MenuItem* MenuItem::ofAction(const QAction* action) {
    return action ? qobject_cast<const MenuItem*>(action->parent()) : nullptr;
}

#include "MenuItem.moc"
