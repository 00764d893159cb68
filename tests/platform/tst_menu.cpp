/*
 * Drives Menu and MenuItem through their QMenu and QAction and checks what actually shows: titles,
 * shortcuts, enabled state, images and views, item order, submenus and their lifetime, dragging a
 * slider inside an open menu, key equivalents, lazy filling by a populator, batches that hold
 * entries back, growth past the screen, and the delegate and MenuTracking around open and close.
 * Small helpers build menus, read the QMenu's actions back and count swatch pixels. cleanup runs
 * the deferred deletions after each test and requires that no menu is still tracked, so a test
 * that leaves a menu open fails there.
 */
#include "platform/Images.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Timer.h"
#include "support/MenuDriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QtTest>

namespace {

struct Group {
    QString name;
};

// Logs each delegate call in events and notes whether MenuTracking was active at that moment. Each
// flag starts at the opposite of the value the tests expect, so a passing check proves the
// callback ran. Some tests also append entry titles to events from their actions, so the list
// shows whether closing came before the action.
class RecordingDelegate : public MenuDelegate {
public:
    void menuWillOpen(Menu* menu) override {
        events << "willOpen";
        trackingWhenOpened = MenuTracking::active();
        opened = menu;
    }
    void menuDidClose(Menu* menu) override {
        events << "didClose";
        trackingWhenClosed = MenuTracking::active();
        // Lets a test act from inside the close, as droppingMenuFromItsOwnCloseIsSafe does by
        // dropping the menu.
        if (onClose)
            onClose(menu);
    }
    QStringList events;
    bool trackingWhenOpened = false;
    bool trackingWhenClosed = true;
    Menu* opened = nullptr;
    std::function<void(Menu*)> onClose;
};

void deleteDroppedMenus() {
    // Runs the pending deferred deletions for all objects now, so a menu whose last holder is gone
    // is really destroyed before the next check. QPointers to such a menu turn null only after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList shownTitles(const Menu& menu) {
    // Reads the QMenu's actions, that is what the widget shows, which can differ from items()
    // while a batch is open.
    QStringList shown;
    for (const QAction* action : menu.qMenu()->actions())
        shown << action->text();
    return shown;
}

// An entry as tall as a lamp's brightness slider.
MenuItem* addSliderEntry(Menu& menu, const QString& title) {
    // The empty action makes the entry enabled. The fixed 290 by 40 slider gives each such row the
    // same size, which the screen test relies on.
    MenuItem* entry = menu.addItem(title, [](MenuItem*) {});
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setFixedSize(290, 40);
    entry->setView(slider);
    return entry;
}

// A blue square, as a blue lamp's swatch is.
QPixmap blueSwatch() {
    QPixmap swatch(15, 15);
    swatch.fill(QColor(0, 0, 255));
    return swatch;
}

// Counts the pixels in area, edges included, that are exactly pure blue; a greyed or blended
// swatch counts for nothing.
int bluePixels(const QImage& image, const QRect& area) {
    int blue = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            blue += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    }
    return blue;
}

// A menu with a lamp's entry (its submenu holding one more), a slider entry below it and one more
// entry with a submenu after that, opened.
struct MenuWithSlider {
    // By index, entry 0 is the lamp entry with lampMenu (whose entry opens hexMenu), 1 is the
    // slider entry and 2 is "All" with allMenu. Each entry action adds to actions and each slider
    // move is logged in values, so the drag test can tell a slider change from a chosen entry. The
    // slider starts at 100 in the range 0 to 255.
    MenuWithSlider() {
        lampMenu->addItem("Set with Hex Color")->setSubmenu(hexMenu);
        hexMenu->addItem("Hex Color Value", [this](MenuItem*) { ++actions; });
        menu->addItem(" Kitchen\n\t")->setSubmenu(lampMenu);
        MenuItem* entry = addSliderEntry(*menu, " Kitchen\n\t");
        entry->setAction([this](MenuItem*) { ++actions; });
        slider = qobject_cast<QSlider*>(entry->view());
        slider->setRange(0, 255);
        slider->setValue(100);
        QObject::connect(slider, &QSlider::valueChanged, slider, [this](int value) { values << value; });
        menu->addItem("All")->setSubmenu(allMenu);
        allMenu->addItem("On", [this](MenuItem*) { ++actions; });
        menu->popUp(QPoint(10, 10));
    }
    // Waits for the menu to show, then opens the submenus named by open: "lamp" opens one level,
    // "hex" two levels, "below" the submenu after the slider, and any other value none. Returns
    // false if any step fails.
    bool openSubmenus(const QString& open) {
        if (!QTest::qWaitForWindowExposed(menu->qMenu()))
            return false;
        if (open == "lamp")
            return openSubmenuOf(*menu->itemAtIndex(0));
        if (open == "hex")
            return openSubmenuOf(*menu->itemAtIndex(0)) && openSubmenuOf(*lampMenu->itemAtIndex(0));
        if (open == "below")
            return openSubmenuOf(*menu->itemAtIndex(2));
        return true;
    }
    // Closing here keeps cleanup's tracking check from failing when a test body stops early.
    ~MenuWithSlider() { menu->close(); }

