#pragma once

// Runs the event loop until `seconds` have passed on the layer's clock (which tests speed up),
// for checking that nothing more happens within a span; true when the span ended.
bool waitOnClock(double seconds);
