#include "bridge/LampDescriptionCuts.h"

#include "bridge/RZHueLight.h"

#include <array>

namespace {

const QLatin1String nameLabel("Light Name:");
constexpr qsizetype nameOffset = 11;

// The lines the cuts need, in the order the description has them.
enum Line { GetURL, On, Brightness, ColorMode, Hue, Reachable, Saturation, ColorTemperature, LineCount };
constexpr std::array<const char*, LineCount> lineLabels{"getURL:", "On:",        "Brightness:", "Color Mode",
                                                        "Hue:",    "Reachable:", "Saturation:", "Color Temperature"};

class Cutter {
public:
    // Finds where each line's label starts, each after the one before; from the first missing
    // line on, every position is -1.
    Cutter(const QString& description, qsizetype from) : m_text(description) {
        for (int line = 0; line < LineCount; ++line) {
            const qsizetype found =
                from < 0 ? -1 : m_text.indexOf(QStringLiteral("\n\t") + QLatin1String(lineLabels[line]), from);
            m_labelAt[line] = found < 0 ? -1 : found + 2;
            from = m_labelAt[line];
        }
    }

    qsizetype labelAt(Line line) const { return m_labelAt[line]; }

    // The line's text after `skip` characters, up to the newline that ends it.
    QString value(Line line, qsizetype skip) const {
        if (m_labelAt[line] < 0 || m_labelAt[line + 1] < 0)
            return {};
        return cut(m_labelAt[line] + skip, m_labelAt[line + 1] - 2);
    }

    QString cut(qsizetype start, qsizetype end) const {
        if (start < 0 || end < start || end > m_text.size())
            return {};
        return m_text.mid(start, end - start);
    }

private:
    const QString& m_text;
    std::array<qsizetype, LineCount> m_labelAt{};
};

} // namespace

LampDescriptionCuts LampDescriptionCuts::of(const QString& description) {
    const qsizetype nameAt = description.indexOf(nameLabel);
    if (nameAt < 0)
        return {};
    const qsizetype labelStart = nameAt + nameOffset;
    const Cutter cutter(description, labelStart);
    LampDescriptionCuts cuts;
    cuts.label = cutter.cut(labelStart, cutter.labelAt(GetURL));
    cuts.on = cutter.value(On, 3);
    cuts.brightness = cutter.value(Brightness, 12);
    cuts.hue = cutter.value(Hue, 5);
    cuts.reachable = cutter.value(Reachable, 11);
    cuts.saturation = cutter.value(Saturation, 12);
    return cuts;
}

QString lampLabel(const QString& description) {
    return LampDescriptionCuts::of(description).label;
}

QString lampLabel(const RZHueLight& light) {
    return lampLabel(light.description());
}