    std::shared_ptr<Menu> menu = Menu::create();
    std::shared_ptr<Menu> lampMenu = Menu::create();
    std::shared_ptr<Menu> hexMenu = Menu::create();
    std::shared_ptr<Menu> allMenu = Menu::create();
    QSlider* slider = nullptr;
    QList<int> values;
    int actions = 0;
};

} // namespace

class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void titleIsKeptAndShownPlainly_data();
    void titleIsKeptAndShownPlainly();
    void keyEquivalentBecomesShortcut_data();
    void keyEquivalentBecomesShortcut();
    void entryIsEnabledOnlyWhenItDoesSomething();
    void clickRunsActionWithSenderAndKeepsState();
    void entryCarriesItsData();
    void namedImage();
    void imageWithoutTitleShowsAtItsOwnSize();
    void itemsKeepOrder();
    void submenuOutlivesItsMenuWhileHeld();
    void viewIsShownAlsoWhenSetAfterAdding();
    void sliderTakesTheDragWhateverSubmenuStandsOpen_data();
    void sliderTakesTheDragWhateverSubmenuStandsOpen();
    void besideAControlAndReturnOnItsRowDoNothing_data();
    void besideAControlAndReturnOnItsRowDoNothing();
    void disabledEntryShowsItsImageInColour_data();
    void disabledEntryShowsItsImageInColour();
    void entriesAppendedWhileOpenAreShown();
    void batchShowsItsEntriesWhenItEnds();
    void openMenuThatGrowsStaysOnItsScreen_data();
    void openMenuThatGrowsStaysOnItsScreen();
    void keyEquivalentChoosesItsEntryWhileOpen_data();
    void keyEquivalentChoosesItsEntryWhileOpen();
    void populatorFillsOnFirstNeed_data();
    void populatorFillsOnFirstNeed();
    void delegateAndTrackingFollowOpenAndClose();
    void droppingMenuFromItsOwnCloseIsSafe();
    void destroyingOpenMenuEndsTracking();
};

void TestMenu::cleanup() {
    deleteDroppedMenus();
    QCOMPARE(MenuTracking::active(), false);
}

void TestMenu::titleIsKeptAndShownPlainly_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "Quit"
                           << "Quit";
    QTest::newRow("blanks kept") << "        Hex Color Value      "
                                 << "        Hex Color Value      ";
    // The ampersand is doubled in the action text so that Qt shows it instead of taking it as a
    // mnemonic; title() keeps the single one.
    QTest::newRow("ampersand is no mnemonic") << "Salt & Pepper"
                                              << "Salt && Pepper";
    // The trailing newline and tab are dropped from what is shown while the leading blank stays;
    // the row above shows that plain blanks at either end are kept.
    QTest::newRow("lamp label") << " Kitchen\n\t"
                                << " Kitchen";
    QTest::newRow("check mark") << "✓On"
                                << "✓On";
}

void TestMenu::titleIsKeptAndShownPlainly() {
    QFETCH(QString, title);
    QFETCH(QString, shown);
    MenuItem item(title);
    QCOMPARE(item.title(), title);
    QCOMPARE(item.qAction()->text(), shown);
}

void TestMenu::keyEquivalentBecomesShortcut_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("none") << "" << QKeySequence();
    // An upper-case key adds Shift to Ctrl, a lower-case key does not, and an empty key sets no
    // shortcut.
    QTest::newRow("upper case includes shift") << "C" << QKeySequence("Ctrl+Shift+C");
    QTest::newRow("lower case") << "q" << QKeySequence("Ctrl+Q");
}

void TestMenu::keyEquivalentBecomesShortcut() {
    QFETCH(QString, key);
    QFETCH(QKeySequence, shortcut);
    MenuItem item("Create Preset", {}, key);
    QCOMPARE(item.keyEquivalent(), key);
    QCOMPARE(item.qAction()->shortcut(), shortcut);
}

