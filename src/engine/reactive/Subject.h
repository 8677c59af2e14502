#pragma once
// Reactive subjects: synchronous publish to the subscribers of the moment.
//
// Delivery is in subscription order to everyone subscribed when Publish starts;
// a value published with no subscriber is lost (no replay). Subscribing or
// disposing during a delivery does not disturb that delivery: new subscribers
// hear from the next value on, disposed ones hear nothing more.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct SubscriptionState {
    bool alive = true;
    bool tied = false;
    Ref<Object> lifetime; // when tied, the subscription ends once this object is gone
    bool Active() const { return alive && (!tied || lifetime.Get() != nullptr); }
};
} // namespace detail

/// A disposable handle to one subscription. Dropping it does not unsubscribe.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::SubscriptionState> s) : state_(std::move(s)) {}
    void Dispose() {
        if (auto s = state_.lock()) s->alive = false;
        state_.reset();
    }
    bool IsActive() const {
        auto s = state_.lock();
        return s && s->Active();
    }
    /// Ties the subscription to an object's lifetime: it ends when the object is destroyed.
    Subscription& AddTo(const Object* owner) {
        if (auto s = state_.lock()) { s->tied = true; s->lifetime = Ref<Object>(owner); }
        return *this;
    }

private:
    std::weak_ptr<detail::SubscriptionState> state_;
};

template <class T>
class Subject {
public:
    using Handler = std::function<void(const T&)>;

    /// An empty handler subscribes nothing (the handle reads as inactive).
    Subscription Subscribe(Handler handler) {
        if (!handler) return Subscription();
        // Ended subscriptions are dropped at the end of a publish; a subject that is
        // subscribed to often but seldom published drops them here, before growing.
        if (depth_ == 0 && entries_.size() == entries_.capacity()) Compact();
        auto state = std::make_shared<detail::SubscriptionState>();
        entries_.push_back({std::make_shared<Handler>(std::move(handler)), state});
        return Subscription(state);
    }

    void Publish(const T& value) {
        // Leaves the delivery depth right even when a handler throws.
        struct Depth {
            Subject& s;
            explicit Depth(Subject& subject) : s(subject) { ++s.depth_; }
            ~Depth() { if (--s.depth_ == 0) s.Compact(); }
        } depth(*this);
        const size_t count = entries_.size(); // later subscribers wait for the next value
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].state->Active()) continue;
            // Hold the handler: it may dispose itself (or subscribe, growing entries_) while it runs.
            std::shared_ptr<Handler> h = entries_[i].handler;
            (*h)(value);
        }
    }

    size_t SubscriberCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e.state->Active() ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        std::shared_ptr<Handler> handler;
        std::shared_ptr<detail::SubscriptionState> state;
    };
    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < entries_.size(); ++r)
            if (entries_[r].state->Active()) {
                if (w != r) entries_[w] = std::move(entries_[r]);
                ++w;
            }
        entries_.resize(w);
    }
    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace engine
