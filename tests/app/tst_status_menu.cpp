// The status menu's fixed entries, the group submenus with their check boxes, and the rebuilds:
// the real menu tree after a launch against a simulated bridge, entry by entry.
#include "app/RZLumettaAppDelegate.h"
#include "app/StatusMenuBuilder.h"
#include "model/RZLumettaGroup.h"
#include "model/RZLumettaPreset.h"
#include "model/RZLumettaPresetStore.h"
#include "model/SettingsKeys.h"
#include "platform/Application.h"
#include "platform/CloudMirror.h"
#include "platform/ControlTag.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/StatusItem.h"
#include "platform/UserDefaults.h"
#include "support/MenuDescription.h"
#include "support/MenuDriver.h"
#include "support/ShownText.h"
#include "support/StoredBridgeFixture.h"
#include "windows/RZLumettaPrefsViewController.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

namespace {

// The fixed entries of every menu, after the presets and groups.
const QStringList fixedEntries{
    "---",
    "\"«Change Colors»\" action",
    "\"«Random Mode»\" submenu",
    "\"«Presets Loop Mode»\" submenu",
    "\"«All»\" submenu",
    "---",
    "\"«Create Preset»\" action key=C",
    "\"«Create Group»\" action key=G",
    "\"«Preferences...»\" action key=P",
    "\"«Quit»\" action key=Q",
};

// The hexadecimal and RGB entry submenus of a target; `tip` names it.
QStringList hexEntries(const QString& rep, const QString& tip) {
    // Three entries: a label entry whose represented object is rep, a field row whose field has an
    // empty tool tip, and an Apply button row tipped with tip and tagged 0; for the All target
    // both arguments are "All".
    return {
        QStringLiteral("\"«        Hex Color Value      »\" action rep=\"%1\"").arg(rep),
        "\"«Hex Color Value»\" action view=[holder 190x30 {field 170x22 at 20,8 tip=\"\"}]",
        QStringLiteral("\"«Hex Color Value»\" view=[holder 190x35 {button \"Apply\" 80x25 at 60,10 tip=\"%1\" tag=0}]")
            .arg(tip),
    };
}

// Seven entries in order: label and field for R, then G, then B, then one Apply button. Only the
// button carries tip; each field's tool tip is its channel's position instead.
QStringList rgbEntries(const QString& tip) {
    QStringList entries;
    for (const char* channel : {"R", "G", "B"}) {
        // The channel's place in "RGB" plus one gives that position: R gives 1, G gives 2, B gives
        // 3.
        const int field = QByteArray("RGB").indexOf(channel) + 1;
        entries << QStringLiteral("\"«  %1:»\" action").arg(QLatin1String(channel))
                << QStringLiteral(
                       "\"«RGB Color Value»\" action view=[holder 210x40 {field 170x22 at 20,13 tip=\"%1\"}]")
                       .arg(field);
    }
    // The button comes after the three pairs, so the green label sits at index 2 and the blue
    // field at index 5, the indexes colorEntryLabelsToggleTheMenu_data chooses.
    entries << QStringLiteral("\"«RGB Color Value»\" view=[holder 210x40 {button \"Apply\" 80x25 at 60,15 tip=\"%1\" "
                              "tag=0}]")
                   .arg(tip);
    return entries;
}

// A group's submenu once the read has answered: its own 18 entries, then a separator and a check
// box for each of the bridge's 3 lamps.
constexpr int groupSubmenuEntries = 18 + 1 + 3;

// A null menu gives null instead of a lookup.
MenuItem* entryTitled(const Menu* menu, const QString& title) {
    return menu ? menu->itemWithTitle(title) : nullptr;
}

// Where the pointer rests for the tool tips `text` in the open menu: over each entry and each
// control of an entry's view that carries it.
QList<QPoint> placesOfToolTip(const Menu& menu, const QString& text) {
    // Collects one point for each match, in entry order, in the coordinates of the shown QMenu.
    QList<QPoint> places;
    const QMenu* shown = menu.qMenu();
    for (const MenuItem* item : menu.items()) {
        // An entry without a view shows the action's own tool tip, so its place is the centre of
        // the action's rectangle in the menu.
        if (!item->view()) {
            if (item->toolTip() == text)
                places.append(shown->actionGeometry(item->qAction()).center());
            continue;
        }
        // For an entry with a view, the view itself and every widget under it are checked.
        // Prepending puts the view's own point first.
        QList<QWidget*> controls = item->view()->findChildren<QWidget*>();
        controls.prepend(item->view());
        for (const QWidget* control : controls) {
            if (control->toolTip() == text)
                places.append(control->mapTo(shown, control->rect().center()));
        }
    }
    return places;
}

} // namespace

