#pragma once
// The base of the game's managers: one persistent instance per type, found in the
// scene or created on first request.
//
//   class AudioManager : public SingletonDontDestroy<AudioManager> { ... };
//   if (AudioManager* audio = AudioManager::Instance()) audio->PlayClick();
//
// Once the instance has been destroyed (the application is shutting down), Instance()
// returns nullptr for the rest of the run, so callers at shutdown must tolerate it.
// A run is one engine: a new engine (each test, say) starts every singleton afresh.
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace slowshot {

template <class T>
class SingletonDontDestroy : public engine::Component {
public:
    /// The instance, found or created; nullptr once it was destroyed, or when no engine runs.
    static T* Instance();

protected:
    /// Marks the type as gone for the rest of the run when the instance itself is destroyed.
    /// Overrides must call it.
    void OnDestroy() override;

private:
    struct State {
        engine::Ref<T> instance;
        bool applicationIsQuitting = false;
        uint64_t runId = 0;
    };
    static State& CurrentState(engine::Engine& e);
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock; // Awake of a new instance may ask for it again
        return lock;
    }
    static const std::string& TypeNameOfT();
};

template <class T>
const std::string& SingletonDontDestroy<T>::TypeNameOfT() {
    static const std::string name = [] {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string n = status == 0 && demangled ? demangled.get() : typeid(T).name();
        if (auto colon = n.rfind("::"); colon != std::string::npos) n = n.substr(colon + 2);
        return n;
    }();
    return name;
}

template <class T>
typename SingletonDontDestroy<T>::State& SingletonDontDestroy<T>::CurrentState(engine::Engine& e) {
    static State state;
    if (state.runId != e.runId()) state = State{{}, false, e.runId()};
    return state;
}

template <class T>
T* SingletonDontDestroy<T>::Instance() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    State& state = CurrentState(*e);
    if (state.applicationIsQuitting) {
        engine::Log::Warning("[Singleton] Instance '" + TypeNameOfT() +
                             "' already destroyed on application quit. Won't create again - returning null.");
        return nullptr;
    }
    if (T* cached = state.instance.Get()) return cached;

    engine::Scene& scene = e->scene();
    std::vector<T*> found;
    for (engine::GameObject* root : scene.roots()) root->GetComponentsInChildren<T>(found, false);
    if (!found.empty()) {
        state.instance = found.front();
        if (found.size() > 1)
            engine::Log::Error("[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it.");
        return found.front();
    }
    engine::GameObject* holder = scene.CreateObject("[singleton]" + TypeNameOfT());
    T* created = holder->AddComponent<T>();
    state.instance = created;
    scene.DontDestroyOnLoad(holder);
    return created;
}

template <class T>
void SingletonDontDestroy<T>::OnDestroy() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    std::lock_guard<std::recursive_mutex> guard(Lock());
    State& state = CurrentState(*e);
    // Only the instance's end means the run is over: a duplicate that removes itself must not
    // make the real instance unreachable.
    if (state.instance.Get() == static_cast<T*>(this)) state.applicationIsQuitting = true;
}

} // namespace slowshot
