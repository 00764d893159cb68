#pragma once

// An RGB colour with double-precision components from 0 to 1, as the Hue conversions and the
// colour text formats need them (QColor keeps only 16 bits per component, which moves exact
// halves such as 0.5). Components outside 0..1 are clamped when the colour is made; anything
// that is not a number counts as 0. Widgets take it as a QColor through QColorConversion.h.
class Color {
public:
    // Device colours come from pixels and typed values, calibrated ones from the colour panel
    // and the random mode. The arithmetic below is the same for both.
    enum class Space { DeviceRGB, CalibratedRGB };

    struct CMYK {
        double cyan = 0;
        double magenta = 0;
        double yellow = 0;
        double black = 0;
    };

    // Opaque black, device RGB.
    Color() = default;
    static Color deviceRGB(double red, double green, double blue, double alpha = 1.0);
    static Color calibratedRGB(double red, double green, double blue, double alpha = 1.0);
    // From hue, saturation and brightness, each clamped to 0..1; hue 1 is red again.
    static Color calibratedHSB(double hue, double saturation, double brightness, double alpha = 1.0);
    Space space() const { return m_space; }
    double red() const { return m_red; }
    double green() const { return m_green; }
    double blue() const { return m_blue; }
    double alpha() const { return m_alpha; }

    // Hue, saturation and brightness from 0 to 1, worked out in double precision from the RGB
    // components. A grey (all three equal, black and white included) has hue 0 and saturation 0.
    double hue() const;
    double saturation() const;
    double brightness() const;

    // The device CMYK form with full black generation: black = 1 - max(red, green, blue), and
    // each ink the remaining share of its complement; black gives 0, 0, 0, 1.
    CMYK deviceCMYK() const;

    friend bool operator==(const Color&, const Color&) = default;

private:
    Color(Space space, double red, double green, double blue, double alpha);

    Space m_space = Space::DeviceRGB;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 1;
};
