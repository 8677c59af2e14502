#pragma once
// An event of a UI element (a click, an edited text) with listeners added in code.
//   button->onClick.AddListener([this] { OnclickButtonPlay(); }, this);
// A listener given an owner is dropped once the owner is destroyed.
#include <functional>
#include <tuple>
#include <type_traits>

#include "engine/reactive/Subject.h"

namespace engine::ui {

template <class... Args>
class UiEvent {
public:
    Subscription AddListener(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Subscription s = subject_.Subscribe([f = std::move(fn)](const Payload& p) { std::apply(f, p); });
        if (owner) s.AddTo(owner);
        return s;
    }
    void Invoke(Args... args) { subject_.Publish(Payload{args...}); }
    size_t listenerCount() const { return subject_.SubscriberCount(); }

private:
    using Payload = std::tuple<std::decay_t<Args>...>;
    Subject<Payload> subject_;
};

} // namespace engine::ui