// Each private slot runs between init and cleanup. So it starts from a fresh fixture with three
// lamps and a delegate that has not yet launched, and CloudMirror's count starts at zero.
class TestStatusMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: once active, an application on the offscreen platform never becomes inactive again.
    void toggleMenuRebuildsOnlyWhileActive();
    void emptyStoresGiveFixedEntries();
    void allSubmenu();
    void colorEntrySubmenus();
    void modeSubmenusMarkRunningMode_data();
    void modeSubmenusMarkRunningMode();
    void presetEntries();
    void groupSubmenu();
    void groupReadChecksMembers_data();
    void groupReadChecksMembers();
    void groupsOfOneNameEachGetTheirOwnBoxes();
    void groupToolTipsShowTheNameAsItStands_data();
    void groupToolTipsShowTheNameAsItStands();
    void aRebuildReadsOnce_data();
    void aRebuildReadsOnce();
    void groupReadWithoutLampsAppendsNothing_data();
    void groupReadWithoutLampsAppendsNothing();
    void groupReadFillsTheSubmenuOfItsRebuild();
    void colorEntryLabelsToggleTheMenu_data();
    void colorEntryLabelsToggleTheMenu();
    void closingTheMenuRebuildsIt();
    void becomingActivePopsUpTheCurrentMenu();
    void statusItemClickRebuildsWithoutPopUp();
    void cloudMirrorStartsAtEveryRebuildWhileOn();
    void preferencesEntryShowsThePreferences();

private:
    // The delegate's current menu as a raw pointer. A rebuild replaces it, so slots that compare
    // menus across rebuilds keep the shared_ptr from statusBarMenu() instead.
    Menu* menu() const { return m_delegate->statusBarMenu().get(); }
    void launch();
    // Waits until every read of the rebuilds has answered.
    static void waitForReads() { QVERIFY(BridgeFixture::waitUntilIdle()); }

    std::unique_ptr<StoredBridgeFixture> m_fixture;
    std::unique_ptr<LocalisationMarker> m_marker;
    std::unique_ptr<RZLumettaAppDelegate> m_delegate;
};

// The fixture is created before the delegate, so the bridge with its three lamps and the stored
// settings are in place when the delegate is made.
void TestStatusMenu::init() {
    m_fixture = std::make_unique<StoredBridgeFixture>(3);
    m_marker = std::make_unique<LocalisationMarker>();
    m_delegate = std::make_unique<RZLumettaAppDelegate>();
    // Zeroes the start count that cloudMirrorStartsAtEveryRebuildWhileOn compares against.
    CloudMirror::resetForTests();
}

