#pragma once
// The frame loop's driver. On the desktop a plain loop; in the browser the page's animation
// frames (requestAnimationFrame), since a page that never returns to the browser draws nothing.
#include <functional>

namespace engine {

class MainLoop {
public:
    /// Calls `frame` once per frame until it returns false. On the desktop it then returns; in
    /// the browser it never returns (the caller's stack stays as it is, so what `frame` refers
    /// to stays alive) and the page simply stops drawing when `frame` returns false.
    /// In the browser, the time each frame takes is measured (performance.now() around it) and
    /// printed to the console every kReportFrames frames.
    static void Run(std::function<bool()> frame);

    static constexpr int kReportFrames = 600;
};

} // namespace engine
