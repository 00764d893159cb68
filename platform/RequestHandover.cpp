/*
 * Tracks the requests not yet handed over in one global set, plus a list of waiters. Each waiter
 * holds a copy of that set taken when it began to wait. handedOver removes the request from the
 * set and from every copy, then runs the waiters whose copies have emptied. Requests started later
 * are not in a waiter's copy, so they never hold it back.
 */
#include "platform/RequestHandover.h"

#include <QList>
#include <QPointer>
#include <QSet>

namespace {

struct Waiter {
    QPointer<QObject> context;
    std::function<void()> done;
    QSet<const void*> waitingFor;
};

QSet<const void*>& underWay() {
    static QSet<const void*> requests;
    return requests;
}

QList<Waiter>& waiters() {
    static QList<Waiter> list;
    return list;
}

} // namespace

namespace RequestHandover {

void started(const void* request) {
    underWay().insert(request);
}

void handedOver(const void* request) {
    // An unknown or already handed-over request changes nothing.
    if (!underWay().remove(request))
        return;
    QList<Waiter> ready;
    auto& list = waiters();
    for (auto it = list.begin(); it != list.end();) {
        it->waitingFor.remove(request);
        if (it->waitingFor.isEmpty()) {
            // Copied out so that the list is settled before any waiter runs.
            ready.append(*it);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // Run after the list is settled: a waiter may start requests or wait again.
    for (const Waiter& waiter : ready) {
        // The QPointer is null once the context is destroyed; a waiter registered with a null
        // context never runs.
        if (waiter.context)
            waiter.done();
    }
}

void whenHandedOver(QObject* context, std::function<void()> done) {
    if (underWay().isEmpty()) {
        // Runs at once, inside this call, without checking context.
        done();
        return;
    }
    waiters().append(Waiter{context, std::move(done), underWay()});
}

} // namespace RequestHandover
