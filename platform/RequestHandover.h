#pragma once

#include <QObject>

#include <functional>

// Which HTTP requests have not yet left this program in full. A request is handed over once it
// has been written to the network, or when it ended without that (answered, failed, dropped).
// Sleep waits on it, so that what was sent as the machine suspends is out before it does.
namespace RequestHandover {

void started(const void* request);
void handedOver(const void* request);

// Runs `done` once every request not yet handed over at this call has been: at once when there
// is none. Nothing runs once `context` is gone.
void whenHandedOver(QObject* context, std::function<void()> done);

} // namespace RequestHandover
