/*
 * Asks the bridge at its write URL to start a touchlink search and reports the outcome exactly
 * once through a completion. A shared TouchlinkCommand holds that completion. The reply handler
 * and a timer both try to end it, and whichever comes first wins. TouchlinkReply keeps the parsed
 * body together with the status, so the outcome can weigh a refusal, an unreadable body and
 * success entries against each other.
 */
#include "bridge/RZHue.h"

#include "bridge/BridgeRefusal.h"
#include "bridge/RZJSONConnection.h"
#include "platform/Timer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {

// These are seconds for dispatchAfter; the timeout message states the same figure, so the two must
// change together.
constexpr double overallTimeout = 10;

// The reply's parsed body and its HTTP status, which the completion judges together.
class TouchlinkReply : public RZJSONSerializable {
public:
    void readFromJSONDictionary(const std::optional<QJsonValue>& value) override { readFromJSONReply(value, 200); }
    void readFromJSONReply(const std::optional<QJsonValue>& value, int statusCode) override {
        m_value = value;
        m_statusCode = statusCode;
    }

    // Success only when the bridge lists a success entry and no error.
    std::pair<bool, QString> outcome() const {
        // A refusal that bridgeRefusal finds takes precedence over everything else, and its text
        // becomes the message.
        if (const std::optional<QString> refusal = bridgeRefusal(m_value, m_statusCode))
            return {false, *refusal};
        if (!m_value)
            return {false, QStringLiteral("The bridge's answer is not readable")};
        const QJsonArray entries = m_value->toArray();
        // Any entry carrying a success key counts, so [{"error":{}},{"success":{}}] gives true. An
        // object body converts to an empty array and gives false.
        const bool started = std::any_of(entries.begin(), entries.end(), [](const QJsonValue& entry) {
            return entry.toObject().contains(QStringLiteral("success"));
        });
        // The message is the compact JSON of the whole body, whether or not a success entry was
        // found.
        const QJsonDocument document =
            m_value->isArray() ? QJsonDocument(m_value->toArray()) : QJsonDocument(m_value->toObject());
        return {started, QString::fromUtf8(document.toJson(QJsonDocument::Compact))};
    }

private:
    std::optional<QJsonValue> m_value;
    int m_statusCode = 0;
};

// Whichever of the reply and the overall check comes first ends the command; the other finds it ended.
struct TouchlinkCommand {
    RZHue::TouchlinkCompletion completion;
    void end(bool success, const QString& text) {
        // Clearing the completion before calling it turns every later end() into a no-op,
        // including one reached again from inside the completion itself.
        if (auto ending = std::exchange(completion, nullptr))
            ending(success, text);
    }
};

} // namespace

void RZHue::triggerTouchlinkWithCompletion(TouchlinkCompletion completion) {
    auto command = std::make_shared<TouchlinkCommand>();
    // A null completion is replaced by a do-nothing one, so end() never has to test for it.
    command->completion = completion ? std::move(completion) : [](bool, QString) {};
    if (!m_writeURL.isValid()) {
        // Even this immediate failure is reported from the event loop, so the completion never
        // runs inside this call.
        dispatchAfter(0, [command] { command->end(false, QStringLiteral("The bridge has no valid address")); });
        return;
    }
    const QJsonObject body{{QStringLiteral("touchlink"), true}};
    const auto connection = RZJSONConnection::initWithRequest(
        URLRequest{m_writeURL, "PUT", QJsonDocument(body).toJson(QJsonDocument::Compact)});
    const auto reply = std::make_shared<TouchlinkReply>();
    connection->setJsonRootObject(reply);
    // Capturing reply keeps the root object alive until the callback runs. A transport error skips
    // outcome(), since the body was never read.
    connection->setCompletionBlock([command, reply](const RZJSONResult&, const std::optional<QString>& error) {
        if (error) {
            command->end(false, *error);
            return;
        }
        const auto [success, text] = reply->outcome();
        command->end(success, text);
    });
    connection->start();
    // The timer holds only the command, so when it fires first, the later reply finds the
    // completion already gone; the connection itself still runs to its end.
    dispatchAfter(overallTimeout, [command] { command->end(false, QStringLiteral("No response after 10 sec")); });
}
