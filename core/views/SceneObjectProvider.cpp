/*
 * Ties a collection's template to the shared pool: Alloc and Free add the template and forward to
 * whatever Pool() finds.
 */
#include "core/views/SceneObjectProvider.h"

#include "core/di/AppKernel.h"
#include "engine/runtime/Errors.h"
#include "engine/scene/FieldList.h"

namespace tessera::core {

SceneObjectProvider::SceneObjectProvider() : _filled(std::make_unique<Filled>()) {
    // A missing kernel is no error yet; Pool() tries again on use.
    if (AppKernel* kernel = AppKernel::Kernel()) {
        kernel->Container().ResolveAll(*_filled);
    }
}

void SceneObjectProvider::DeclareFields(engine::FieldList<SceneObjectProvider>& fields) {
    fields.Add("_blueprint", &SceneObjectProvider::_blueprint);
}

SceneObjectPool& SceneObjectProvider::Pool() {
    if (!_filled->_sceneObjectPool) {
        if (AppKernel* kernel = AppKernel::Kernel()) {
            kernel->Container().ResolveAll(*_filled);
        }
    }
    // Still empty after the retry, which also covers a kernel that does not exist yet.
    if (!_filled->_sceneObjectPool) {
        throw engine::MissingObjectError("SceneObjectProvider: no SceneObjectPool is registered");
    }
    return *_filled->_sceneObjectPool;
}

engine::SceneObject& SceneObjectProvider::Alloc(engine::Transform* parent, bool visibility) {
    return Pool().Alloc(_blueprint, parent, visibility);
}

void SceneObjectProvider::Free(engine::SceneObject& object) {
    // The current template picks the stack, so it must be the one the object was allocated with.
    Pool().Free(object, _blueprint);
}

}  // namespace tessera::core