void TestMenu::entryIsEnabledOnlyWhenItDoesSomething() {
    auto menu = Menu::create();
    MenuItem* notice = menu->addItem("The Bridge is Unreachable");
    MenuItem* command = menu->addItem("Quit", [](MenuItem*) {});
    MenuItem* parent = menu->addItem("All");
    parent->setSubmenu(Menu::create());
    MenuItem* chart = menu->addItem("All");
    chart->setView(new QLabel("chart"));
    MenuItem* disabled = menu->addItem("Off", [](MenuItem*) {});
    disabled->setEnabled(false);

    // An entry is enabled when it has an action, a submenu or a view. A plain title and a
    // separator are disabled, and setEnabled(false) overrides an action.
    QVERIFY(!notice->isEnabled());
    QVERIFY(command->isEnabled());
    QVERIFY(parent->isEnabled());
    QVERIFY(chart->isEnabled());
    QVERIFY(!disabled->isEnabled());
    QVERIFY(!menu->addSeparatorItem()->isEnabled());

    // Giving the notice an action later enables it without any further call.
    notice->setAction([](MenuItem*) {});
    QVERIFY(notice->isEnabled());
}

void TestMenu::clickRunsActionWithSenderAndKeepsState() {
    auto menu = Menu::create();
    MenuItem* sender = nullptr;
    MenuItem* item = menu->addItem("✓On", [&](MenuItem* s) { sender = s; });
    item->setState(true);
    // trigger runs the action with the entry as the sender, and the state set beforehand stays on,
    // so triggering does not toggle it.
    item->qAction()->trigger();
    QCOMPARE(sender, item);
    QVERIFY(item->state());
    QVERIFY(item->qAction()->isChecked());
}

void TestMenu::entryCarriesItsData() {
    auto group = std::make_shared<Group>(Group{"Living"});
    MenuItem item("Off");
    item.setTag(1898880);
    item.setToolTip("Living");
    // The Group is stored as a shared_ptr inside a QVariant, and the comparison below checks that
    // the same pointer comes back out.
    item.setRepresentedObject(QVariant::fromValue(group));
    QCOMPARE(item.tag(), 1898880);
    QCOMPARE(item.toolTip(), "Living");
    QCOMPARE(item.representedObject().value<std::shared_ptr<Group>>(), group);

    // A view carries the entry's tool tip too, whichever is set first.
    auto* slider = new QSlider;
    item.setView(slider);
    item.setToolTip("3");
    QCOMPARE(slider->toolTip(), "3");

    // An entry without tool tip leaves its view's own.
    MenuItem bare("All");
    auto* own = new QSlider;
    own->setToolTip("All");
    bare.setView(own);
    QCOMPARE(own->toolTip(), "All");
    QCOMPARE(bare.toolTip(), QString());
}

void TestMenu::namedImage() {
    auto menu = Menu::create();
    MenuItem* status = menu->addItem(" Active - On");
    // A named image becomes the action's icon, with no widget made for it; setImage below replaces
    // it and clears the name.
    status->setImageNamed("pref-connect-dot-off");
    QCOMPARE(status->imageName(), "pref-connect-dot-off");
    QVERIFY(!status->qAction()->icon().isNull());
    QCOMPARE(status->qAction()->defaultWidget(), nullptr);

    QPixmap swatch(15, 15);
    swatch.fill(Qt::red);
    status->setImage(swatch);
    QVERIFY(status->imageName().isEmpty());
    QCOMPARE(status->image().size(), QSize(15, 15));
}

void TestMenu::imageWithoutTitleShowsAtItsOwnSize() {
    auto menu = Menu::create();
    // An entry with an empty title and an image is drawn by a QLabel set as the action's widget,
    // at the pixmap's own size. view() stays null because the label is not a view set by the
    // caller, and with no action the entry is disabled.
    MenuItem* bar = menu->addItem("");
    bar->setImageNamed("bar");
    auto* label = qobject_cast<QLabel*>(bar->qAction()->defaultWidget());
    QVERIFY(label);
    QCOMPARE(label->pixmap().size(), Images::image("bar").size());
    QCOMPARE(bar->view(), nullptr);
    QVERIFY(!bar->isEnabled());

    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    QVERIFY(label->isVisible());
    // The open menu is at least as wide as the image, so the image is not squeezed.
    QVERIFY(menu->qMenu()->width() >= label->pixmap().width());
    menu->close();

    // Once the entry has a title, the label is no longer the action's widget.
    bar->setTitle("All");
    QCOMPARE(bar->qAction()->defaultWidget(), nullptr);
}

