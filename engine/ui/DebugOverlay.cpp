/*
 * Shows frame statistics and registered text lines in a small Dear ImGui window, driven by
 * callbacks from the main loop and the window. The Update callback stores each frame's duration in
 * a ring buffer whether or not the overlay is shown, so the numbers have a history as soon as it
 * opens. The Render callback turns that buffer and the added lines into a window, and does nothing
 * while hidden. Polled system events flip the same visibility flag, which also decides what the
 * frame pacer is told.
 */
#include "engine/ui/DebugOverlay.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "engine/render/GlRenderDevice.h"
#include "engine/runtime/MainLoop.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Window.h"
#include "engine/runtime/detail/NativeWindow.h"
#include "engine/runtime/detail/SystemEvent.h"

namespace tessera::engine {

namespace {
DebugOverlay* g_current = nullptr;
}

DebugOverlay::DebugOverlay(MainLoop& loop, GlRenderDevice& device, bool visible)
    : _loop(loop), _window(device.Context().TargetWindow()), _visible(visible), _previous(g_current) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the overlay is worth a file in the player's folders
    // Without this flag the SDL backend would set the system mouse cursor at each ImGui frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(_window.Native().Sdl, device.Context().NativeHandle());
    ImGui_ImplOpenGL3_Init("#version 300 es");

    _eventSubscription = _window.EventPolled.Add([this](const SystemEvent& event) { OnSystemEvent(event); });
    _updateSubscription = loop.On(FramePhase::Update, [this] { RecordFrame(); });
    // After the game's own drawing, before the frame is presented.
    _drawSubscription = loop.On(FramePhase::Render, [this] { Draw(); });
    // Shown, it reports live frame times, so the game does not rest under it.
    _demand = loop.Pacer().AddDemand([this] { return _visible ? FramePacer::Now : FramePacer::Never; });
    // The overlay created last becomes the current one; its destructor puts the one before it
    // back.
    g_current = this;
}

DebugOverlay::~DebugOverlay() {
    if (g_current == this) {
        g_current = _previous;
    }
    // The callbacks capture this, so they are removed before the ImGui state they draw with goes
    // away.
    _window.EventPolled.Remove(_eventSubscription);
    _loop.Off(FramePhase::Update, _updateSubscription);
    _loop.Off(FramePhase::Render, _drawSubscription);
    _loop.Pacer().RemoveDemand(_demand);
    // The backends keep their data in the ImGui context, so both shut down before it is destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

DebugOverlay* DebugOverlay::Current() {
    return g_current;
}

void DebugOverlay::AddLine(std::string label, std::function<std::string()> text) {
    _lines.push_back({std::move(label), std::move(text)});
}

void DebugOverlay::OnSystemEvent(const SystemEvent& event) {
    const SDL_Event& sdl = event.Sdl;
    // Holding the key sends repeated key-down events; only the first one toggles.
    if (sdl.type == SDL_KEYDOWN && sdl.key.keysym.sym == SDLK_F3 && sdl.key.repeat == 0) {
        _visible = !_visible;
    }
}

void DebugOverlay::RecordFrame() {
    // Seconds become milliseconds, and once 60 samples are in, each new one overwrites the oldest.
    _frameTimes[_frameIndex] = Time::UnscaledDeltaTime() * 1000.0f;
    _frameIndex = (_frameIndex + 1) % _frameTimes.size();
    _frameSamples = std::min(_frameSamples + 1, _frameTimes.size());
}

float DebugOverlay::MeanFrameMilliseconds() const {
    if (_frameSamples == 0) {
        return 0.0f;
    }
    // Until the buffer has filled once, the samples are its first _frameSamples entries, so the
    // unused zeros do not lower the mean.
    const float sum = std::accumulate(_frameTimes.begin(), _frameTimes.begin() + _frameSamples, 0.0f);
    return sum / static_cast<float>(_frameSamples);
}

float DebugOverlay::WorstFrameMilliseconds() const {
    if (_frameSamples == 0) {
        return 0.0f;
    }
    return *std::max_element(_frameTimes.begin(), _frameTimes.begin() + _frameSamples);
}

void DebugOverlay::Draw() {
    // Leaving before NewFrame keeps NewFrame and Render paired.
    if (!_visible) {
        return;
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8.0f, 8.0f), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("Debug", nullptr, flags)) {
        // A mean of 16.67 ms shows as 60 fps; a mean of zero shows 0 instead of dividing by it.
        ImGui::Text("frame: %.2f ms mean, %.2f ms worst (%.0f fps)", MeanFrameMilliseconds(),
                    WorstFrameMilliseconds(),
                    MeanFrameMilliseconds() > 0.0f ? 1000.0f / MeanFrameMilliseconds() : 0.0f);
        ImGui::Text("frame count: %lld", static_cast<long long>(Time::FrameCount()));
        for (const auto& line : _lines) {
            const std::string text = line.text();
            // The texts go in as arguments, so a percent sign in them is printed and not read as a
            // format.
            ImGui::Text("%s: %s", line.label.c_str(), text.c_str());
        }
    }
    // ImGui needs End after each Begin, even when Begin returned false.
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace tessera::engine