// Teardown runs in reverse order of creation: the delegate goes first, while the marker and
// fixture it was made with still exist.
void TestStatusMenu::cleanup() {
    m_delegate.reset();
    m_marker.reset();
    m_fixture.reset();
    // Objects handed to deleteLater during the slot are destroyed here, so they do not live on
    // into the next slot's init.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Builds the first menu the way an application launch does, then checks that a menu exists.
void TestStatusMenu::launch() {
    m_delegate->applicationDidFinishLaunching();
    QVERIFY(menu());
}

// Before any read answers, the menu has eleven entries: the no-preset placeholder followed by the
// ten fixed entries.
void TestStatusMenu::emptyStoresGiveFixedEntries() {
    launch();
    QCOMPARE(menu()->title(), "Lumetta");
    QCOMPARE(m_delegate->statusItem()->menu(), menu());
    QCOMPARE(menu()->delegate(), m_delegate.get());
    // Before the lamp read answers the menu ends with "Quit".
    QCOMPARE(describeEntries(*menu()), QStringList{"\"«No presets, create one!»\""} + fixedEntries);
    // The placeholder is shown but cannot be chosen.
    QVERIFY(!menu()->itemAtIndex(0)->isEnabled());

    waitForReads();
    // After the read, the first eleven entries are still the same. The read only adds entries
    // after Quit, so the rest is checked by count alone.
    QCOMPARE(describeEntries(*menu(), 0, 11), QStringList{"\"«No presets, create one!»\""} + fixedEntries);
    QVERIFY(menu()->numberOfItems() > 11);
    // One launch rebuild makes one bridge read.
    QCOMPARE(m_fixture->reads(), 1);
}

void TestStatusMenu::allSubmenu() {
    launch();
    Menu* all = entryTitled(menu(), "«All»")->submenu();
    QVERIFY(all);
    // Unlike the main menu, whose delegate is the application delegate, the All submenu has no
    // delegate.
    QCOMPARE(all->delegate(), nullptr);
    const QStringList expected{
        "\"«On»\" action key=O",
        "\"«Off»\" action key=F",
        "\"«Set Alarm»\" action key=A",
        "\"«Flash Lights»\" action key=J",
        "\"Set with Hex Color\" tip=\"All\" rep=\"All\" submenu",
        "\"Set with RGB Color\" tip=\"All\" rep=\"All\" submenu",
        "---",
        "\"\" image=bar2",
        "\"All\" action view=[slider 200x60 0-255 value=125 tip=\"All\"]",
        "---",
        "\"  Color   \"",
        "\"    \"",
        "\"All\" view=[DotView 180x140 at 0,0 \"\"|\"All\"|\"\"]",
        "---",
        "\"  Color Temperature   \"",
        "\"All\" view=[holder 200x60 {DotView2 180x30 at 10,15 \"\"|\"All\"|\"\"}]",
        "\"\" view=[holder 200x40 {button \"Use Color Well\" 180x25 at 10,7 tip=\"All\" tag=1}]",
    };
    QCOMPARE(describeEntries(*all), expected);
}

void TestStatusMenu::colorEntrySubmenus() {
    launch();
    Menu* all = entryTitled(menu(), "«All»")->submenu();
    // For the All target, "All" serves as both the label's represented object and the Apply
    // button's tool tip.
    QCOMPARE(describeEntries(*entryTitled(all, "Set with Hex Color")->submenu()), hexEntries("All", "All"));
    QCOMPARE(describeEntries(*entryTitled(all, "Set with RGB Color")->submenu()), rgbEntries("All"));
}

void TestStatusMenu::modeSubmenusMarkRunningMode_data() {
    QTest::addColumn<bool>("randomizing");
    QTest::addColumn<bool>("loopmode");
    QTest::newRow("both stopped") << false << false;
    QTest::newRow("random running") << true << false;
    QTest::newRow("loop running") << false << true;
    QTest::newRow("both running") << true << true;
}

void TestStatusMenu::modeSubmenusMarkRunningMode() {
    QFETCH(bool, randomizing);
    QFETCH(bool, loopmode);
    // The builder is used directly with callbacks that do nothing. This gives a menu for each pair
    // of running flags without starting either mode.
    const auto built = StatusMenuBuilder(m_delegate.get(), {[] {}, [](int) {}}).build(randomizing, loopmode);
    // A running mode marks "On" with ✓. A stopped mode marks "Off" instead.
    const auto marks = [](bool running) {
        return running ? QStringList{"\"«✓On»\" action", "\"«Off»\" action"}
                       : QStringList{"\"«On»\" action", "\"«✓Off»\" action"};
    };
    QCOMPARE(describeEntries(*entryTitled(built.get(), "«Random Mode»")->submenu()), marks(randomizing));
    QCOMPARE(describeEntries(*entryTitled(built.get(), "«Presets Loop Mode»")->submenu()), marks(loopmode));
    // Lets any read this slot started answer before cleanup destroys the fixture.
    waitForReads();
}

void TestStatusMenu::presetEntries() {
    auto store = RZLumettaPresetStore::sharedStore();
    // Two presets share a name. Each still gets its own entry, with nothing merged.
    for (const char* name : {"Evening", "Evening", "Morning & Night"}) {
        auto preset = store->createPreset();
        preset->setName(QString::fromUtf8(name));
    }
    launch();
    QCOMPARE(describeEntries(*menu()),
             (QStringList{"\"Evening\" action rep=preset:Evening", "\"Evening\" action rep=preset:Evening",
                          "\"Morning & Night\" action rep=preset:Morning & Night"} +
              fixedEntries));
    // Each entry carries its own preset.
    QCOMPARE(menu()->itemAtIndex(1)->representedObject().value<std::shared_ptr<RZLumettaPreset>>(),
             store->allPresets().at(1));
    // A literal & in a title is doubled in the QAction text, so Qt shows the ampersand instead of
    // taking it as a mnemonic marker.
    QVERIFY(menu()->itemAtIndex(2)->qAction()->text().contains("&&"));
    waitForReads();
}

void TestStatusMenu::groupSubmenu() {
    const auto group = m_fixture->addGroup("Living", {"1"});
    launch();
    // The group comes right after the presets, with nothing between.
    QCOMPARE(describeEntries(*menu(), 0, 3),
             (QStringList{"\"«No presets, create one!»\"", "\"Living\" rep=group:Living submenu", "---"}));
    MenuItem* entry = menu()->itemAtIndex(1);
    // The entry carries the same group object the fixture returned, not a copy with the same name.
    QCOMPARE(entry->representedObject().value<std::shared_ptr<RZLumettaGroup>>(), group);
    Menu* submenu = entry->submenu();
    QCOMPARE(submenu->title(), QString());
    QCOMPARE(submenu->delegate(), nullptr);
    // Eighteen entries, the same 18 that groupSubmenuEntries counts before the separator and check
    // boxes.
    const QStringList expected{
        "\"«Off»\" action tip=\"Living\" rep=group:Living",
        "\"«On»\" action tip=\"Living\" rep=group:Living",
        "\"«Set Alarm»\" action tip=\"Living\" rep=group:Living",
        "\"«Rename Group»\" action tip=\"Living\" rep=group:Living",
        "\"Set with Hex Color\" tip=\"Living\" rep=\"Living\" submenu",
        "\"Set with RGB Color\" tip=\"Living\" rep=\"Living\" submenu",
        "\"«Delete Group»\" action rep=group:Living",
        "---",
        "\"\" image=bar2",
        "\"Living\" action rep=group:Living view=[slider 200x60 0-255 value=125 tip=\"Living\"]",
        "---",
        "\"  Color   \"",
        "\"    \"",
        "\"All\" view=[DotView 180x140 at 0,0 \"\"|\"Group\"|\"Living\"]",
        "---",
        "\"  Color Temperature   \"",
        "\"All\" view=[holder 200x40 {DotView2 180x30 at 10,5 \"\"|\"Group\"|\"Living\"}]",
        "\"Living\" rep=group:Living view=[holder 200x40 {button \"Use Color Well\" 180x25 at 10,7 tip=\"Living\" "
        "tag=1898880}]",
    };
    // The submenu is complete at once; the check boxes come with the read.
    QCOMPARE(describeEntries(*submenu), expected);
    QCOMPARE(describeEntries(*entryTitled(submenu, "Set with Hex Color")->submenu()), hexEntries("Living", "Living"));
    QCOMPARE(describeEntries(*entryTitled(submenu, "Set with RGB Color")->submenu()), rgbEntries("Living"));
    waitForReads();
    // The read appends after these 18 and leaves them as they are.
    QCOMPARE(describeEntries(*submenu, 0, expected.size()), expected);
    QCOMPARE(m_fixture->reads(), 1);
}

void TestStatusMenu::groupReadChecksMembers_data() {
    QTest::addColumn<QStringList>("lampArray");
    QTest::addColumn<QList<bool>>("checked");
    QTest::addColumn<QString>("firstLampName");
    QTest::newRow("no members") << QStringList{} << QList<bool>{false, false, false} << "Lamp 1";
    // Member indexes pick lamps 0, 1 and 2. With "0" and "2", the first and third boxes are on.
    QTest::newRow("first and third") << QStringList{"0", "2"} << QList<bool>{true, false, true} << "Lamp 1";
    // None of these checks a box. That includes "01", whose number is 1, so members are not
    // matched by numeric value.
    QTest::newRow("indexes beyond the lamps")
        << QStringList{"3", "-1", "01"} << QList<bool>{false, false, false} << "Lamp 1";
    // Shown as the main menu shows it, not as markup.
    QTest::newRow("a lamp name that looks like markup")
        << QStringList{"0"} << QList<bool>{true, false, false} << "<u>Desk</u> <i>2</i>";
}

void TestStatusMenu::groupReadChecksMembers() {
    QFETCH(QStringList, lampArray);
    QFETCH(QList<bool>, checked);
    QFETCH(QString, firstLampName);
    // Lamp 1 is replaced by a lamp with the row's name, at the same number, so it stays the first
    // box.
    m_fixture->bridge.sim.removeLight(1);
    m_fixture->bridge.sim.addLight(firstLampName, 1);
    m_fixture->addGroup("Desk", lampArray);
    launch();
    Menu* submenu = entryTitled(menu(), "Desk")->submenu();
    // The count before the read, which is where the appended separator and boxes begin.
    const int fixed = submenu->numberOfItems();
    waitForReads();

    QStringList expected{"---"};
    for (int i = 0; i < 3; ++i) {
        const QString name = i == 0 ? firstLampName : QStringLiteral("Lamp %1").arg(i + 1);
        // Each expected label is the lamp's name with a space before it and the written escapes
        // for a newline and a tab after it.
        const QString label = QStringLiteral(" %1\\n\\t").arg(name);
        // Box i carries tag i and the group as its represented object. For "first and third" the
        // boxes are on, off, on, with tags 0, 1 and 2.
        expected << QStringLiteral("\"%1\" action rep=group:Desk view=[holder 200x35 {checkbox \"%1\" 20x20 at 10,5 %2 "
                                   "tip=\"Desk\" tag=%3, label \"%1\" 200x20 at 30,5}]")
                        .arg(label, checked[i] ? "on" : "off")
                        .arg(i);
    }
    QCOMPARE(describeEntries(*submenu, fixed), expected);
}

// Two groups named Twin must each get their own boxes and their own represented object, even
// though their titles match.
void TestStatusMenu::groupsOfOneNameEachGetTheirOwnBoxes() {
    const auto first = m_fixture->addGroup("Twin", {"0"});
    const auto second = m_fixture->addGroup("Twin", {"1"});
    launch();
    waitForReads();
    QCOMPARE(describeEntries(*menu(), 1, 2),
             (QStringList{"\"Twin\" rep=group:Twin submenu", "\"Twin\" rep=group:Twin submenu"}));
    const QList<std::shared_ptr<RZLumettaGroup>> groups{first, second};
    for (int g = 0; g < 2; ++g) {
        Menu* submenu = menu()->itemAtIndex(1 + g)->submenu();
        // Skipping the 18 fixed entries and the separator leaves exactly the three boxes.
        const auto boxes = submenu->items().mid(19);
        QCOMPARE(boxes.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(boxes[i]->representedObject().value<std::shared_ptr<RZLumettaGroup>>(), groups[g]);
            // The first Twin has member "0" and the second has "1", so group g checks only box g.
            QCOMPARE(boxes[i]->view()->findChild<QCheckBox*>()->isChecked(), i == g);
        }
    }
}

void TestStatusMenu::groupToolTipsShowTheNameAsItStands_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Living";
    QTest::newRow("looks like markup") << "<b>Den</b> & <i>Co</i>";
}

