#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/PlistValue.h"

#include <QByteArray>
#include <memory>

// What the fuzz targets share. Every target gets one application object, a quiet log, its own
// settings and data folders, and a network that ends on loopback: a request for any other host
// goes to a proxy on a refused loopback port, so no input can send anything off the machine.
namespace Fuzz {

QByteArray bytes(const uint8_t* data, size_t size);

// Ends the run as a finding, with `what` on standard error.
[[noreturn]] void fail(const char* what);

// The same tree, with doubles compared bit for bit (so NaN equals NaN).
bool sameValue(const PlistValue& a, const PlistValue& b);

// Hands `body` to `root` as a completed exchange of the request layer does.
void deliver(const std::shared_ptr<RZJSONSerializable>& root, const QByteArray& body);

// Runs the event loop until no request of the bridge client is left running.
void waitForRequests();

// The folder that XDG_CONFIG_HOME and XDG_DATA_HOME point into.
QString home();

} // namespace Fuzz
