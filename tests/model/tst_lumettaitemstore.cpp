/*
 * These tests check the generic item store through a minimal Item that archives only its name, and
 * an ItemStore built on LumettaItemStore with the archive "items.archive" and names of the form
 * "Item %1". Each test points XDG_DATA_HOME at a new temporary folder and resets the shared store,
 * so the next sharedStore() call loads afresh from that folder. The tests cover the private folder
 * and file permissions, lists that survive a restart only when saved, generated names, positions
 * outside the list, and archives that cannot be read. Unreadable archives are moved aside to
 * ".unreadable" and kept there. The tests also cover a save that fails and whether an item held
 * from outside is still the one the list holds.
 */
#include "model/LumettaItemStore.h"
#include "platform/KeyedUnarchiver.h"
#include "support/ArchiveFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The smallest Coding: it archives under the class name "Item" with the single key "name", and
// initWithCoder rebuilds it from that key. decodableClasses offers the unarchiver just this one
// class under that name.
class Item : public Coding {
public:
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    QString archiveClassName() const override { return QStringLiteral("Item"); }
    void encodeWithCoder(KeyedArchiver& coder) const override { coder.encodeObject(m_name, "name"); }
    static std::shared_ptr<Item> initWithCoder(KeyedUnarchiver& coder) {
        auto item = std::make_shared<Item>();
        item->setName(coder.decodeStringForKey("name"));
        return item;
    }
    static KeyedUnarchiver::DecodableClasses decodableClasses() {
        return {{"Item", KeyedUnarchiver::factoryOf<Item>()}};
    }

private:
    QString m_name;
};

// The using declarations make the base's protected members callable here. The constructor is
// private, with the base as a friend, so the store is made only through the base's sharedStore.
class ItemStore : public LumettaItemStore<ItemStore, Item> {
public:
    using LumettaItemStore::appendNewItem;
    using LumettaItemStore::archivePath;
    using LumettaItemStore::items;
    using LumettaItemStore::removeItemAtIndex;

private:
    friend class LumettaItemStore<ItemStore, Item>;
    ItemStore()
        : LumettaItemStore(QStringLiteral("items.archive"), QStringLiteral("items"), QStringLiteral("Item %1")) {}
};

