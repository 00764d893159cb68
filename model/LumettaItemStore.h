#pragma once

#include "model/LumettaArchiveFile.h"
#include "platform/KeyedArchiver.h"

#include <QList>
#include <algorithm>
#include <memory>

// What the preset and group stores share: one process-wide ordered list of named items, loaded
// from its archive file at first use and written back only by save(). `Item` offers name(),
// setName() and a static decodableClasses() naming itself and everything it holds.
template <class Store, class Item> class LumettaItemStore {
public:
    using Items = QList<std::shared_ptr<Item>>;

    static std::shared_ptr<Store> sharedStore() {
        std::shared_ptr<Store>& store = instance();
        if (!store)
            store.reset(new Store());
        return store;
    }
    // The next sharedStore() loads anew, as after a restart of the process.
    static void resetForTests() { instance().reset(); }

    bool nameUsed(const QString& name) const {
        return std::any_of(m_items.cbegin(), m_items.cend(),
                           [&name](const auto& item) { return item->name() == name; });
    }
    QString generateName() const {
        for (int n = 1;; ++n) {
            const QString candidate = m_namePattern.arg(n);
            if (!nameUsed(candidate))
                return candidate;
        }
    }
    void setName(const QString& name, int index) {
        if (isIndex(index))
            m_items[index]->setName(name);
    }
    // False when the file could not be written, with the reason in words in `failure`.
    bool save(QString* failure = nullptr) { return m_file.write(KeyedArchiver::arrayValue(m_items), failure); }
    // What keeps every save off the archive file, when loading the list left one.
    const std::optional<KeptFile::Blocked>& blocked() const { return m_file.blocked(); }

    LumettaItemStore(const LumettaItemStore&) = delete;
    LumettaItemStore& operator=(const LumettaItemStore&) = delete;

protected:
    // `what` names the items in words ("presets"); `namePattern` holds "%1" where the number goes.
    LumettaItemStore(const QString& fileName, const QString& what, QString namePattern)
        : m_file(fileName, what), m_namePattern(std::move(namePattern)) {
        const auto isItem = [](const QVariant& element) {
            return std::dynamic_pointer_cast<Item>(element.value<CodingPtr>()) != nullptr;
        };
        for (const QVariant& element : m_file.readList(Item::decodableClasses(), isItem))
            m_items.append(std::dynamic_pointer_cast<Item>(element.value<CodingPtr>()));
    }

    Items& items() { return m_items; }
    const Items& items() const { return m_items; }
    std::shared_ptr<Item> appendNewItem() {
        auto item = std::make_shared<Item>();
        item->setName(generateName());
        m_items.append(item);
        return item;
    }
    void removeItemAtIndex(int index) {
        if (isIndex(index))
            m_items.removeAt(index);
    }
    std::shared_ptr<Item> itemAtIndex(int index) const { return isIndex(index) ? m_items.at(index) : nullptr; }
    QString archivePath() const { return m_file.path(); }

private:
    static std::shared_ptr<Store>& instance() {
        static std::shared_ptr<Store> store;
        return store;
    }
    bool isIndex(int index) const { return index >= 0 && index < m_items.size(); }

    LumettaArchiveFile m_file;
    QString m_namePattern;
    Items m_items;
};
