#pragma once
// The common base of the device's SDK services (ads, analytics, remote configuration,
// attribution, push messages, reachability). The game reaches each through its own
// interface in this folder; which implementation sits behind it is chosen in one place,
// PlatformServices.
//
// Threading contract: a service delivers every callback from Poll(), which the game
// calls once a frame on its main thread. An SDK that answers on its own threads queues
// the answers and hands them over in Poll, so game code never runs off the main thread.
#include "engine/core/Time.h"

namespace slowshot {

class PlatformService {
public:
    virtual ~PlatformService() = default;
    /// Delivers the callbacks that are due. `time` is the frame's clock; services that wait
    /// (load latency, a playing video) count its real, unscaled seconds.
    virtual void Poll(const engine::Time& time) { (void)time; }
};

} // namespace slowshot
