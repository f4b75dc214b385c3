/*
 * Keeps the banner's object switched off from creation until Show fills in the detail line and
 * turns it on; nothing in this class turns it off again.
 */
#include "menus/ProgressNotSavedNotice.h"

#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"

namespace tessera::menus {

void ProgressNotSavedNotice::DeclareFields(engine::FieldList<ProgressNotSavedNotice>& fields) {
    fields.Add("_detail", &ProgressNotSavedNotice::_detail);
}

void ProgressNotSavedNotice::Created() {
    Object().SetActive(false);
}

bool ProgressNotSavedNotice::IsShown() const {
    return Object().ActiveSelf();
}

// The check comes before any change, so a template without its detail text throws and leaves the
// banner hidden.
void ProgressNotSavedNotice::Show(const std::string& detail) {
    if (_detail == nullptr) {
        throw engine::MissingObjectError("ProgressNotSavedNotice: the detail text is not set");
    }
    _detail->SetText(detail);
    GetTransform().SetAsLastSibling();
    Object().SetActive(true);
}

}  // namespace tessera::menus
