#pragma once

#include <functional>
#include <memory>

// Requests that belong together: an operation's read and the writes its completion makes. While a
// batch is current, every bridge read and lamp request started joins it, and a read's completion
// runs with the read's batch current again, so what it sends joins too. The batch ends once every
// request that joined has been answered or has failed and nobody else holds it; its end then runs
// from the event loop, never from inside a request's own callback.
class RequestBatch {
public:
    struct State;
    using Membership = std::shared_ptr<State>;

    static Membership begin(std::function<void()> ended);
    // The batch a request started now joins; null outside any batch.
    static Membership current();

    // Makes `batch` current for its own lifetime.
    class Scope {
    public:
        explicit Scope(Membership batch);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Membership m_previous;
    };
};