// The entries and controls of a group's submenu and of its colour submenus carry the group's name
// as their tool tip, and it shows as it stands.
void TestStatusMenu::groupToolTipsShowTheNameAsItStands() {
    QFETCH(QString, name);
    m_fixture->addGroup(name, {"0"});
    launch();
    waitForReads();
    Menu* submenu = entryTitled(menu(), name)->submenu();
    for (Menu* shown : {submenu, entryTitled(submenu, "Set with Hex Color")->submenu(),
                        entryTitled(submenu, "Set with RGB Color")->submenu()}) {
        // The submenu is popped up so it has on-screen geometry, which tool tips need before they
        // can show.
        shown->popUp(QPoint(40, 60));
        QVERIFY(QTest::qWaitForWindowExposed(shown->qMenu()));
        const QList<QPoint> places = placesOfToolTip(*shown, name);
        QVERIFY(!places.isEmpty());
        for (const QPoint& place : places)
            QCOMPARE(toolTipShownAt(shown->qMenu(), place), name);
        // Closed before the next submenu is shown, so only one is open at a time.
        shown->close();
    }
}

// The group submenus take their boxes from the read of the lamp entries: a rebuild reads the bridge
// once, however many groups it lists.
void TestStatusMenu::aRebuildReadsOnce_data() {
    QTest::addColumn<int>("groups");
    QTest::newRow("no group") << 0;
    QTest::newRow("one group") << 1;
    QTest::newRow("fourteen groups") << 14;
}

