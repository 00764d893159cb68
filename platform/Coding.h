#pragma once

#include <QMetaType>
#include <QString>
#include <memory>

class KeyedArchiver;

// An object that a keyed archive can hold under its class name. Decoding goes through a factory
// per class name (see KeyedUnarchiver::DecodableClasses), usually the class's static initWithCoder.
class Coding {
public:
    virtual ~Coding() = default;
    virtual QString archiveClassName() const = 0;
    virtual void encodeWithCoder(KeyedArchiver& coder) const = 0;
};

using CodingPtr = std::shared_ptr<Coding>;
