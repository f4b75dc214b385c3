#pragma once
// The template and pool access of a list's item views, embedded in a collection and authored with
// its template ({"_blueprint": "Blueprints/..."}). It fills itself when it is made, if the kernel
// exists by then: the engine makes it together with the behaviour that holds it, which can happen
// before start-up. Its filled member lives apart from the provider so that a behaviour holding a
// collection by value holds no marked member of its own to declare.
#include <memory>

#include "core/di/Inject.h"
#include "core/di/InjectMembers.h"
#include "core/views/SceneObjectPool.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/SceneTemplate.h"

namespace tessera::core {

class SceneObjectProvider {
public:
    SceneObjectProvider();
    SceneObjectProvider(SceneObjectProvider&&) noexcept = default;
    SceneObjectProvider& operator=(SceneObjectProvider&&) noexcept = default;

    engine::SceneObject& Alloc(engine::Transform* parent, bool visibility);
    void Free(engine::SceneObject& object);

    const engine::TemplateHandle& Blueprint() const { return _blueprint; }
    void SetBlueprint(engine::TemplateHandle blueprint) { _blueprint = std::move(blueprint); }

    static void DeclareFields(engine::FieldList<SceneObjectProvider>& fields);

private:
    struct Filled {
        TESSERA_INJECT_MEMBERS(Filled, void, _sceneObjectPool)
        friend class SceneObjectProvider;

    private:
        Inject<SceneObjectPool> _sceneObjectPool;
    };

    // A provider made before start-up has no pool yet; it fills itself at its first use instead.
    SceneObjectPool& Pool();

    engine::TemplateHandle _blueprint;
    std::unique_ptr<Filled> _filled;
};

}  // namespace tessera::core
