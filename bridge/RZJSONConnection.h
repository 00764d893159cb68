#pragma once

#include "bridge/RZJSONSerializable.h"
#include "platform/URLConnection.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// What a finished exchange hands to its completion: the root object it was parsed into, or the
// raw body when there is no root object; nothing on failure.
using RZJSONResult = std::variant<std::monostate, std::shared_ptr<RZJSONSerializable>, QByteArray>;
using RZJSONCompletion = std::function<void(const RZJSONResult& result, const std::optional<QString>& error)>;

// A reply's body as JSON; nothing for an empty body, a body that is not JSON, or a bare fragment.
// What the bridge names goes into our files, which must stay readable everywhere: a half of a
// surrogate pair that stands alone comes back as U+FFFD.
std::optional<QJsonValue> parsedReplyBody(const QByteArray& body);

// One HTTP exchange whose reply is parsed as JSON into a root object, or handed over raw.
// Every completed exchange is a success whatever its HTTP status; only transport failures fail.
// The root object also learns the status, for the replies where it matters.
// A started connection stays alive in activeConnections() until it finishes or fails, so callers
// may drop their reference right after start().
class RZJSONConnection : public URLConnectionDelegate, public std::enable_shared_from_this<RZJSONConnection> {
public:
    static std::shared_ptr<RZJSONConnection> initWithRequest(const URLRequest& request);

    const URLRequest& request() const { return m_request; }
    void setCompletionBlock(RZJSONCompletion completion) { m_completionBlock = std::move(completion); }
    void setJsonRootObject(std::shared_ptr<RZJSONSerializable> root) { m_jsonRootObject = std::move(root); }
    std::shared_ptr<RZJSONSerializable> jsonRootObject() const { return m_jsonRootObject; }

    void start();

    // Connections started and not yet finished or failed.
    static const QList<std::shared_ptr<RZJSONConnection>>& activeConnections();

    void connectionDidReceiveData(const QByteArray& chunk) override;
    void connectionDidFinishLoading(int statusCode) override;
    void connectionDidFailWithError(const QString& error) override;

    explicit RZJSONConnection(const URLRequest& request);

private:
    void leaveActiveConnections();

    URLRequest m_request;
    RZJSONCompletion m_completionBlock;
    std::shared_ptr<RZJSONSerializable> m_jsonRootObject;
    std::shared_ptr<URLConnection> m_internalConnection;
    QByteArray m_container;
};
