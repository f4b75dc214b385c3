/*
 * Gives the mesh renderer beside it an authored colour at creation; an object without a renderer
 * raises MissingObjectError.
 */
#include "core/utils/MeshColorChanger.h"

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"

namespace tessera::core {

void MeshColorChanger::DeclareFields(engine::FieldList<MeshColorChanger>& fields) {
    fields.Add("Color", &MeshColorChanger::Color);
}

void MeshColorChanger::Created() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) {
        throw engine::MissingObjectError("MeshColorChanger::Created(): " + Object().Name +
                                         " has no MeshRenderer");
    }
    // The colour is copied here, so writing the field later does not by itself change the
    // material.
    renderer->Material().SetColor("_Color", Color);
}

}  // namespace tessera::core
