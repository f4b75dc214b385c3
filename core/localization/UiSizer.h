#pragma once
// Put on an interface element of a template: when the element is made it takes a fixed share of
// the main canvas's width (`_screenSize`, 0..1) and keeps its authored aspect ratio.
#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/localization/UiService.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::core {

class UiSizer : public engine::Component {
    TESSERA_INJECT_MEMBERS(UiSizer, void, _uiService)

public:
    static void DeclareFields(engine::FieldList<UiSizer>& fields);

protected:
    void Created() override;

private:
    Inject<UiService> _uiService;
    float _screenSize = 0.0f;
};

}  // namespace tessera::core
