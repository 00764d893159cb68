// Lamp targets: the texts that name them, the lamps of one read they name, and the reads an
// operation makes for each, against the simulated bridge.
#include "bridge/RZHue.h"
#include "bridge/RZHueLight.h"
#include "model/LampTarget.h"
#include "model/LampTargetOperation.h"
#include "model/RZLumettaGroup.h"
#include "support/StoredBridgeFixture.h"

#include <QTest>

using MakeTarget = std::function<LampTarget()>;
// These declarations let a target, a factory of targets and a group read mode be columns of the
// data tables.
Q_DECLARE_METATYPE(LampTarget)
Q_DECLARE_METATYPE(MakeTarget)
Q_DECLARE_METATYPE(GroupReads)

// How a target shows in a failed comparison.
char* toString(const LampTarget& target) {
    // The kind is named by its enum value, so this list follows that order. A target prints as,
    // for example, "Group(Kitchen, 0)".
    static const char* kinds[] = {"All", "Group", "LampIndex", "LampLabel"};
    return QTest::toString(
        QStringLiteral("%1(%2, %3)").arg(QLatin1String(kinds[int(target.kind())]), target.text()).arg(target.index()));
}

namespace {

// A work that switches the lamp on and writes it, so the bridge's log shows whom it reached.
LampWork switchOn() {
    // The write goes to the simulated bridge's request log, from which the fixture reads which
    // lamp numbers were written.
    return [](const std::shared_ptr<RZHueLight>& lamp) {
        lamp->setOn(true);
        lamp->write();
    };
}

// Writes are logged in the order replies arrive, so the lists are sorted before they are compared
// with the expected numbers.
QList<int> sorted(QList<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

class TestLampTarget : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // The fourth lamp has the second's name, so both have one label.
        m_fixture = std::make_unique<StoredBridgeFixture>();
        m_fixture->bridge.sim.addLight(QStringLiteral("Lamp 2"));
    }
    // Dropping the fixture after each test gives the next test a fresh bridge and an empty group
    // store.
    void cleanup() { m_fixture.reset(); }

    // The rows show the rules for parsing text. Only the exact text "All" means all lamps. Text
    // that does not start with a number is index 0. Leading spaces, a sign and a number prefix are
    // read, so "3x" is 3. A stored group's name wins over reading the text as an index, but "All"
    // wins over a group named All.
    void texts_data() {
        QTest::addColumn<MakeTarget>("make");
        QTest::addColumn<LampTarget>("expected");
        using Make = MakeTarget;
        QTest::newRow("All") << Make([] { return LampTarget::allOrLampIndex("All"); }) << LampTarget::all();
        QTest::newRow("all, lower case, is a lamp index")
            << Make([] { return LampTarget::allOrLampIndex("all"); }) << LampTarget::lampIndex(0);
        QTest::newRow("index with letters after it")
            << Make([] { return LampTarget::allOrLampIndex("3x"); }) << LampTarget::lampIndex(3);
        QTest::newRow("signed index") << Make([] { return LampTarget::lampIndexText(" -1"); })
                                      << LampTarget::lampIndex(-1);
        QTest::newRow("a stored group's name")
            << Make([] { return LampTarget::allGroupOrLampIndex("Kitchen"); }) << LampTarget::group("Kitchen");
        QTest::newRow("a name no group has")
            << Make([] { return LampTarget::allGroupOrLampIndex("Cellar"); }) << LampTarget::lampIndex(0);
        QTest::newRow("All before a group named All")
            << Make([] { return LampTarget::allGroupOrLampIndex("All"); }) << LampTarget::all();
        QTest::newRow("a group named like an index")
            << Make([] { return LampTarget::allGroupOrLampIndex("2"); }) << LampTarget::group("2");
        // The chart view takes "Group" in its first text to mean the group named by the second
        // text. Any other first text is read as a lamp index, and an empty one gives index 0.
        QTest::newRow("chart view, group")
            << Make([] { return LampTarget::chartViewTarget("Group", "Kitchen"); }) << LampTarget::group("Kitchen");
        QTest::newRow("chart view, lamp")
            << Make([] { return LampTarget::chartViewTarget("2", QString()); }) << LampTarget::lampIndex(2);
        QTest::newRow("chart view never given a target")
            << Make([] { return LampTarget::chartViewTarget(QString(), QString()); }) << LampTarget::lampIndex(0);
        // The alarm window's second text selects a group. Otherwise "All" means all lamps, and any
        // other name becomes a lamp label kept exactly as given, whitespace included.
        QTest::newRow("alarm window, group")
            << Make([] { return LampTarget::alarmWindowTarget("Kitchen", "Group"); }) << LampTarget::group("Kitchen");
        QTest::newRow("alarm window, All")
            << Make([] { return LampTarget::alarmWindowTarget("All", QString()); }) << LampTarget::all();
        QTest::newRow("alarm window, lamp label")
            << Make([] { return LampTarget::alarmWindowTarget(" Desk\n\t", QString()); })
            << LampTarget::lampLabel(" Desk\n\t");
    }
    void texts() {
        QFETCH(MakeTarget, make);
        QFETCH(LampTarget, expected);
        // These groups are stored before each row runs, so the "2" and "All" rows can test which
        // reading wins when a group of that name exists.
        m_fixture->addGroup("Kitchen", {"0"});
        m_fixture->addGroup("2", {"1"});
        m_fixture->addGroup("All", {"1"});
        QCOMPARE(make(), expected);
    }

