/*
 * Sends a control's operations one at a time: send starts one at once when idle, and otherwise
 * keeps it as the only waiting operation. start runs it inside a RequestBatch scope whose end
 * calls ended, which clears the busy flag and starts the waiting one. of() keeps one sender per
 * control in a child holder.
 */
#include "model/NewestOnly.h"

#include "bridge/RequestBatch.h"

#include <QObject>

#include <utility>

namespace {

// Keeps a control's sender for as long as the control lives.
class NewestOnlyHolder : public QObject {
    Q_OBJECT
public:
    NewestOnlyHolder(QObject& control, std::shared_ptr<NewestOnly> sender)
        : QObject(&control), m_sender(std::move(sender)) {}
    std::shared_ptr<NewestOnly> sender() const { return m_sender; }

private:
    const std::shared_ptr<NewestOnly> m_sender;
};

} // namespace

// m_tied tells a null context from one that was destroyed, for which the QPointer also reads null.
NewestOnly::NewestOnly(const QObject* context) : m_tied(context != nullptr), m_context(context) {}

std::shared_ptr<NewestOnly> NewestOnly::make(const QObject* context) {
    // This is new rather than make_shared because the constructor is private.
    return std::shared_ptr<NewestOnly>(new NewestOnly(context));
}

std::shared_ptr<NewestOnly> NewestOnly::of(QObject& control, const QObject* context) {
    // Reuses the holder already parented to the control, so repeated calls give the same sender.
    for (QObject* child : control.children()) {
        if (const auto* holder = dynamic_cast<const NewestOnlyHolder*>(child))
            return holder->sender();
    }
    auto sender = make(context);
    new NewestOnlyHolder(control, sender);
    return sender;
}

void NewestOnly::send(Operation operation) {
    if (m_busy)
        m_waiting = std::move(operation);
    else
        start(std::move(operation));
}

void NewestOnly::start(Operation operation) {
    m_busy = true;
    // The captured pointer keeps the sender alive until the batch ends, even after its control is
    // gone.
    const auto batch = RequestBatch::begin([self = shared_from_this()] { self->ended(); });
    const RequestBatch::Scope underWay(batch);
    operation();
}

void NewestOnly::ended() {
    m_busy = false;
    // Waiting is cleared before start, so a send made while that operation runs waits behind it.
    std::optional<Operation> next = std::exchange(m_waiting, std::nullopt);
    if (next && (!m_tied || m_context))
        start(std::move(*next));
}

#include "NewestOnly.moc"