void TestStatusMenu::aRebuildReadsOnce() {
    QFETCH(int, groups);
    for (int g = 0; g < groups; ++g)
        m_fixture->addGroup(QStringLiteral("Group %1").arg(g + 1), {QString::number(g % 3)});
    launch();
    waitForReads();
    // One read serves every group submenu, whether there are 0, 1 or 14 groups.
    QCOMPARE(m_fixture->reads(), 1);
    for (int g = 0; g < groups; ++g)
        QCOMPARE(menu()->itemAtIndex(1 + g)->submenu()->numberOfItems(), groupSubmenuEntries);
    // A ping rebuilds the menu, and that rebuild makes the second read.
    m_delegate->pingTimerDidFire();
    waitForReads();
    QCOMPARE(m_fixture->reads(), 2);
}

void TestStatusMenu::groupReadWithoutLampsAppendsNothing_data() {
    QTest::addColumn<QString>("bridge");
    QTest::newRow("username not accepted") << "unknown user";
    QTest::newRow("no lamps") << "empty";
    QTest::newRow("no answer") << "down";
}

void TestStatusMenu::groupReadWithoutLampsAppendsNothing() {
    QFETCH(QString, bridge);
    if (bridge == "unknown user")
        m_fixture->storeUnknownUsername();
    else if (bridge == "down")
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("127.0.0.1:9"), LumettaHostPrefKey);
    else
        for (int number = 1; number <= 3; ++number)
            m_fixture->bridge.sim.removeLight(number);
    m_fixture->addGroup("Hall", {"0"});
    launch();
    Menu* submenu = entryTitled(menu(), "Hall")->submenu();
    const int fixed = submenu->numberOfItems();
    waitForReads();
    // No separator is added either, so the count stays at the fixed entries.
    QCOMPARE(submenu->numberOfItems(), fixed);
}