    // Indices are zero-based positions in the read, so index 1 is lamp number 2, and positions
    // outside the list give nothing. A label must match the whole text, and when two lamps share
    // it only the first is taken.
    void lampsOfOneRead_data() {
        QTest::addColumn<LampTarget>("target");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("All") << LampTarget::all() << QList<int>{1, 2, 3, 4};
        QTest::newRow("an index") << LampTarget::lampIndex(1) << QList<int>{2};
        QTest::newRow("the last index") << LampTarget::lampIndex(3) << QList<int>{4};
        QTest::newRow("past the end") << LampTarget::lampIndex(4) << QList<int>{};
        QTest::newRow("negative") << LampTarget::lampIndex(-1) << QList<int>{};
        QTest::newRow("a label") << LampTarget::lampLabel(" Lamp 3\n\t") << QList<int>{3};
        QTest::newRow("two lamps with one label: the first") << LampTarget::lampLabel(" Lamp 2\n\t") << QList<int>{2};
        QTest::newRow("a label compares whole") << LampTarget::lampLabel("Lamp 3") << QList<int>{};
        // Group members are read as indices in lampArray order, so Kitchen's {"2", "0"} gives
        // lamps 3 and 1. Duplicates, and every group with the name, all count.
        QTest::newRow("a group, in lampArray order") << LampTarget::group("Kitchen") << QList<int>{3, 1};
        QTest::newRow("every group of the name") << LampTarget::group("Twice") << QList<int>{1, 1, 2};
        // Odd's members resolve one by one: "9" and "-1" fall outside the list and are skipped,
        // "x" reads as index 0 (lamp 1), and "3" is lamp 4.
        QTest::newRow("members outside the list skipped") << LampTarget::group("Odd") << QList<int>{1, 4};
        QTest::newRow("a name no group has") << LampTarget::group("Cellar") << QList<int>{};
    }
    void lampsOfOneRead() {
        QFETCH(LampTarget, target);
        QFETCH(QList<int>, numbers);
        m_fixture->addGroup("Kitchen", {"2", "0"});
        m_fixture->addGroup("Twice", {"0"});
        m_fixture->addGroup("Twice", {"0", "1"});
        m_fixture->addGroup("Odd", {"9", "-1", "x", "3"});
        const auto hue = m_fixture->bridge.read().hue;
        QList<int> found;
        for (const auto& lamp : target.lampsIn(*hue))
            found << int(lamp->number().value_or(-1));
        QCOMPARE(found, numbers);
    }

