#pragma once

#include <QNetworkReply>

class QNetworkAccessManager;

// The HTTP transport that the bridge requests and the social requests of a thread share, and how
// its outcomes are judged.
namespace NetworkAccess {

// One manager per thread, deleted with the thread; replies are deleted by their users.
QNetworkAccessManager& threadManager();

// Whether the finished `reply` failed in transport. Codes 1-99 are network failures: the exchange
// broke off, also after its status line. Proxy (101-199) and protocol (301-399) codes are failures
// only when no status line came, since Qt gives some HTTP statuses such codes too (400 and 418 a
// protocol one, 407 a proxy one). Every other code stands for an HTTP status, whose body the caller wants.
bool isTransportFailure(const QNetworkReply& reply);

// However its bytes trickle in, an exchange not ended this long after its start fails, as a system
// transport gives up; on the layer's clock, so tests can hurry it.
inline constexpr double deadlineSeconds = 60;
// A reply body beyond this fails, as a reply cut off does, unless its request allows more.
inline constexpr qint64 maxReplySize = 1024 * 1024;

// Bounds a reply made on the manager directly: it is aborted once the deadline has passed or its
// body has grown beyond maxReplySize.
void limit(QNetworkReply* reply);

} // namespace NetworkAccess
