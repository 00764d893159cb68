#pragma once

#include <functional>

class QMessageBox;

// Alerts run modally, so the code that opens one waits until it is dismissed. This calls `handle`
// with the next message box that becomes the modal window, from inside the alert's own event loop
// (QTRY_* work there); `handle` ends by dismissing it. Polls for at most `timeoutMs`, then gives up.
void whenAlertShows(std::function<void(QMessageBox* alert)> handle, int timeoutMs = 10000);
