/*
 * Draws the energy count, bar and countdown from the energy service. Created resolves the services
 * from the kernel, and Update then takes one reading a frame and passes it to Show, which fills
 * whichever of the three widgets the template has set. While energy is short, Update also asks the
 * main loop for further frames.
 */
#include "menus/energy/EnergyController.h"

#include <chrono>
#include <cstdio>

#include "core/di/AppKernel.h"
#include "core/localization/TextFormat.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/MainLoop.h"
#include "engine/scene/FieldList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tessera::menus {

void EnergyController::DeclareFields(engine::FieldList<EnergyController>& fields) {
    fields.Add("_timerText", &EnergyController::_timerText)
        .Add("_progressText", &EnergyController::_progressText)
        .Add("_slider", &EnergyController::_slider)
        .Add("_timerKey", &EnergyController::_timerKey);
}

void EnergyController::Created() {
    if (core::AppKernel* kernel = core::AppKernel::Kernel()) {
        kernel->Container().ResolveAll(*this);
    } else {
        engine::Log::Error("EnergyController: made before the game started up; it shows nothing");
    }
}

void EnergyController::Update() {
    // Without a kernel in Created the service stays unset, and the display is left as the template
    // made it.
    if (!_energyService) {
        return;
    }
    Show({_energyService->Energy(), _energyService->MaxEnergy(), _energyService->IsFull(),
          _energyService->GetRefreshCooldown()});
    // The refill countdown runs on at rest too: a frame each second while energy refills.
    if (!_energyService->IsFull() && engine::MainLoop::HasCurrent()) {
        engine::MainLoop::Current().Pacer().RequestFrameWithin(1.0);
    }
}

void EnergyController::Show(const EnergyReading& reading) {
    if (_progressText != nullptr) {
        _progressText->SetText(core::TextFormat::Format(
            "{0}/{1}", {std::to_string(reading.Energy), std::to_string(reading.MaxEnergy)}));
    }
    if (_slider != nullptr) {
        // 3 of 5 fills the bar to 0.6. A maximum of zero gives an empty bar instead of a division
        // by zero.
        const float filled =
            reading.MaxEnergy > 0 ? static_cast<float>(reading.Energy) / static_cast<float>(reading.MaxEnergy) : 0.0f;
        // Set without notifying, since this is a refresh and not a change made by the player.
        _slider->SetValueWithoutNotify(filled);
    }
    if (_timerText != nullptr) {
        _timerText->SetText(TimerText(reading));
    }
}

// Falls back to the bare clock when there is no localization service or the key has no text.
std::string EnergyController::TimerText(const EnergyReading& reading) {
    if (reading.IsFull) {
        return {};
    }
    const std::string clock = TimerClock(reading.Cooldown);
    if (!_localizationService) {
        return clock;
    }
    try {
        return core::TextFormat::Format(_localizationService->GetLocalization(_timerKey), {clock});
    } catch (const engine::KeyNotFoundError& error) {
        // Without its wording the time alone still says what matters; reported once, not per frame.
        if (!_reportedMissingKey) {
            _reportedMissingKey = true;
            engine::Log::Error("EnergyController: " + std::string(error.what()));
        }
        return clock;
    }
}

std::string EnergyController::TimerClock(services::Ticks left) {
    using namespace std::chrono;
    // Rounding up keeps "0:00" from showing while time remains: 0.3 seconds reads "0:01". The
    // clamp comes after it and turns a negative time into zero.
    const auto seconds = std::max<long long>(0, ceil<std::chrono::seconds>(left).count());
    const long long hours = seconds / 3600;
    // Minutes past the last full hour: 3900 seconds is 65 minutes, which leaves 5 beside 1 hour
    // and prints "1:05:00". Without hours the minutes are not padded.
    const long long minutes = seconds / 60 % 60;
    char text[32];
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", minutes, seconds % 60);
    }
    return text;
}

}  // namespace tessera::menus
