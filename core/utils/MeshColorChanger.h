#pragma once
// Tints the mesh renderer on its object: when the object is created, the renderer's own material
// copy gets "_Color" = Color. Set on templates; red unless set.
#include "engine/runtime/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldListFwd.h"

namespace tessera::core {

class MeshColorChanger : public engine::Component {
public:
    engine::Color Color{1.0f, 0.0f, 0.0f, 1.0f};

    static void DeclareFields(engine::FieldList<MeshColorChanger>& fields);

protected:
    void Created() override;
};

}  // namespace tessera::core
