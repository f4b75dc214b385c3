#pragma once
// The energy display placed on screens: the count as current/maximum, a bar as full as the energy
// and, while energy is short, the time until the next unit comes back. Refreshed every frame, so
// the count, the timer and the timer's wording (it is localized) follow the service and the
// language as they change.
#include <string>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/LocalizationService.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"
#include "services/EnergyService.h"

namespace tessera::engine {
class Slider;
class Text;
}  // namespace tessera::engine

namespace tessera::menus {

// What the display shows, read from the energy service once a frame.
struct EnergyReading {
    int Energy = 0;
    int MaxEnergy = 0;
    bool IsFull = true;
    services::Ticks Cooldown{0};
};

class EnergyController : public engine::Component {
    TESSERA_INJECT_MEMBERS(EnergyController, void, _energyService, _localizationService)

public:
    static void DeclareFields(engine::FieldList<EnergyController>& fields);

    // Shows a reading: "{0}/{1}" with the energy and the maximum, the bar at energy / maximum, the
    // timer empty while full and the time left otherwise.
    void Show(const EnergyReading& reading);

    // The time left as minutes and seconds, rounded up to the next whole second ("9:59", "10:00");
    // hours come first past an hour ("1:05:00"), and a negative time reads as none.
    static std::string TimerClock(services::Ticks left);

protected:
    // Fills itself from the kernel: a display is made from a template, not by the container.
    void Created() override;
    void Update() override;

private:
    std::string TimerText(const EnergyReading& reading);

    core::Inject<services::EnergyService> _energyService;
    core::Inject<core::LocalizationService> _localizationService;
    engine::Text* _timerText = nullptr;
    engine::Text* _progressText = nullptr;
    engine::Slider* _slider = nullptr;
    // The localized wording around the time left; "{0}" is the time.
    std::string _timerKey = "EnergyNextIn";
    bool _reportedMissingKey = false;
};

}  // namespace tessera::menus