// A read belongs to its rebuild: a later rebuild's menu never gets the earlier read's check boxes.
void TestStatusMenu::groupReadFillsTheSubmenuOfItsRebuild() {
    // The group has no members, so each of its boxes is off. Only the number of entries matters
    // here.
    m_fixture->addGroup("Hall", {});
    launch();
    const std::shared_ptr<Menu> first = m_delegate->statusBarMenu();
    // The second rebuild starts before the first read has answered, so both reads are pending at
    // once.
    m_delegate->pingTimerDidFire();
    const std::shared_ptr<Menu> second = m_delegate->statusBarMenu();
    QVERIFY(first != second);
    waitForReads();
    for (const auto& built : {first, second}) {
        Menu* submenu = entryTitled(built.get(), "Hall")->submenu();
        // Each menu has 22 entries, one separator and three boxes. If the second menu also
        // received the first read's boxes, it would have 25.
        QCOMPARE(submenu->numberOfItems(), groupSubmenuEntries);
    }
}

// The label entries of the colour entry submenus rebuild the menu and pop it up again. Return on a
// field's row leaves the menu open as it is: the field is for typing, and only what it shows acts.
void TestStatusMenu::colorEntryLabelsToggleTheMenu_data() {
    QTest::addColumn<QString>("submenu");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("hexadecimal label") << "Set with Hex Color" << 0 << true;
    QTest::newRow("hexadecimal field") << "Set with Hex Color" << 1 << false;
    QTest::newRow("green label") << "Set with RGB Color" << 2 << true;
    QTest::newRow("blue field") << "Set with RGB Color" << 5 << false;
}

