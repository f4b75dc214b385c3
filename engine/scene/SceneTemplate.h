#pragma once
// A template: a JSON file under resources/ describing a tree of objects, copied into the scene as
// often as needed. Each object may give
//   "name", "active" (default true), "layer" (a name, default "Default"),
//   "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//   "components": [{"type": "PieceView", "fields": {"_speed": 2, "_target": "Panel/Slot"}}],
//   "children": [ ...objects... ]
// Any other key, an unknown component type, an unknown field or a value of the wrong kind fails
// when the template is loaded, naming the template path and the place. Component types are looked
// up in the current ComponentTypeRegistry. Templates are loaded by path through the ResourceCache,
// parsed once and shared.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Vector.h"
#include "engine/scene/ComponentTypeRegistry.h"
#include "engine/scene/FieldListFwd.h"
#include "engine/scene/ResourceHandle.h"

namespace tessera::engine {

class Scene;
class SceneObject;
class Transform;

class SceneTemplate {
public:
    struct ComponentData {
        ComponentData();
        ComponentData(ComponentData&&) noexcept;
        ComponentData& operator=(ComponentData&&) noexcept;
        // Out of line, where the JSON type is complete, so that this header needs only its
        // forward declaration.
        ~ComponentData();

        const ComponentTypeRegistry::Entry* Type = nullptr;
        std::unique_ptr<nlohmann::json> Fields;
    };
    struct Node {
        std::string Name;
        bool Active = true;
        int Layer = 0;
        Vector3 Position{0.0f};
        Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 Scale{1.0f};
        std::vector<ComponentData> Components;
        std::vector<Node> Children;
    };

    // Checks the whole document; errors name `path`.
    static std::unique_ptr<SceneTemplate> Parse(std::string path, const nlohmann::json& document);
    // The resource loader: null when there is no file at the path.
    static std::unique_ptr<SceneTemplate> LoadResource(std::string_view path);
    // Through the current ResourceCache; no template at the path is a MissingArgumentError naming it.
    static ResourceHandle<SceneTemplate> Load(std::string_view path);
    // Loads and copies in one step.
    static SceneObject& Instantiate(std::string_view path, Transform* parent);

    // Copies the tree as the last child of `parent` (null: the root of the current scene), keeping
    // the template's local placement and active state: creates every object and component, binds
    // the fields, runs each component's created hook (parents first), then the activated hooks of
    // what is active. A field that cannot be bound leaves nothing behind. A created hook that
    // throws stops the copy: the error goes on to the caller and the copy is left inactive.
    SceneObject& Instantiate(Transform* parent) const;

    const std::string& Path() const { return _path; }
    const Node& Root() const { return _root; }

private:
    struct Binding {
        Component* Target;
        const ComponentData* Data;
        std::string Where;
    };

    std::unique_ptr<SceneObject> Build(const Node& node, Scene& scene, const std::string& where,
                                       std::vector<Binding>& bindings) const;
    bool PathExists(std::string_view path) const;

    std::string _path;
    Node _root;
};

using TemplateHandle = ResourceHandle<SceneTemplate>;

// A field that names another template ("a blueprint") by path; a missing one is a
// MissingArgumentError naming the path and the field.
template <>
struct FieldCodec<ResourceHandle<SceneTemplate>> {
    static void Read(ResourceHandle<SceneTemplate>& out, const nlohmann::json& value,
                     const BindContext& context);
};

}  // namespace tessera::engine
