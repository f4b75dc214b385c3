/*
 * Turns a JSON description of an object tree into a checked, reusable template, and stamps copies
 * of it into a scene. Parse walks the document once, rejects unknown keys, and reads every
 * component's fields into a throwaway instance. Instantiate works from that parsed tree: Build
 * makes all objects and components without running hooks, the fields are bound next, and only then
 * is the tree adopted by its parent and its hooks run. Keep that order, because the guarantee that
 * a failed binding leaves nothing behind rests on it. Error messages carry a place built up along
 * the way, such as "Board/Slot: active".
 */
#include "engine/scene/SceneTemplate.h"

#include <initializer_list>

#include "engine/runtime/Errors.h"
#include "engine/runtime/Resources.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/JsonAsset.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ResourceCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace tessera::engine {

namespace {
// Unknown keys are errors so that a misspelled one cannot be silently ignored. The code after
// context.Fail, here and in the parser, counts on that call not returning.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed,
               const BindContext& context, std::string_view what) {
    if (!object.is_object()) {
        context.Fail("expected " + std::string(what) + " as an object, got " + object.dump());
    }
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (auto name : allowed) {
            known = known || key == name;
        }
        if (!known) {
            throw KeyNotFoundError(context.Describe() + ": unknown key \"" + key + "\" in " +
                                   std::string(what));
        }
    }
}

// "ui/Panel" gives "Panel"; a path without a slash is returned whole, and one ending in a slash
// gives an empty string.
std::string LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Carries what the whole walk shares: the template path for messages and the check that a
// reference names a node of the document.
struct Parser {
    const SceneTemplate* Owner;
    std::string Path;
    std::function<bool(std::string_view)> Exists;

    // Fills a node already holding its defaults, so a key that is absent simply leaves the default
    // in place. Recursion is depth first, and parentWhere is empty for the root.
    void ParseNode(const nlohmann::json& json, SceneTemplate::Node& node, const std::string& parentWhere,
                   bool isRoot) {
        BindContext context;
        context.Source = Path;
        context.Where = parentWhere;
        CheckKeys(json, {"name", "active", "layer", "transform", "components", "children"}, context,
                  "an object");
        // The root falls back to the last part of the template path; a child without a name keeps
        // an empty one. Until the name is read, errors can only be placed by the parent.
        node.Name = isRoot ? LastSegment(Path) : std::string();
        if (auto it = json.find("name"); it != json.end()) {
            FieldCodec<std::string>::Read(node.Name, *it, context.At(parentWhere.empty() ? "name" : "/name"));
        }
        // Under a root named "Board", a child "Slot" gets "Board/Slot", which then prefixes the
        // messages for everything inside it.
        const std::string where = parentWhere.empty() ? node.Name : parentWhere + "/" + node.Name;
        context.Where = where;
        if (auto it = json.find("active"); it != json.end()) {
            FieldCodec<bool>::Read(node.Active, *it, context.At(": active"));
        }
        if (auto it = json.find("layer"); it != json.end()) {
            std::string layer;
            FieldCodec<std::string>::Read(layer, *it, context.At(": layer"));
            node.Layer = Layers::NameToLayer(layer);
            // A negative index is how the lookup reports a name it does not know; it must not
            // reach the node.
            if (node.Layer < 0) {
                throw KeyNotFoundError(context.Describe() + ": unknown layer \"" + layer + "\"");
            }
        }
        if (auto it = json.find("transform"); it != json.end()) {
            ParseTransform(*it, node, context);
        }
        if (auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) {
                context.Fail("expected \"components\" as a list, got " + it->dump());
            }
            for (const auto& component : *it) {
                node.Components.push_back(ParseComponent(component, context));
            }
        }
        if (auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                context.Fail("expected \"children\" as a list, got " + it->dump());
            }
            // Sized once so that each child is parsed straight into its own slot; document order
            // becomes sibling order in every copy.
            node.Children.resize(it->size());
            for (std::size_t i = 0; i < it->size(); ++i) {
                ParseNode((*it)[i], node.Children[i], where, false);
            }
        }
    }

    void ParseTransform(const nlohmann::json& json, SceneTemplate::Node& node, const BindContext& context) {
        CheckKeys(json, {"position", "rotation", "scale"}, context, "\"transform\"");
        if (auto it = json.find("position"); it != json.end()) {
            FieldCodec<Vector3>::Read(node.Position, *it, context.At(": transform.position"));
        }
        if (auto it = json.find("rotation"); it != json.end()) {
            FieldCodec<Quaternion>::Read(node.Rotation, *it, context.At(": transform.rotation"));
        }
        if (auto it = json.find("scale"); it != json.end()) {
            FieldCodec<Vector3>::Read(node.Scale, *it, context.At(": transform.scale"));
        }
    }

    // Resolves the type, keeps a copy of the fields and proves them readable. The returned data
    // holds a plain pointer to the registry entry, so that entry has to outlive the template.
    SceneTemplate::ComponentData ParseComponent(const nlohmann::json& json, const BindContext& context) {
        CheckKeys(json, {"type", "fields"}, context, "a component");
        std::string type;
        auto typeIt = json.find("type");
        if (typeIt == json.end()) {
            context.Fail("a component without \"type\"");
        }
        FieldCodec<std::string>::Read(type, *typeIt, context.At(": type"));
        SceneTemplate::ComponentData data;
        try {
            data.Type = &ComponentTypeRegistry::Current().Get(type);
        } catch (const KeyNotFoundError& error) {
            // Rethrown with the template path and the object's place put in front, which the
            // registry cannot know.
            throw KeyNotFoundError(context.Describe() + ": " + error.what());
        }
        // The template needs its own copy, since every Instantiate reads these values again after
        // the caller's document may be gone. Without "fields" an empty object is stored, so later
        // code never meets a null pointer.
        data.Fields = std::make_unique<nlohmann::json>(json.contains("fields") ? json["fields"]
                                                                               : nlohmann::json::object());
        const BindContext fieldContext = context.At(": " + data.Type->ShortName);
        if (!data.Fields->is_object()) {
            fieldContext.Fail("expected \"fields\" as an object, got " + data.Fields->dump());
        }
        // Checked separately from reading, and before the scratch instance is made, so that a
        // misspelled field is reported by name.
        if (auto unknown = data.Type->FirstUnknownField(*data.Fields)) {
            throw KeyNotFoundError(fieldContext.Describe() + ": " + data.Type->Name + " has no field \"" +
                                   *unknown + "\"");
        }
        // Every value is read once into a scratch instance now, so a wrong kind, an unknown enum
        // name or a path naming nothing fails at load time rather than at the first copy.
        BindContext dryRun = fieldContext;
        dryRun.DryRun = true;
        dryRun.PathExists = Exists;
        auto scratch = data.Type->Create();
        data.Type->ReadFields(*scratch, *data.Fields, dryRun);
        return data;
    }
};
}  // namespace

