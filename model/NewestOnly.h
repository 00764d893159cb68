#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QObject;

// Sends a control's values to the lamps one operation at a time. While one is under way (its read
// and every write its reply makes, until the bridge has answered them all), a newer value waits,
// replacing any that waited before it, and goes out once the bridge has answered. A drag thus
// sends a few values at the pace the bridge keeps, and always ends on the last one.
class NewestOnly : public std::enable_shared_from_this<NewestOnly> {
public:
    using Operation = std::function<void()>;

    // With a context, a value still waiting is dropped once the context is gone: it would act for it.
    static std::shared_ptr<NewestOnly> make(const QObject* context = nullptr);
    // The one of `control`, made on first use and held as long as the control lives; an operation
    // under way outlives it and still sends the value waiting behind it.
    static std::shared_ptr<NewestOnly> of(QObject& control, const QObject* context);

    void send(Operation operation);

private:
    explicit NewestOnly(const QObject* context);
    void start(Operation operation);
    void ended();

    const bool m_tied;
    const QPointer<const QObject> m_context;
    bool m_busy = false;
    std::optional<Operation> m_waiting;
};