void TestStatusMenu::colorEntryLabelsToggleTheMenu() {
    QFETCH(QString, submenu);
    QFETCH(int, entry);
    QFETCH(bool, toggles);
    launch();
    // Bringing a window to the front makes the application active, which the rebuild from
    // toggleMenuRebuildsOnlyWhileActive depends on.
    Application::orderFront(m_delegate->pvc()->view()->window());
    QTRY_VERIFY(Application::shared().isActive());
    const std::shared_ptr<Menu> before = m_delegate->statusBarMenu();
    Menu* all = entryTitled(before.get(), "«All»")->submenu();
    Menu* entries = entryTitled(all, submenu)->submenu();
    QVERIFY(chooseEntry(*entries->itemAtIndex(entry)));
    // A field row keeps the same menu and leaves the colour submenu open. Closing the top menu
    // closes the whole tree before the reads settle.
    if (!toggles) {
        QCOMPARE(m_delegate->statusBarMenu(), before);
        QVERIFY(entries->isOpen());
        before->close();
        waitForReads();
        return;
    }
    QVERIFY(m_delegate->statusBarMenu() != before);
    const std::shared_ptr<Menu> popped = m_delegate->statusBarMenu();
    QVERIFY(popped->isOpen());
    // The closing of the menu chosen from, and the activation it asks for, leave the one the entry
    // opened.
    QGuiApplication::sync();
    QCOMPARE(m_delegate->statusBarMenu(), popped);
    QVERIFY(popped->isOpen());
    popped->close();
    waitForReads();
}

void TestStatusMenu::closingTheMenuRebuildsIt() {
    launch();
    waitForReads();
    const std::shared_ptr<Menu> shown = m_delegate->statusBarMenu();
    // Shows the menu through the status item, the same path a user's click takes.
    m_delegate->statusItem()->popUpStatusItemMenu(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown->qMenu()));
    const int readsBefore = m_fixture->reads();
    shown->close();
    // The rebuild after closing may come later than the close call itself, so the check waits for
    // it.
    QTRY_VERIFY(m_delegate->statusBarMenu() != shown);
    QCOMPARE(m_delegate->statusItem()->menu(), m_delegate->statusBarMenu().get());
    // The closed menu is detached from the delegate once it is replaced.
    QCOMPARE(shown->delegate(), nullptr);
    waitForReads();
    // The rebuild made on close reads the bridge once.
    QCOMPARE(m_fixture->reads(), readsBefore + 1);
}