QStringList namesOf(ItemStore& store) {
    QStringList names;
    for (const auto& item : store.items())
        names.append(item->name());
    return names;
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as "(missing)", so a missing file never matches any
    // expected content, including an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestLumettaItemStore : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    // The archive lives in the "Lumetta" folder under XDG_DATA_HOME, which init sets to the
    // temporary folder.
    QString archiveFile() const { return m_home->path() + "/Lumetta/items.archive"; }

    void placeFile(const QByteArray& contents) {
        QDir().mkpath(m_home->path() + "/Lumetta");
        QFile file(archiveFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        // The environment is set before the reset, so the next sharedStore() call takes its paths
        // from this test's folder.
        qputenv("XDG_DATA_HOME", m_home->path().toUtf8());
        ItemStore::resetForTests();
    }

    void firstStartMakesThePrivateFolder() {
        QVERIFY(ItemStore::sharedStore()->items().isEmpty());
        QCOMPARE(ItemStore::sharedStore()->archivePath(), archiveFile());
        // The mask 0x7077 keeps the owner, group and other bits and drops Qt's user bits, which
        // repeat the current user's access. The folder must be owner-only with read, write and
        // execute (0700), and the saved file at the end of the next test owner-only with read and
        // write (0600).
        QCOMPARE(QFileInfo(m_home->path() + "/Lumetta").permissions() & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ItemStore::sharedStore(), ItemStore::sharedStore());
    }

    void listSurvivesRestartOnlyWhenSaved() {
        auto store = ItemStore::sharedStore();
        store->appendNewItem();
        store->appendNewItem();
        // Names are set by position: the second item, first named "Item 2", becomes "Evening".
        store->setName("Evening", 1);
        QVERIFY(store->save());
        // The removal is never saved, so the reload still finds both saved items.
        store->removeItemAtIndex(0);
        ItemStore::resetForTests();
        QCOMPARE(namesOf(*ItemStore::sharedStore()), (QStringList{"Item 1", "Evening"}));
        QCOMPARE(QFileInfo(archiveFile()).permissions() & QFile::Permissions(0x7077),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    // The generated name is "Item n" for the smallest n from 1 whose text no item has. Comparison
    // is of the whole text and case-sensitive, so "Item 1 " and "item 1" leave "Item 1" free, and
    // a duplicate name counts once.
    void generatedNames_data() {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("generated");
        QTest::newRow("empty store") << QStringList{} << "Item 1";
        QTest::newRow("gap filled") << QStringList{"Item 1", "Item 3"} << "Item 2";
        QTest::newRow("next after run") << QStringList{"Item 1", "Item 2"} << "Item 3";
        QTest::newRow("first free") << QStringList{"Item 2"} << "Item 1";
        QTest::newRow("case counts") << QStringList{"item 1"} << "Item 1";
        QTest::newRow("whole text counts") << QStringList{"Item 1 ", "Item 10"} << "Item 1";
        QTest::newRow("duplicates") << QStringList{"Item 1", "Item 1", "Item 2"} << "Item 3";
    }
    void generatedNames() {
        QFETCH(QStringList, existing);
        QFETCH(QString, generated);
        auto store = ItemStore::sharedStore();
        for (qsizetype i = 0; i < existing.size(); ++i) {
            store->appendNewItem();
            store->setName(existing.at(i), int(i));
        }
        QCOMPARE(store->generateName(), generated);
        QVERIFY(!store->nameUsed(generated));
        QCOMPARE(store->appendNewItem()->name(), generated);
        QCOMPARE(store->items().last()->name(), generated);
        QVERIFY(store->nameUsed(generated));
    }

    // For a list of two items, the positions -1, 2 and 1000 are all outside it. Removing or
    // renaming at them must leave the list as it was.
    void positionsOutsideTheListChangeNothing_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("one past the end") << 2;
        QTest::newRow("far") << 1000;
    }
    void positionsOutsideTheListChangeNothing() {
        QFETCH(int, index);
        auto store = ItemStore::sharedStore();
        store->appendNewItem();
        store->appendNewItem();
        store->removeItemAtIndex(index);
        store->setName("x", index);
        QCOMPARE(namesOf(*store), (QStringList{"Item 1", "Item 2"}));
    }

    void unreadableFileIsKept_data() {
        QTest::addColumn<QByteArray>("contents");
        // Builds a keyed archive's object reference by its number, so the rows below can point at
        // objects, at themselves, or past the end.
        const auto ref = [](int uid) {
            return "<dict><key>CF$UID</key><integer>" + QByteArray::number(uid) + "</integer></dict>";
        };
        const QByteArray arrayClass = "<dict><key>$classname</key><string>NSMutableArray</string></dict>";
        // Each row damages the archive at a different level: it is no property list, is one of
        // another shape, has a root that is no list, has references that fall outside the objects
        // or loop back, names an unknown class, lacks the arrays of a list or dictionary, has a
        // bad or nameless class entry, or holds texts where Items belong.
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("not a plist") << QByteArray("Item 1\nItem 2\n");
        QTest::newRow("plist of another shape")
            << QByteArray("<plist version=\"1.0\"><dict><key>items</key><array/></dict></plist>");
        QTest::newRow("root not a list") << keyedArchiveFromXml("<string>Item 1</string>");
        QTest::newRow("reference outside")
            << keyedArchiveFromXml("<dict><key>NS.objects</key><array>" + ref(9) + "</array><key>$class</key>" +
                                   ref(2) + "</dict>" + arrayClass);
        QTest::newRow("cycle") << keyedArchiveFromXml("<dict><key>NS.objects</key><array>" + ref(1) +
                                                      "</array><key>$class</key>" + ref(2) + "</dict>" + arrayClass);
        QTest::newRow("unknown class") << keyedArchiveFromXml(
            "<dict><key>NS.objects</key><array>" + ref(3) + "</array><key>$class</key>" + ref(2) + "</dict>" +
            arrayClass + "<dict><key>$class</key>" + ref(4) +
            "</dict><dict><key>$classname</key><string>Stranger</string></dict>");
        QTest::newRow("list without its objects") << keyedArchiveFromXml(
            "<dict><key>NR.objects</key><array/><key>$class</key>" + ref(2) + "</dict>" + arrayClass);
        const auto listOfOneDictionary = [&](const QByteArray& members) {
            return keyedArchiveFromXml("<dict><key>NS.objects</key><array>" + ref(3) + "</array><key>$class</key>" +
                                       ref(2) + "</dict>" + arrayClass + "<dict>" + members + "<key>$class</key>" +
                                       ref(4) +
                                       "</dict><dict><key>$classname</key><string>NSDictionary</string></dict>");
        };
        QTest::newRow("dictionary without its keys") << listOfOneDictionary("<key>NS.objects</key><array/>");
        QTest::newRow("dictionary without its objects") << listOfOneDictionary("<key>NS.keys</key><array/>");
        QTest::newRow("class reference outside")
            << keyedArchiveFromXml("<dict><key>NS.objects</key><array/><key>$class</key>" + ref(9) + "</dict>");
        QTest::newRow("class without its name")
            << keyedArchiveFromXml("<dict><key>NS.objects</key><array/><key>$class</key>" + ref(2) +
                                   "</dict><dict><key>$classes</key><array><string>NSMutableArray</string></array>"
                                   "</dict>");
        QTest::newRow("list of texts") << keyedArchiveFromXml("<dict><key>NS.objects</key><array>" + ref(3) +
                                                              "</array><key>$class</key>" + ref(2) + "</dict>" +
                                                              arrayClass + "<string>Item 1</string>");
    }
    // Loading leaves the store empty and moves the file aside byte for byte. A later save writes a
    // new archive and leaves the set-aside copy alone. After a reload of that good file, saving
    // again must not move anything aside a second time.
    void unreadableFileIsKept() {
        QFETCH(QByteArray, contents);
        placeFile(contents);
        auto store = ItemStore::sharedStore();
        QVERIFY(store->items().isEmpty());
        QVERIFY(!QFile::exists(archiveFile()));
        QCOMPARE(contentsOf(archiveFile() + ".unreadable"), contents);

        store->appendNewItem();
        QVERIFY(store->save());
        QCOMPARE(contentsOf(archiveFile() + ".unreadable"), contents);
        ItemStore::resetForTests();
        QCOMPARE(namesOf(*ItemStore::sharedStore()), QStringList{"Item 1"});
        QVERIFY(ItemStore::sharedStore()->save());
        QVERIFY(!QFile::exists(archiveFile() + ".unreadable-2"));
    }

    // The folder comes after the load: one found there at the load would have been moved aside.
    void failedSaveChangesNothing() {
        auto store = ItemStore::sharedStore();
        // A folder sitting at the archive's path makes the save fail. The folder stays, and the
        // list in memory keeps its item.
        QDir().mkpath(archiveFile());
        store->appendNewItem();
        QVERIFY(!store->save());
        QVERIFY(QFileInfo(archiveFile()).isDir());
        QCOMPARE(namesOf(*store), QStringList{"Item 1"});
    }

    void heldItemStaysTheListsItem() {
        auto store = ItemStore::sharedStore();
        const auto held = store->appendNewItem();
        store->appendNewItem();
        store->removeItemAtIndex(0);
        store->appendNewItem();
        // The removed item is no longer in the list, even after a new item is appended.
        QCOMPARE(store->items().indexOf(held), -1);
        const auto second = store->items().at(0);
        // Renaming by position changes the very object an outside holder has, so setName renames
        // in place rather than putting a new item in its place.
        store->setName("renamed", 0);
        QCOMPARE(second->name(), "renamed");
    }
};

QTEST_GUILESS_MAIN(TestLumettaItemStore)
#include "tst_lumettaitemstore.moc"
