#pragma once
// Device vibration. Uses SDL haptics when a rumble device exists; every call is recorded
// either way, so tests and the settings switch can check what the game asked for.
#include <cstddef>
#include <cstdint>
#include <vector>

struct _SDL_Haptic;

namespace engine {

class Vibration {
public:
    /// `useDevice`: look for a haptic device (windowed runs); otherwise record only.
    explicit Vibration(bool useDevice);
    ~Vibration();
    Vibration(const Vibration&) = delete;
    Vibration& operator=(const Vibration&) = delete;

    /// A short buzz of `milliseconds` at `strength` 0-1.
    void Vibrate(int milliseconds = 60, float strength = 0.75f);

    struct Call { int milliseconds; float strength; bool onDevice; };
    const std::vector<Call>& calls() const { return calls_; }
    size_t callCount() const { return calls_.size(); }
    void ClearRecord() { calls_.clear(); }
    bool hasDevice() const { return haptic_ != nullptr; }

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool subsystem_ = false;
    std::vector<Call> calls_;
};

} // namespace engine
