/*
 * Declares a preset, a name and a shared bridge object, archived through Coding and listed by the
 * preset store, which uses name and setName to pick new names.
 */
#pragma once

#include "platform/Coding.h"
#include "platform/KeyedUnarchiver.h"

#include <QString>
#include <memory>

class RZHue;

// A named snapshot of the whole bridge, written back lamp by lamp when applied.
class RZLumettaPreset : public Coding {
public:
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const std::shared_ptr<RZHue>& hue() const { return m_hue; }
    void setHue(const std::shared_ptr<RZHue>& hue) { m_hue = hue; }

    QString archiveClassName() const override;
    void encodeWithCoder(KeyedArchiver& coder) const override;
    static std::shared_ptr<RZLumettaPreset> initWithCoder(KeyedUnarchiver& coder);
    static KeyedUnarchiver::DecodableClasses decodableClasses();

private:
    QString m_name;
    // It is shared with whoever set it, because setHue stores the pointer.
    std::shared_ptr<RZHue> m_hue;
};
