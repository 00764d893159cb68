/*
 * Declares a named group of lamps with a shared hue, kept by the group store and archived through
 * Coding.
 */
#pragma once

#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QString>
#include <QStringList>
#include <memory>

class RZHue;

// A named set of lamps, each a lamp index written in decimal ("0", "3").
class RZLumettaGroup : public Coding {
public:
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const std::shared_ptr<RZHue>& hue() const { return m_hue; }
    void setHue(const std::shared_ptr<RZHue>& hue) { m_hue = hue; }
    // The mutable overload lets the decoder and callers edit the list in place.
    QStringList& lampArray() { return m_lampArray; }
    const QStringList& lampArray() const { return m_lampArray; }
    void setLampArray(const QStringList& lampArray) { m_lampArray = lampArray; }

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZLumettaGroup> initWithCoder(KeyedUnarchiver& coder);
    static KeyedUnarchiver::DecodableClasses decodableClasses();

private:
    QString m_name;
    // setHue shares the pointer, so changes made through another owner of the same hue show here.
    std::shared_ptr<RZHue> m_hue;
    QStringList m_lampArray;
};