void TestMenu::itemsKeepOrder() {
    auto menu = Menu::create("Lumetta");
    menu->addItem("Create Preset");
    menu->addItem("Quit");
    // insertItem places the item at the given index, and a negative index such as -5 puts it
    // first.
    menu->insertItem(new MenuItem("Preferences..."), 1);
    menu->insertItem(new MenuItem("First"), -5);
    QStringList titles;
    for (MenuItem* item : menu->items())
        titles << item->title();
    QCOMPARE(titles, QStringList({"First", "Create Preset", "Preferences...", "Quit"}));
    QStringList shown;
    for (QAction* action : menu->qMenu()->actions())
        shown << action->text();
    // The QMenu's actions follow the same order as items().
    QCOMPARE(shown, titles);
    QCOMPARE(menu->itemWithTitle("Quit"), menu->itemAtIndex(3));
    QCOMPARE(menu->itemWithTitle("Nothing"), nullptr);
    // An index past the end gives nullptr, as a title that no item has does.
    QCOMPARE(menu->itemAtIndex(4), nullptr);

    menu->removeAllItems();
    QCOMPARE(menu->numberOfItems(), 0);
    // removeAllItems empties the QMenu as well, not only the item list.
    QVERIFY(menu->qMenu()->actions().isEmpty());
}

void TestMenu::submenuOutlivesItsMenuWhileHeld() {
    auto menu = Menu::create("Lumetta");
    auto submenu = Menu::create();
    MenuItem* group = menu->addItem("Living");
    group->setSubmenu(submenu);
    // The submenu's QMenu is attached to the entry's action, and the submenu knows which entry
    // holds it.
    QCOMPARE(group->qAction()->menu<QMenu*>(), submenu->qMenu());
    QCOMPARE(submenu->supermenuItem(), group);

    // A read still running holds the submenu and appends to it after a rebuild.
    QPointer<Menu> watchMenu = menu.get();
    menu.reset();
    deleteDroppedMenus();
    QVERIFY(watchMenu.isNull());
    // Destroying the parent menu clears supermenuItem, yet the submenu, still held here, keeps
    // taking new items.
    QCOMPARE(submenu->supermenuItem(), nullptr);
    submenu->addItem(" Kitchen\n\t");
    QCOMPARE(submenu->numberOfItems(), 1);
}

void TestMenu::viewIsShownAlsoWhenSetAfterAdding() {
    auto menu = Menu::create();
    auto* before = new QSlider(Qt::Horizontal);
    auto* first = new MenuItem("All");
    first->setView(before);
    // first gets its view before it is added and later gets its view after; both views must show.
    menu->addItem(first);
    MenuItem* later = menu->addItem("Kitchen");
    auto* after = new QSlider(Qt::Horizontal);
    later->setView(after);
    QCOMPARE(menu->indexOfItem(later), 1);
    QCOMPARE(menu->qMenu()->actions().indexOf(later->qAction()), 1);

    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    QVERIFY(before->isVisible());
    QVERIFY(after->isVisible());

    // A view replaced in an open menu: the new one shows, the old one goes.
    QPointer<QSlider> replaced = after;
    auto* replacement = new QLabel("chart");
    // The swap happens while the menu is open. The new view must show and the old one must be
    // deleted, which may take turns of the event loop, hence the retrying checks; the entry keeps
    // index 1.
    later->setView(replacement);
    QCOMPARE(later->view(), replacement);
    QTRY_VERIFY(replacement->isVisible());
    QTRY_VERIFY(replaced.isNull());
    QCOMPARE(menu->qMenu()->actions().indexOf(later->qAction()), 1);
    menu->close();
}

void TestMenu::sliderTakesTheDragWhateverSubmenuStandsOpen_data() {
    QTest::addColumn<QString>("open");
    QTest::newRow("no submenu") << "";
    QTest::newRow("the submenu of the entry above") << "lamp";
    QTest::newRow("a submenu of that submenu") << "hex";
    QTest::newRow("the submenu of the entry below") << "below";
}

