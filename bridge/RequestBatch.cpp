/*
 * Keeps the current batch in one static Membership, which each Scope swaps in and later restores.
 * When the last owner of a batch's State lets it go, the destructor posts the end callback to the
 * application object as a queued call instead of running it there.
 */
#include "bridge/RequestBatch.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <utility>

struct RequestBatch::State {
    std::function<void()> ended;
    ~State() {
        // At the end of the process no event loop is left to run it.
        QCoreApplication* application = QCoreApplication::instance();
        if (ended && application)
            QMetaObject::invokeMethod(application, std::move(ended), Qt::QueuedConnection);
    }
};

namespace {

RequestBatch::Membership& currentBatch() {
    static RequestBatch::Membership batch;
    return batch;
}

} // namespace

RequestBatch::Membership RequestBatch::begin(std::function<void()> ended) {
    auto batch = std::make_shared<State>();
    batch->ended = std::move(ended);
    return batch;
}

RequestBatch::Membership RequestBatch::current() {
    return currentBatch();
}

// Scopes must nest, because each one restores whatever was current when it was built. Destroying
// them out of order would leave the wrong batch current.
RequestBatch::Scope::Scope(Membership batch) : m_previous(std::exchange(currentBatch(), std::move(batch))) {}

RequestBatch::Scope::~Scope() {
    currentBatch() = std::move(m_previous);
}
