#pragma once
// The in-game debug overlay: frame time, plus lines that engine modules add (draw calls, texture
// memory, touches, cache usage). Switched on by --debug-overlay or the F3 key; drawn last, over
// everything, by Dear ImGui.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Event.h"

namespace tessera::engine {

class GlRenderDevice;
class MainLoop;
class Window;
struct SystemEvent;

class DebugOverlay {
public:
    // Draws with the device's GL context on its window.
    DebugOverlay(MainLoop& loop, GlRenderDevice& device, bool visible);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    static DebugOverlay* Current();

    // A line shown as "label: text()" while the overlay is visible; text() runs once a frame then.
    void AddLine(std::string label, std::function<std::string()> text);

    bool Visible() const { return _visible; }
    void SetVisible(bool visible) { _visible = visible; }

    // The slowest and the mean frame of the last second, in milliseconds.
    float MeanFrameMilliseconds() const;
    float WorstFrameMilliseconds() const;

private:
    void OnSystemEvent(const SystemEvent& event);
    void RecordFrame();
    void Draw();

    struct Line {
        std::string label;
        std::function<std::string()> text;
    };

    MainLoop& _loop;
    Window& _window;
    bool _visible;
    std::vector<Line> _lines;
    std::array<float, 60> _frameTimes{};
    std::size_t _frameIndex = 0;
    std::size_t _frameSamples = 0;
    Subscription _eventSubscription = 0;
    Subscription _updateSubscription = 0;
    Subscription _drawSubscription = 0;
    Subscription _demand = 0;
    DebugOverlay* _previous = nullptr;
};

}  // namespace tessera::engine