void TestStatusMenu::toggleMenuRebuildsOnlyWhileActive() {
    launch();
    waitForReads();
    QWidget* window = m_delegate->pvc()->view()->window();
    QVERIFY(!Application::shared().isActive());
    std::shared_ptr<Menu> before = m_delegate->statusBarMenu();
    // While the application is inactive, toggling neither rebuilds nor opens the menu.
    m_delegate->toggleMenu();
    QCOMPARE(m_delegate->statusBarMenu(), before);
    QVERIFY(!before->isOpen());

    // The preferences window serves as the window to bring forward.
    Application::orderFront(window);
    QTRY_VERIFY(Application::shared().isActive());
    m_delegate->toggleMenu();
    QVERIFY(m_delegate->statusBarMenu() != before);
    QVERIFY(m_delegate->statusBarMenu()->isOpen());
    m_delegate->statusBarMenu()->close();
}

void TestStatusMenu::becomingActivePopsUpTheCurrentMenu() {
    launch();
    waitForReads();
    const std::shared_ptr<Menu> current = m_delegate->statusBarMenu();
    const int reads = m_fixture->reads();
    // Becoming active opens the current menu without rebuilding it, so there is no new read.
    m_delegate->applicationDidBecomeActive();
    QVERIFY(current->isOpen());
    QCOMPARE(m_delegate->statusBarMenu(), current);
    QCOMPARE(m_fixture->reads(), reads);
    // Its opening activates the application, which leaves the open menu as it is.
    m_delegate->applicationDidBecomeActive();
    QCOMPARE(m_delegate->statusBarMenu(), current);
    current->close();
}

void TestStatusMenu::statusItemClickRebuildsWithoutPopUp() {
    launch();
    waitForReads();
    const std::shared_ptr<Menu> before = m_delegate->statusBarMenu();
    // A status item click rebuilds the menu but leaves the new one closed.
    m_delegate->statusItemClick();
    QVERIFY(m_delegate->statusBarMenu() != before);
    QVERIFY(!m_delegate->statusBarMenu()->isOpen());
    waitForReads();
}

void TestStatusMenu::cloudMirrorStartsAtEveryRebuildWhileOn() {
    launch();
    // The cloud option is off at launch, so the launch rebuild starts nothing.
    QCOMPARE(CloudMirror::startCount(), 0);
    UserDefaults::standardUserDefaults().setBool(true, LumettaiCloud);
    m_delegate->pingTimerDidFire();
    m_delegate->pingTimerDidFire();
    // With the option on, each of the two rebuilds starts the mirror once.
    QCOMPARE(CloudMirror::startCount(), 2);
    UserDefaults::standardUserDefaults().setBool(false, LumettaiCloud);
    m_delegate->pingTimerDidFire();
    // Turning the option off stops the starts; the count remains 2.
    QCOMPARE(CloudMirror::startCount(), 2);
    waitForReads();
}

void TestStatusMenu::preferencesEntryShowsThePreferences() {
    launch();
    // The preferences view is not loaded at launch. It is loaded only once the entry is chosen.
    QVERIFY(!m_delegate->pvc()->isViewLoaded());
    QVERIFY(chooseEntry(*entryTitled(menu(), "«Preferences...»")));
    QVERIFY(m_delegate->pvc()->view()->window()->isVisible());
    waitForReads();
}

// QTEST_MAIN creates the application object and runs the private slots in declaration order, with
// init and cleanup around each one.
QTEST_MAIN(TestStatusMenu)
#include "tst_status_menu.moc"