// The knob follows the pointer from the press to the release, the submenus close, the menu stays
// open, and no entry's action runs: only the slider sends.
void TestMenu::sliderTakesTheDragWhateverSubmenuStandsOpen() {
    QFETCH(QString, open);
    MenuWithSlider shown;
    QVERIFY(shown.openSubmenus(open));
    QMenu& menu = *shown.menu->qMenu();
    // The drag starts on the slider's knob, located in the menu's coordinates.
    const QPoint knob = knobInMenu(*shown.slider, menu);
    // Down and to the right, out of the slider's row: the knob still follows.
    dragInMenu(menu, knob, knob + QPoint(100, 30));

    // At least three values in rising order show that the knob followed the pointer through the
    // move rather than jumping once. The final value above 140 shows it moved well to the right of
    // its start at 100. The count is printed on failure.
    QVERIFY2(shown.values.size() >= 3, qPrintable(QString::number(shown.values.size())));
    QVERIFY(std::is_sorted(shown.values.cbegin(), shown.values.cend()));
    QVERIFY(shown.slider->value() > 100 + 40);
    // No entry action ran, the menu stayed open and each of the three submenus is closed.
    QCOMPARE(shown.actions, 0);
    QVERIFY(shown.menu->isOpen());
    QVERIFY(!shown.lampMenu->isOpen());
    QVERIFY(!shown.hexMenu->isOpen());
    QVERIFY(!shown.allMenu->isOpen());

    // The menu works on as before: a submenu opens and its entry is chosen by a click.
    QVERIFY(openSubmenuOf(*shown.menu->itemAtIndex(2)));
    QMenu& all = *shown.allMenu->qMenu();
    // Clicking the centre of "On" in allMenu runs its action once and closes the whole menu.
    clickInMenu(all, all.actionGeometry(shown.allMenu->itemAtIndex(0)->qAction()).center());
    QCOMPARE(shown.actions, 1);
    QVERIFY(!shown.menu->isOpen());
}

void TestMenu::besideAControlAndReturnOnItsRowDoNothing_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("submenuOpen");
    QTest::addColumn<bool>("boxClicked");
    // Only the last row clicks on the box. Every other row must leave the box, the entry's action
    // and the menu as they were.
    QTest::newRow("on the name beside the box") << "name" << false << false;
    QTest::newRow("on the name, a submenu open") << "name" << true << false;
    QTest::newRow("on the blank end of the row") << "blank" << false << false;
    QTest::newRow("Return on the row") << "return" << false << false;
    QTest::newRow("on the box, a submenu open") << "box" << true << true;
}

// A lamp's check box as a group's submenu shows it: a holder with the box and the lamp's name. Only
// the box acts; the entry's own action never runs, and the menu stays open.
void TestMenu::besideAControlAndReturnOnItsRowDoNothing() {
    QFETCH(QString, where);
    QFETCH(bool, submenuOpen);
    QFETCH(bool, boxClicked);
    auto menu = Menu::create();
    auto submenu = Menu::create();
    submenu->addItem("Off", [](MenuItem*) {});
    menu->addItem("Set with Hex Color")->setSubmenu(submenu);
    int actions = 0;
    MenuItem* entry = menu->addItem(" Kitchen\n\t", [&actions](MenuItem*) { ++actions; });
    auto* holder = new QWidget;
    // The holder is 200 by 35. The box covers x 10 to 29 and y 5 to 24, and the name covers x 30
    // to 129, so the point 190,30 used for "blank" falls on neither.
    holder->setFixedSize(200, 35);
    auto* box = new QCheckBox(holder);
    box->setGeometry(10, 5, 20, 20);
    box->setChecked(true);
    int clicks = 0;
    connect(box, &QCheckBox::clicked, box, [&clicks] { ++clicks; });
    auto* name = new QLabel(" Kitchen", holder);
    name->setGeometry(30, 5, 100, 20);
    entry->setView(holder);
    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    if (submenuOpen)
        QVERIFY(openSubmenuOf(*menu->itemAtIndex(0)));

    QMenu& shown = *menu->qMenu();
    if (where == "return") {
        // Return goes to the menu with the entry's row active, as it would be after keyboard
        // navigation.
        shown.setActiveAction(entry->qAction());
        QTest::keyClick(&shown, Qt::Key_Return);
    } else {
        const QMap<QString, QWidget*> targets{{"name", name}, {"box", box}};
        const QPoint at = where == "blank" ? holder->mapTo(&shown, QPoint(190, 30))
                                           : targets.value(where)->mapTo(&shown, targets.value(where)->rect().center());
        clickInMenu(shown, at);
    }

    QCOMPARE(actions, 0);
    QCOMPARE(clicks, boxClicked ? 1 : 0);
    // A click on the box unchecks it, since it starts checked; any other press leaves it checked.
    QCOMPARE(box->isChecked(), !boxClicked);
    QVERIFY(menu->isOpen());
    // An open submenu closes whatever the press hit.
    QVERIFY(!submenu->isOpen());
    menu->close();
}

void TestMenu::disabledEntryShowsItsImageInColour_data() {
    QTest::addColumn<QString>("title");
    QTest::newRow("a swatch alone") << "";
    QTest::newRow("beside a title") << " Active - On";
}

