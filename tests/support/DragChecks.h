#pragma once

#include <QList>

class SimBridge;

// After a drag over brightness values from `first` to `last` against a bridge that answers slowly:
// waits until every lamp of `lamps` (bridge numbers) holds `last` and nothing is under way, then
// checks that each lamp got the same few writes (2 to 5), the first of them `first` and the last
// `last`, and that the bridge refused none. Records a test failure when one does not hold.
void verifyDragEndedOnTheLast(const SimBridge& sim, const QList<int>& lamps, int first, int last);
