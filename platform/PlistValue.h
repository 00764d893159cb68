#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <variant>
#include <vector>

// A property-list value: the one tree that the settings files and the keyed archives are read
// into and written from, in either form (XmlPlist, BinaryPlist). Archives hold a hundred
// thousand of them, so it stays light.
class PlistValue {
public:
    // Readers refuse anything nested deeper, so no walk over a tree can exhaust the stack.
    static constexpr int deepestNesting = 512;

    struct Uid {
        quint64 value;
    };
    struct Date {
        double secondsSince2001;
    };
    using Array = std::vector<PlistValue>;
    using Dictionary = std::vector<std::pair<QString, PlistValue>>;
    // Alternatives in the order of Type.
    enum class Type { Boolean, Integer, Real, Date, Data, String, Uid, Array, Dictionary };

    PlistValue() : m_value(Dictionary()) {}
    PlistValue(bool value) : m_value(value) {}
    PlistValue(qint64 value) : m_value(value) {}
    PlistValue(double value) : m_value(value) {}
    PlistValue(Date value) : m_value(value) {}
    PlistValue(QByteArray value) : m_value(std::move(value)) {}
    PlistValue(QString value) : m_value(std::move(value)) {}
    PlistValue(Uid value) : m_value(value) {}
    PlistValue(Array value) : m_value(std::move(value)) {}
    PlistValue(Dictionary value) : m_value(std::move(value)) {}
    PlistValue(const char*) = delete; // would quietly become a Boolean

    Type type() const { return Type(m_value.index()); }
    bool is(Type type) const { return this->type() == type; }

    bool toBool() const { return std::get<bool>(m_value); }
    qint64 toInteger() const { return std::get<qint64>(m_value); }
    double toReal() const { return std::get<double>(m_value); }
    double toDate() const { return std::get<Date>(m_value).secondsSince2001; }
    const QByteArray& toData() const { return std::get<QByteArray>(m_value); }
    const QString& toString() const { return std::get<QString>(m_value); }
    quint64 toUid() const { return std::get<Uid>(m_value).value; }
    const Array& items() const { return std::get<Array>(m_value); }
    Array& items() { return std::get<Array>(m_value); }
    const Dictionary& entries() const { return std::get<Dictionary>(m_value); }

    // A dictionary's value under `key`, or null; also null when this is no dictionary.
    const PlistValue* member(QStringView key) const {
        if (!is(Type::Dictionary))
            return nullptr;
        for (const auto& [name, value] : entries())
            if (name == key)
                return &value;
        return nullptr;
    }
    // A dictionary's value under `key` when it is of `type`, or null.
    const PlistValue* member(QStringView key, Type type) const {
        const PlistValue* value = member(key);
        return value && value->is(type) ? value : nullptr;
    }
    // Sets `key` in a dictionary, replacing an earlier value.
    void insert(const QString& key, PlistValue value) {
        auto& dictionary = std::get<Dictionary>(m_value);
        for (auto& entry : dictionary) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        dictionary.emplace_back(key, std::move(value));
    }

private:
    std::variant<bool, qint64, double, Date, QByteArray, QString, Uid, Array, Dictionary> m_value;
};