void TestMenu::disabledEntryShowsItsImageInColour() {
    QFETCH(QString, title);
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    MenuItem* entry = menu->addItem(title);
    // The entry has no action and so is disabled, yet its swatch must keep its pure blue rather
    // than turn grey.
    entry->setImage(blueSwatch());
    QVERIFY(!entry->isEnabled());
    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    const QImage shown = menu->qMenu()->grab().toImage();
    const QRect row = menu->qMenu()->actionGeometry(entry->qAction());
    // At least 100 of the swatch's 225 pixels must be pure blue within the entry's row of the
    // grabbed menu; the count is printed on failure.
    QVERIFY2(bluePixels(shown, row) >= 10 * 10, qPrintable(QString::number(bluePixels(shown, row))));
    menu->close();
}

void TestMenu::entriesAppendedWhileOpenAreShown() {
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    const int heightBefore = menu->qMenu()->sizeHint().height();
    menu->addSeparatorItem();
    MenuItem* lamp = menu->addItem(" Active - On");
    lamp->setView(new QSlider(Qt::Horizontal));
    // The size hint grows at once, but the view only shows later, so its visibility is polled.
    QVERIFY(menu->qMenu()->sizeHint().height() > heightBefore);
    QTRY_VERIFY(lamp->view()->isVisible());
    menu->close();
}

// An open menu takes a batch's entries once the batch ends, in order, views and images included.
void TestMenu::batchShowsItsEntriesWhenItEnds() {
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    MenuItem* slider = nullptr;
    {
        // Batches nest: the inner batch ends inside the outer one, and nothing waiting is shown
        // until the outer batch ends.
        const Menu::Batch batch(*menu);
        menu->addSeparatorItem();
        menu->addItem("")->setImageNamed("bar");
        {
            const Menu::Batch inner(*menu);
            slider = addSliderEntry(*menu, " Kitchen\n\t");
        }
        // items() already holds all four entries while the QMenu still shows only Quit.
        QCOMPARE(menu->numberOfItems(), 4);
        QCOMPARE(menu->indexOfItem(slider), 3);
        QCOMPARE(shownTitles(*menu), QStringList{"Quit"});
        // An entry put between others shows at once, after the waiting ones.
        menu->insertItem(new MenuItem("First"), 0);
        // First comes the inserted entry, then the three that were waiting. The separator and the
        // image entry show empty text, and the slider entry's title is shown trimmed.
        QCOMPARE(shownTitles(*menu), (QStringList{"First", "Quit", "", "", " Kitchen"}));
        menu->addItem("Last");
        // An entry appended after that waits again, so five are still shown.
        QCOMPARE(shownTitles(*menu).size(), 5);
    }
    QCOMPARE(shownTitles(*menu), (QStringList{"First", "Quit", "", "", " Kitchen", "Last"}));
    QTRY_VERIFY(slider->view()->isVisible());
    // Index 3 is the image entry, since First moved everything down by one; it is shown by a
    // QLabel widget.
    QVERIFY(qobject_cast<QLabel*>(menu->itemAtIndex(3)->qAction()->defaultWidget()));
    menu->close();
}

void TestMenu::openMenuThatGrowsStaysOnItsScreen_data() {
    QTest::addColumn<QString>("opening");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("below a point near the bottom") << "bottom" << 40 << true;
    QTest::newRow("at the right edge") << "right" << 40 << true;
    QTest::newRow("above an icon at the bottom") << "above" << 8 << true;
    QTest::newRow("above an icon, taller than the screen") << "above" << 40 << true;
    QTest::newRow("entry by entry") << "bottom" << 40 << false;
}