SceneTemplate::ComponentData::ComponentData() = default;
SceneTemplate::ComponentData::ComponentData(ComponentData&&) noexcept = default;
SceneTemplate::ComponentData& SceneTemplate::ComponentData::operator=(ComponentData&&) noexcept = default;
SceneTemplate::ComponentData::~ComponentData() = default;

// The document is needed only during this call: the existence check below points into it, while
// the finished template keeps copies.
std::unique_ptr<SceneTemplate> SceneTemplate::Parse(std::string path, const nlohmann::json& document) {
    auto parsed = std::unique_ptr<SceneTemplate>(new SceneTemplate());
    parsed->_path = std::move(path);
    // References are checked against the raw document (the parsed tree is being built).
    const nlohmann::json* root = &document;
    // Follows a path from the document's root through "children" by name. "Panel/Slot" looks for
    // Panel among the root's children, then Slot among Panel's; the root's own name is not part of
    // the path. An empty path names the root itself, empty and "." segments are skipped, and the
    // first of several equal names wins.
    auto exists = [root](std::string_view reference) {
        const nlohmann::json* node = root;
        while (!reference.empty()) {
            const std::size_t slash = reference.find('/');
            const std::string_view name = reference.substr(0, slash);
            reference = slash == std::string_view::npos ? std::string_view{} : reference.substr(slash + 1);
            if (name.empty() || name == ".") {
                continue;
            }
            const nlohmann::json* next = nullptr;
            // Kinds are tested here because a reference may lead into a part of the document that
            // ParseNode has not reached yet.
            if (node->is_object() && node->contains("children") && (*node)["children"].is_array()) {
                for (const auto& child : (*node)["children"]) {
                    if (child.is_object() && child.contains("name") && child["name"] == name) {
                        next = &child;
                        break;
                    }
                }
            }
            if (next == nullptr) {
                return false;
            }
            node = next;
        }
        return true;
    };
    Parser parser{parsed.get(), parsed->_path, exists};
    parser.ParseNode(document, parsed->_root, std::string(), true);
    return parsed;
}

// Only a missing file gives null; a file that exists but is malformed raises an error from parsing
// instead.
std::unique_ptr<SceneTemplate> SceneTemplate::LoadResource(std::string_view path) {
    auto text = Resources::TryLoadText(path);
    if (!text) {
        return nullptr;
    }
    return Parse(std::string(path), JsonAsset::Parse(path, *text));
}

