/*
 * Gives each thread one lazily made HTTP manager, judges the error codes of finished replies, and
 * bounds replies by time and size.
 */
#include "platform/NetworkAccess.h"

#include "platform/Timer.h"

#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>

namespace NetworkAccess {

QNetworkAccessManager& threadManager() {
    // Made on a thread's first call and kept in a thread_local, then deleted through the thread's
    // event loop once it finishes; replies are not auto-deleted, so their users free them.
    thread_local QNetworkAccessManager* manager = [] {
        auto* made = new QNetworkAccessManager;
        made->setAutoDeleteReplies(false);
        QObject::connect(QThread::currentThread(), &QThread::finished, made, &QObject::deleteLater);
        return made;
    }();
    return *manager;
}

bool isTransportFailure(const QNetworkReply& reply) {
    const int code = static_cast<int>(reply.error());
    if (code >= 1 && code <= 99)
        return true;
    const bool statusArrived = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A valid status attribute means a status line arrived.
    return !statusArrived && ((code >= 101 && code <= 199) || (code >= 301 && code <= 399));
}

void limit(QNetworkReply* reply) {
    // Both connections use the reply as their context, so neither fires once the reply is deleted.
    QTimer::singleShot(Clock::milliseconds(deadlineSeconds), Qt::PreciseTimer, reply, [reply] { reply->abort(); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maxReplySize)
            reply->abort();
    });
}

} // namespace NetworkAccess