// A menu taller than its screen scrolls in one column instead of spreading past its edges.
void TestMenu::openMenuThatGrowsStaysOnItsScreen() {
    QFETCH(QString, opening);
    QFETCH(int, entries);
    QFETCH(bool, inBatch);
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    const QRect screen = menu->qMenu()->screen()->geometry();
    // The icon point stands 30 pixels in from the screen's right edge and 20 up from its bottom.
    const QPoint icon(screen.right() - 30, screen.bottom() - 20);
    if (opening == "above")
        menu->popUp([icon](QSize size) { return QPoint(icon.x(), icon.y() - size.height()); });
    else
        menu->popUp(opening == "right" ? QPoint(screen.right() - 20, 10) : QPoint(10, screen.bottom() - 100));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    // With inBatch, all the entries arrive when the batch is reset; otherwise the menu grows after
    // each entry. Resetting an empty optional does nothing.
    std::optional<Menu::Batch> batch;
    if (inBatch)
        batch.emplace(*menu);
    for (int lamp = 1; lamp <= entries; ++lamp)
        addSliderEntry(*menu, QStringLiteral("Lamp %1").arg(lamp));
    batch.reset();
    const QRect shown = menu->qMenu()->geometry();
    QVERIFY2(
        screen.contains(shown),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // Each slider row is 290 wide, so a width below 580 rules out a second column.
    QVERIFY(shown.width() < 2 * 290);
    // It grows away from the icon while there is room.
    if (opening == "above" && shown.height() < icon.y() - screen.top())
        QCOMPARE(shown.bottom(), icon.y() - 1);
    // A menu that fits with 40 pixels to spare needs no scrolling, and the test ends here.
    if (shown.height() < screen.height() - 40) {
        menu->close();
        return;
    }
    // What the screen cannot hold scrolls into view.
    QWheelEvent down(QPointF(20, 20), menu->qMenu()->mapToGlobal(QPointF(20, 20)), {}, {0, -120}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    const QRect lastBefore = menu->qMenu()->actionGeometry(menu->items().last()->qAction());
    for (int notch = 0; notch < 40; ++notch)
        QApplication::sendEvent(menu->qMenu(), &down);
    const QRect lastAfter = menu->qMenu()->actionGeometry(menu->items().last()->qAction());
    // Scrolling moved the last entry up and brought its bottom inside the menu.
    QVERIFY(lastAfter.top() < lastBefore.top());
    QVERIFY(lastAfter.bottom() <= menu->qMenu()->height());
    menu->close();
}

void TestMenu::keyEquivalentChoosesItsEntryWhileOpen_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("openSubmenu");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("entry of the open menu") << "Create Group"
                                            << "" << QKeySequence("Ctrl+Shift+G") << true;
    QTest::newRow("lower-case key") << "Quit"
                                    << "" << QKeySequence("Ctrl+Q") << true;
    QTest::newRow("entry of a closed submenu") << "Off"
                                               << "" << QKeySequence("Ctrl+Shift+F") << true;
    QTest::newRow("pressed in the open submenu") << "Create Group"
                                                 << "All" << QKeySequence("Ctrl+Shift+G") << true;
    // A disabled entry's key chooses nothing, and neither does a key no entry has. Ctrl+G lacks
    // the Shift that the upper-case "G" requires, so it matches nothing either.
    QTest::newRow("disabled entry") << "Create Preset"
                                    << "" << QKeySequence("Ctrl+Shift+C") << false;
    QTest::newRow("no entry of that key") << ""
                                          << "" << QKeySequence("Ctrl+Shift+X") << false;
    QTest::newRow("shift missing") << ""
                                   << "" << QKeySequence("Ctrl+G") << false;
}

// As a click would: the menus close, then the entry's action runs.
void TestMenu::keyEquivalentChoosesItsEntryWhileOpen() {
    QFETCH(QString, entry);
    QFETCH(QString, openSubmenu);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, chosen);
    auto menu = Menu::create("Lumetta");
    RecordingDelegate delegate;
    menu->setDelegate(&delegate);
    // The actions write their titles into the delegate's log, so one list shows the open, the
    // close and the action in the order they happened.
    const auto record = [&delegate](MenuItem* sender) { delegate.events << sender->title(); };
    auto all = Menu::create();
    all->addItem("Off", record, "F");
    menu->addItem("All")->setSubmenu(all);
    menu->addItem("Create Preset", record, "C")->setEnabled(false);
    menu->addItem("Create Group", record, "G");
    menu->addItem("Quit", record, "q");
    menu->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
    Menu* pressedIn = menu.get();
    if (!openSubmenu.isEmpty()) {
        // Making "All" the active entry opens its submenu, which then receives the key press.
        menu->qMenu()->setActiveAction(menu->itemWithTitle(openSubmenu)->qAction());
        QTRY_VERIFY(all->isOpen());
        pressedIn = all.get();
    }

    // The first key combination of the sequence is split into a key and its modifiers for
    // keyClick.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(pressedIn->qMenu(), combination.key(), combination.keyboardModifiers());
    if (chosen) {
        // The menu closed before the entry's action ran, and both menus are shut.
        QCOMPARE(delegate.events, (QStringList{"willOpen", "didClose", entry}));
        QVERIFY(!menu->isOpen());
        QVERIFY(!all->isOpen());
    } else {
        // Nothing was chosen: only the open was logged, and the menu is still up.
        QCOMPARE(delegate.events, QStringList{"willOpen"});
        QVERIFY(menu->isOpen());
        menu->close();
    }
}