ResourceHandle<SceneTemplate> SceneTemplate::Load(std::string_view path) {
    auto handle = ResourceCache::Current().TryLoad<SceneTemplate>(path);
    if (!handle) {
        throw MissingArgumentError("Template not found: " + std::string(path));
    }
    return handle;
}

// The temporary handle lasts until the end of the statement, so the template is held while the
// copy is being made.
SceneObject& SceneTemplate::Instantiate(std::string_view path, Transform* parent) {
    return Load(path)->Instantiate(parent);
}

// Makes one object with its components and then its children, and notes in bindings which
// component takes which data. Parents come before children in that list. The noted pointers stay
// good because components are held by unique_ptr and the template's nodes do not change.
std::unique_ptr<SceneObject> SceneTemplate::Build(const Node& node, Scene& scene, const std::string& where,
                                                  std::vector<Binding>& bindings) const {
    std::unique_ptr<SceneObject> object(new SceneObject(scene, node.Name));
    // Set directly rather than through SetActive, since no hook may run on a half-built tree.
    object->_activeSelf = node.Active;
    object->_layer = node.Layer;
    Transform& transform = object->GetTransform();
    transform._localPosition = node.Position;
    transform._localRotation = node.Rotation;
    transform._localScale = node.Scale;
    for (const auto& data : node.Components) {
        // AttachComponent instead of AddComponent, as the latter would run the created hook before
        // any field has its value.
        Component& component = object->AttachComponent(data.Type->Create());
        bindings.push_back({&component, &data, where + ": " + data.Type->ShortName});
    }
    for (const auto& childNode : node.Children) {
        auto child = Build(childNode, scene, where + "/" + childNode.Name, bindings);
        transform.Adopt(std::move(child), transform.ChildCount());
    }
    return object;
}

SceneObject& SceneTemplate::Instantiate(Transform* parent) const {
    // The copy belongs to the parent's scene, which need not be the current one.
    Scene& scene = parent != nullptr ? parent->Object().GetScene() : Scene::Current();
    std::vector<Binding> bindings;
    // Built apart from the scene: if a field cannot be bound, the tree is freed and nothing of the
    // copy was ever seen by a hook or another object.
    std::unique_ptr<SceneObject> root = Build(_root, scene, _root.Name, bindings);
    BindContext context;
    context.Source = _path;
    context.Root = root.get();
    // Binding waits until the whole tree exists, because a field may name an object that is built
    // later than the component holding it.
    for (const auto& binding : bindings) {
        BindContext at = context;
        at.Where = binding.Where;
        binding.Data->Type->ReadFields(*binding.Target, *binding.Data->Fields, at);
    }

    Transform& into = parent != nullptr ? *parent : scene.RootTransform();
    // The reference stays valid after the move below: only ownership passes to the new parent, the
    // object itself stays put.
    SceneObject& copy = *root;
    into.Adopt(std::move(root), into.ChildCount());
    // The built tree has no hierarchy flags yet. They must be right before the first hook runs, as
    // hooks may ask whether their object is active.
    copy.UpdateHierarchyFlags(into.Object().ActiveInHierarchy());
    try {
        copy.RunCreated();
    } catch (...) {
        // The copy is already owned by the scene, so it is switched off rather than freed, and the
        // error still reaches the caller.
        copy.SetActive(false);
        throw;
    }
    // Asked only after the created hooks, since one of them may have deactivated the copy. It is
    // also false when the template or the parent is inactive.
    if (copy.ActiveInHierarchy()) {
        copy.DeliverActivated();
    }
    into.NotifyChildrenChanged();
    return copy;
}

// Resetting first means a JSON null leaves an empty handle, whatever the field held before. The
// kind check comes ahead of the dry-run exit, so a non-string fails when the template is loaded,
// while a path to a missing template shows only when a copy is made.
void FieldCodec<ResourceHandle<SceneTemplate>>::Read(ResourceHandle<SceneTemplate>& out,
                                                     const nlohmann::json& value,
                                                     const BindContext& context) {
    out.Reset();
    if (value.is_null()) {
        return;
    }
    if (!value.is_string()) {
        context.Fail("expected a template path, got " + value.dump());
    }
    // Not loaded in a dry run: a template may name itself, and loading it here would not end.
    if (context.DryRun) {
        return;
    }
    try {
        out = SceneTemplate::Load(value.get<std::string>());
    } catch (const MissingArgumentError& error) {
        // Adds the field's place to the message, which otherwise names only the missing template.
        throw MissingArgumentError(context.Describe() + ": " + error.what());
    }
}

}  // namespace tessera::engine