    // Every mode handles All and a lamp index with a single read. A refused read writes nothing.
    void readsPerOperation_data() {
        QTest::addColumn<LampTarget>("target");
        QTest::addColumn<GroupReads>("groupReads");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QList<int>>("written");
        const auto kitchen = LampTarget::group("Kitchen"); // members "0" and "2"
        const auto cellar = LampTarget::group("Cellar");   // no such group
        const auto empty = LampTarget::group("Empty");
        const QList<int> none;
        for (GroupReads reads : {GroupReads::OneRead, GroupReads::PerMember, GroupReads::FirstReadThenMembersIfLamps,
                                 GroupReads::FirstReadThenMembersAlways}) {
            // The mode's enum value goes into each row name, so the rows of each pass of the loop
            // stay distinct.
            const QByteArray mode = QByteArray::number(int(reads));
            QTest::newRow("All, mode " + mode) << LampTarget::all() << reads << true << 1 << QList<int>{1, 2, 3, 4};
            QTest::newRow("lamp, mode " + mode) << LampTarget::lampIndex(2) << reads << true << 1 << QList<int>{3};
            QTest::newRow("All, refused, mode " + mode) << LampTarget::all() << reads << false << 1 << none;
        }
        // With members "0" and "2", the group costs one read in OneRead mode, one read per member
        // in PerMember mode, and a first read plus one per member in the other two modes. Either
        // way lamps 1 and 3 are written.
        QTest::newRow("group in one read") << kitchen << GroupReads::OneRead << true << 1 << QList<int>{1, 3};
        QTest::newRow("group per member") << kitchen << GroupReads::PerMember << true << 2 << QList<int>{1, 3};
        QTest::newRow("group after a first read")
            << kitchen << GroupReads::FirstReadThenMembersIfLamps << true << 3 << QList<int>{1, 3};
        QTest::newRow("group beside a first read")
            << kitchen << GroupReads::FirstReadThenMembersAlways << true << 3 << QList<int>{1, 3};
        QTest::newRow("no such group in one read") << cellar << GroupReads::OneRead << true << 1 << none;
        // With no group, or an empty one, PerMember makes no reads at all, and IfLamps makes only
        // its first read.
        QTest::newRow("no such group per member reads nothing") << cellar << GroupReads::PerMember << true << 0 << none;
        QTest::newRow("no such group after a first read")
            << cellar << GroupReads::FirstReadThenMembersIfLamps << true << 1 << none;
        QTest::newRow("empty group per member") << empty << GroupReads::PerMember << true << 0 << none;
        QTest::newRow("empty group after a first read")
            << empty << GroupReads::FirstReadThenMembersIfLamps << true << 1 << none;
        // After a refused first read, IfLamps stops, while Always still makes its member reads;
        // none of them writes.
        QTest::newRow("refused: group after a first read")
            << kitchen << GroupReads::FirstReadThenMembersIfLamps << false << 1 << none;
        QTest::newRow("refused: group beside a first read")
            << kitchen << GroupReads::FirstReadThenMembersAlways << false << 3 << none;
        QTest::newRow("refused: group per member") << kitchen << GroupReads::PerMember << false << 2 << none;
    }
    void readsPerOperation() {
        QFETCH(LampTarget, target);
        QFETCH(GroupReads, groupReads);
        QFETCH(bool, accepted);
        QFETCH(int, reads);
        QFETCH(QList<int>, written);
        m_fixture->addGroup("Kitchen", {"0", "2"});
        m_fixture->addGroup("Empty", {});
        // Storing an unknown username makes the simulated bridge refuse every read in this row.
        if (!accepted)
            m_fixture->storeUnknownUsername();

        actOnTarget(target, groupReads, switchOn());
        // The wait covers every read plus one write per expected lamp. Waiting until idle
        // afterwards keeps any late request from being missed by the counts.
        QVERIFY(m_fixture->bridge.waitForRequests(reads + int(written.size())));
        QVERIFY(BridgeFixture::waitUntilIdle());
        QCOMPARE(m_fixture->reads(), reads);
        QCOMPARE(sorted(m_fixture->lampsWritten()), written);
    }

    // Each member read takes its member when it answers: a list changed meanwhile is what counts.
    void memberTakenWhenItsReadAnswers() {
        const auto group = m_fixture->addGroup("Kitchen", {"0", "1", "2"});
        // The delay makes the lampArray change below land before any member read answers.
        m_fixture->bridge.sim.setReplyDelay(100);
        actOnTarget(LampTarget::group("Kitchen"), GroupReads::PerMember, switchOn());
        // Three reads start, one per member of the old list, yet only the new list's lamps,
        // numbers 4 and 2, are written. Three reads and two writes make the five requests awaited.
        group->setLampArray({"3", "1"});
        QVERIFY(m_fixture->bridge.waitForRequests(5));
        QVERIFY(BridgeFixture::waitUntilIdle());
        QCOMPARE(m_fixture->reads(), 3);
        QCOMPARE(sorted(m_fixture->lampsWritten()), (QList<int>{2, 4}));
    }

    // The target is given as a function and is called only when the first read answers. Changing
    // the choice after the call, within the 50 ms delay, sends the write to index 2, which is lamp
    // 3.
    void targetTakenWhenTheFirstReadAnswers() {
        m_fixture->bridge.sim.setReplyDelay(50);
        LampTarget chosen = LampTarget::lampIndex(0);
        actOnTarget([&chosen] { return chosen; }, GroupReads::OneRead, switchOn());
        chosen = LampTarget::lampIndex(2);
        QVERIFY(m_fixture->bridge.waitForRequests(2));
        QCOMPARE(m_fixture->lampsWritten(), QList<int>{3});
    }

    void readsOfAnOwnerThatIsGoneWriteNothing() {
        m_fixture->addGroup("Kitchen", {"0", "2"});
        m_fixture->bridge.sim.setReplyDelay(200);
        auto owner = std::make_unique<QObject>();
        // The owner passed last is the object whose destruction stops the operation's pending
        // work.
        actOnTarget(LampTarget::group("Kitchen"), GroupReads::FirstReadThenMembersAlways, switchOn(), owner.get());
        // Gone while the member reads wait for their replies.
        QVERIFY(QTest::qWaitFor([this] { return m_fixture->bridge.sim.requests().size() == 3; }));
        owner.reset();
        QVERIFY(BridgeFixture::waitUntilIdle());
        QCOMPARE(m_fixture->reads(), 3);
        QVERIFY(m_fixture->lampsWritten().isEmpty());
    }

private:
    std::unique_ptr<StoredBridgeFixture> m_fixture;
};

QTEST_GUILESS_MAIN(TestLampTarget)
#include "tst_lamptarget.moc"
