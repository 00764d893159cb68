#pragma once

class Color;

// Colour temperatures as white lamps take them: in mireds (a million divided by kelvin), from the
// coolest white a lamp gives, 153 (6500 K), to the warmest, 500 (2000 K).
namespace ColorTemperature {

constexpr long coolestMireds = 153;
constexpr long warmestMireds = 500;

// The white nearest to the colour's own tint: the point of the black-body curve closest to its
// chromaticity. White and greys come out near the coolest end, orange and red at the warmest, and
// blues, which no white reaches, at the coolest; brightness plays no part.
long miredsOf(const Color& color);

// The colour-temperature chart runs from warm at its left edge (0) to cool at its right edge (1).
long miredsAcrossChart(double fraction);

} // namespace ColorTemperature