// A menu filled on first need shows the same entries as one filled at once, whichever comes first.
void TestMenu::populatorFillsOnFirstNeed_data() {
    QTest::addColumn<QString>("need");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("looked into") << "look" << QStringList{"R:", "Apply"};
    QTest::newRow("opened") << "open" << QStringList{"R:", "Apply"};
    QTest::newRow("appended to") << "append" << QStringList{"R:", "Apply", "Later"};
    QTest::newRow("emptied") << "empty" << QStringList{};
}

void TestMenu::populatorFillsOnFirstNeed() {
    QFETCH(QString, need);
    QFETCH(QStringList, titles);
    auto menu = Menu::create();
    int fills = 0;
    // Counts its runs so the test can see that it ran once or never.
    menu->setPopulator([&fills](Menu& filled) {
        ++fills;
        filled.addItem("R:");
        filled.addItem("Apply", [](MenuItem*) {});
    });
    // Setting a populator fills nothing yet.
    QCOMPARE(fills, 0);
    if (need == "open") {
        menu->popUp(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu->qMenu()));
        QCOMPARE(menu->qMenu()->actions().size(), 2);
        menu->close();
    } else if (need == "append") {
        // Appending fills the menu first, so Later lands after the populated entries.
        menu->addItem("Later");
    } else if (need == "empty") {
        // Emptying a menu that was never filled does not fill it, so the menu stays empty.
        menu->removeAllItems();
    }
    QStringList shown;
    for (const MenuItem* item : menu->items())
        shown << item->title();
    QCOMPARE(shown, titles);
    // The populator runs once for every need except emptying, where it never runs.
    QCOMPARE(fills, need == "empty" ? 0 : 1);
}

void TestMenu::delegateAndTrackingFollowOpenAndClose() {
    auto menu = Menu::create("Lumetta");
    RecordingDelegate delegate;
    menu->setDelegate(&delegate);
    auto submenu = Menu::create();
    submenu->addItem("On", [](MenuItem*) {});
    menu->addItem("All")->setSubmenu(submenu);

    menu->popUp(QPoint(10, 10));
    QVERIFY(menu->isOpen());
    QCOMPARE(delegate.events, QStringList{"willOpen"});
    QCOMPARE(delegate.opened, menu.get());
    // Tracking is already on when willOpen is called.
    QVERIFY(delegate.trackingWhenOpened);

    // A submenu counts on its own; closing it leaves the open menu tracked.
    submenu->popUp(QPoint(200, 10));
    // Opening and closing the submenu on its own does not call the parent menu's delegate.
    submenu->close();
    QVERIFY(MenuTracking::active());
    QCOMPARE(delegate.events, QStringList{"willOpen"});

    menu->close();
    QVERIFY(!menu->isOpen());
    QCOMPARE(delegate.events, QStringList({"willOpen", "didClose"}));
    // Tracking is already off when didClose is called.
    QVERIFY(!delegate.trackingWhenClosed);
}

void TestMenu::droppingMenuFromItsOwnCloseIsSafe() {
    auto menu = Menu::create("Lumetta");
    RecordingDelegate delegate;
    QPointer<Menu> watch = menu.get();
    // The close callback replaces the only shared_ptr to the open menu, dropping that menu while
    // it is still closing; watch keeps pointing at the old menu.
    delegate.onClose = [&](Menu*) { menu = Menu::create("Lumetta"); };
    watch->setDelegate(&delegate);
    bool chosen = false;
    MenuItem* quit = watch->addItem("Quit", [&](MenuItem*) { chosen = true; });
    watch->popUp(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(watch->qMenu()));

    // Choosing an entry closes the menu first, then runs the entry's action.
    QTest::mouseClick(watch->qMenu(), Qt::LeftButton, {}, watch->qMenu()->actionGeometry(quit->qAction()).center());
    // The action still runs although its menu was dropped during the close.
    QVERIFY(chosen);
    QCOMPARE(delegate.events, QStringList({"willOpen", "didClose"}));
    QVERIFY(menu.get() != watch.data());
    // The dropped menu is deleted later, once control is back in the event loop.
    QTRY_VERIFY(watch.isNull());
}

void TestMenu::destroyingOpenMenuEndsTracking() {
    auto menu = Menu::create();
    menu->addItem("Quit", [](MenuItem*) {});
    menu->popUp(QPoint(10, 10));
    QVERIFY(MenuTracking::active());
    // Dropping the open menu and running the deferred deletions must end tracking without any
    // explicit close.
    menu.reset();
    deleteDroppedMenus();
    QVERIFY(!MenuTracking::active());
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
