/*
 * Turns parsed JSON into live objects by walking it with an explicit stack instead of recursion,
 * which is what lets a build pause after one object and go on later. A queued root moves to the
 * stack; a template instance is exchanged for its template's content plus a list of layers; the
 * object is made, its own values are read, the layers go over them, and its children are pushed
 * with the layers meant for them. Names of objects, templates and assets are queued during the
 * build, as what they name may not exist yet. Callers queue, call Build until it returns true,
 * then ResolveReferences, then Activate.
 */
#include "engine/data/SceneBuilder.h"

#include <algorithm>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/ContentPack.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonText.h"
#include "engine/data/PersistentCall.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

// Templates nested deeper than this are taken for a loop the chain check missed.
constexpr int MAX_TEMPLATE_DEPTH = 32;

// These lists drive the unknown-key reports and also feed the spelling suggestions. An instance
// has no "components" or "children" of its own: it changes those of its template through
// "overrides".
const std::vector<std::string> OBJECT_KEYS = {"name", "tag", "active", "transform", "components", "children"};
const std::vector<std::string> INSTANCE_KEYS = {"template", "name", "tag", "active", "transform", "overrides"};
const std::vector<std::string> OVERRIDE_KEYS = {"active", "transform", "components", "children"};

std::string Pointer(const std::string& base, std::string_view key) { return JsonText::Pointer(base, key); }
std::string Pointer(const std::string& base, size_t index) { return JsonText::Pointer(base, index); }
std::string Found(const json& value) { return JsonText::Show(value); }

// The object a path names from a template's (or copy's) root; "." is the root itself.
SceneObject* FindFrom(SceneObject& root, std::string_view path) { return path == "." ? &root : root.Find(path); }

// The key alone decides, whatever its value: {"template": 5} counts as an instance, so that
// ExpandInstance can report the bad value. A true result also makes node["template"] legal on
// const JSON, where indexing a missing key is undefined.
bool IsInstance(const json& node) { return node.is_object() && node.contains("template"); }

// Holds the transform values while an object's node and layers are read one after another. The
// defaults are what an object gets when none of them gives a "transform".
struct TransformValues {
    Vector3 position{0, 0, 0};
    float rotation = 0;
    Vector3 scale{1, 1, 1};

    void Fields(FieldVisitor& visitor) {
        visitor.Field("position", position);
        visitor.Field("rotation", rotation);
        visitor.Field("scale", scale);
    }
};

// Paths of every object under root, relative to it ("Panel", "Panel/Button").
void CollectRelativePaths(const SceneObject& root, const std::string& prefix, std::vector<std::string>& out) {
    // Depth first, a parent before its children. A non-empty prefix is put in front, so for a
    // scene root "Canvas" the caller passes "Canvas" to get "Canvas/Map". It visits the whole
    // subtree, which is acceptable because it runs just to suggest names after a failed lookup.
    for (SceneObject* child : root.Children()) {
        std::string path = prefix.empty() ? child->Name() : prefix + "/" + child->Name();
        out.push_back(path);
        CollectRelativePaths(*child, path, out);
    }
}

// Reads a component's fields. A later read of a component may give a list another length, moving
// or freeing the elements an earlier read queued references into: after each read, the
// component's queued references follow its fields as they are now.
void ReadFields(Component& component, JsonFieldReader& reader, PendingReferences& pending) {
    // The owner has to be set before the fields are read, because the queued references are keyed
    // by it and Relocate finds them again by the same pointer.
    reader.SetOwner(&component);
    component.Fields(reader);
    pending.Relocate(&component, [&component](FieldVisitor& visitor) { component.Fields(visitor); });
}

}  // namespace

// Kept apart from the live object so that the last layer to set a value wins and BuildObject
// writes the result once. The active flag in particular has to wait, since a top is held inactive
// until Activate.
struct SceneBuilder::Placement {
    std::string tag = "Untagged";
    bool active = true;
    TransformValues transform;
};

SceneBuilder::SceneBuilder(Scene& scene, ContentPack* pack, ContentReport& report)
    : scene_(scene), pack_(pack), report_(report) {}

// Builds nothing yet: each item keeps a pointer to its element of the list, so the JSON must stay
// unchanged until Build is done with it. A file without "objects" is taken as an empty scene and
// not reported.
void SceneBuilder::AddScene(const json& sceneFile, const std::string& file) {
    if (!sceneFile.is_object()) {
        report_.Add(file, "", "a scene file holds an object {\"objects\": [...]}, not " + Found(sceneFile));
        return;
    }
    for (const auto& [key, value] : sceneFile.items()) {
        if (key != "objects") report_.Add(file, Pointer("", key), "unknown key \"" + key + "\"" + DidYouMean(key, {"objects"}));
    }
    auto objects = sceneFile.find("objects");
    if (objects == sceneFile.end()) return;
    if (!objects->is_array()) {
        report_.Add(file, "/objects", "expected a list of objects, found " + Found(*objects));
        return;
    }
    std::vector<std::string> names;
    // A root without a usable name still adds an empty string, so that positions in names match
    // positions in the JSON list and the reported pointer is the right one.
    for (const json& root : *objects) names.push_back(ChildName(root));
    ReportSameNames(names, file, "/objects", "root object");
    for (size_t i = 0; i < objects->size(); ++i) {
        Item item;
        item.node = &(*objects)[i];
        item.file = file;
        item.path = Pointer("/objects", i);
        item.top = true;
        expected_ += Expected(*item.node, 0);
        queued_.push_back(std::move(item));
    }
}

// Skips ExpandInstance: with templateRoot set, Process goes straight to BuildObject, without a
// rename or layers. The path stays empty because the pointer starts at the template file's own
// root. The copy is a top even under a live parent, so it too stays inactive until Activate.
void SceneBuilder::AddTemplate(const SceneTemplate& source, SceneObject* parent) {
    Item item;
    item.node = &source.Content();
    item.file = source.File();
    item.parent = parent;
    item.top = true;
    item.templateRoot = &source;
    // The chain begins with the template itself, so an instance of it further down is caught the
    // first time it appears.
    item.templateChain.push_back(source.Name());
    // Depth starts at 1 because this template is already entered.
    expected_ += Expected(source.Content(), 1);
    queued_.push_back(std::move(item));
}

// An instance counts as its template's content, one level deeper; plain children keep the depth.
// An object with one plain child and one instance of a three-object template gives 1 + 1 + 3 = 5.
// The depth limit ends the recursion for a template that holds itself: with one such child, an
// instance in a scene counts 32 where one object gets built. So the end of the work is told by
// Build's result, not by the two counts being equal.
size_t SceneBuilder::Expected(const json& node, int depth) const {
    if (!node.is_object() || depth > MAX_TEMPLATE_DEPTH) return 0;
    if (IsInstance(node)) {
        const json& name = node["template"];
        const SceneTemplate* source = name.is_string() ? FindTemplate(name.get<std::string>()) : nullptr;
        return source ? Expected(source->Content(), depth + 1) : 0;
    }
    size_t count = 1;
    auto children = node.find("children");
    if (children != node.end() && children->is_array()) {
        for (const json& child : *children) count += Expected(child, depth);
    }
    return count;
}

const SceneTemplate* SceneBuilder::FindTemplate(const std::string& name) const {
    return pack_ ? pack_->FindTemplate(name) : nullptr;
}

bool SceneBuilder::Build(size_t maxObjects) {
    // The inner min keeps the sum from wrapping. With 10 objects built and the default maximum, a
    // plain addition would wrap round to 9 and the loop would stop at once; this way stopAt is the
    // largest size_t.
    const size_t stopAt = built_ + std::min(maxObjects, std::numeric_limits<size_t>::max() - built_);
    // The limit counts objects made, not items taken: an item that ends in a report uses none of
    // it. With maxObjects 0 nothing is built and the call just tells whether work is left.
    while (built_ < stopAt) {
        // A new root starts once the subtree of the one before it is finished, which keeps tops_
        // in the order queued.
        if (work_.empty()) {
            if (queued_.empty()) break;
            work_.push_back(std::move(queued_.front()));
            queued_.pop_front();
        }
        // Moved out and popped before it is processed, because building pushes children onto
        // work_; that may reallocate the vector and would leave a reference to its back dangling.
        Item item = std::move(work_.back());
        work_.pop_back();
        Process(std::move(item));
    }
    return work_.empty() && queued_.empty();
}

void SceneBuilder::Process(Item item) {
    // A template's root is sent to BuildObject even when it has a "template" key, and is reported
    // there instead of being expanded.
    if (!item.templateRoot && IsInstance(*item.node)) {
        ExpandInstance(std::move(item));
    } else {
        BuildObject(std::move(item));
    }
}

// Exchanges an instance for an item that builds the template's content, then builds it in the same
// step, so an instance costs one object of Build's limit. When the name is bad, unknown or loops,
// the whole instance is dropped with its layers; a dropped top gets no entry in tops_.
void SceneBuilder::ExpandInstance(Item item) {
    const json& node = *item.node;
    for (const auto& [key, value] : node.items()) {
        if (std::find(INSTANCE_KEYS.begin(), INSTANCE_KEYS.end(), key) == INSTANCE_KEYS.end()) {
            report_.Add(item.file, Pointer(item.path, key), "unknown key \"" + key + "\" in a template instance" +
                                                                 DidYouMean(key, INSTANCE_KEYS));
        }
    }
    const json& nameNode = node["template"];
    const std::string templatePath = Pointer(item.path, "template");
    if (!nameNode.is_string()) {
        report_.Add(item.file, templatePath, "expected a template name, found " + Found(nameNode));
        return;
    }
    const std::string name = nameNode.get<std::string>();
    const SceneTemplate* source = FindTemplate(name);
    if (!source) {
        report_.Add(item.file, templatePath,
                    "no template named \"" + name + "\"" + DidYouMean(name, pack_ ? pack_->TemplateNames() : std::vector<std::string>{}));
        return;
    }
    // Refuses a template that is already being expanded around this instance. With the chain A, B
    // and an instance of A, the report reads "A > B > A". A chain that already holds 32 templates
    // is refused too, which bounds the nesting.
    if (std::find(item.templateChain.begin(), item.templateChain.end(), name) != item.templateChain.end() ||
        item.templateChain.size() >= MAX_TEMPLATE_DEPTH) {
        std::string chain;
        for (const std::string& link : item.templateChain) chain += link + " > ";
        report_.Add(item.file, templatePath, "template \"" + name + "\" contains itself (" + chain + name + ")");
        return;
    }

    Item root;
    // From here on, file and path belong to the template, so problems in its content are reported
    // where it was written. The layers below keep the file and path of the instance.
    root.node = &source->Content();
    root.file = source->File();
    root.parent = item.parent;
    root.top = item.top;
    root.templateRoot = source;
    root.templateChain = std::move(item.templateChain);
    root.templateChain.push_back(name);
    if (auto rename = node.find("name"); rename != node.end()) {
        if (rename->is_string()) {
            root.rename = rename->get<std::string>();
        } else {
            report_.Add(item.file, Pointer(item.path, "name"), "expected a string, found " + Found(*rename));
        }
    }
    // Order decides who wins, since later layers overwrite earlier ones: the instance's own keys,
    // then its "overrides", then what enclosing instances wrote for it, so the outermost has the
    // last word. Each layer keeps the context of the file it was written in, so its object paths
    // start there and not at the new copy.
    root.layers.push_back({item.node, item.file, item.path, item.context, true});
    if (auto overrides = node.find("overrides"); overrides != node.end()) {
        root.layers.push_back({&*overrides, item.file, Pointer(item.path, "overrides"), item.context, false});
    }
    for (Layer& inherited : item.layers) root.layers.push_back(std::move(inherited));
    BuildObject(std::move(root));
}

SceneObject& SceneBuilder::CreateObject(const std::string& name, SceneObject* parent) {
    World& world = scene_.GetWorld();
    return parent ? world.CreateObject(name, parent) : world.CreateObject(name, scene_);
}

// Makes one object and fills it in a fixed order: placement, components, layers, then children.
// Components must exist before the layers run, because an override looks up its target among them.
// A node that isn't an object makes nothing.
void SceneBuilder::BuildObject(Item item) {
    const json& node = *item.node;
    if (!node.is_object()) {
        report_.Add(item.file, item.path, "expected an object, found " + Found(node));
        return;
    }
    for (const auto& [key, value] : node.items()) {
        if (std::find(OBJECT_KEYS.begin(), OBJECT_KEYS.end(), key) == OBJECT_KEYS.end()) {
            std::string message = "unknown key \"" + key + "\"" + DidYouMean(key, OBJECT_KEYS);
            if (key == "template" && item.templateRoot) message = "a template file holds one object, not a template instance";
            report_.Add(item.file, Pointer(item.path, key), message);
        }
    }
    // A name from the instance wins over the template's; an empty one falls through to it. If
    // there is still no name, the object is built as "Unnamed", so its components and children are
    // not lost.
    std::string name = item.rename;
    if (name.empty()) {
        auto authored = node.find("name");
        if (authored == node.end()) {
            report_.Add(item.file, item.path, "missing field \"name\"");
        } else if (!authored->is_string()) {
            report_.Add(item.file, Pointer(item.path, "name"), "expected a string, found " + Found(*authored));
        } else {
            name = authored->get<std::string>();
        }
        if (name.empty()) name = "Unnamed";
    }

    SceneObject& object = CreateObject(name, item.parent);
    // Has to come before any component is added or child made. Objects further down need no such
    // step, as they sit under this inactive top.
    if (item.top) object.SetActive(false);
    ++built_;
    SceneObject* context = item.context;
    // A template's root starts a new context: object paths in its own content, and in the children
    // that inherit the context through PushChildren, begin at this copy. Other objects keep the
    // context they came with.
    if (item.templateRoot) {
        context = &object;
        templateOfContext_[&object] = item.templateRoot->Name();
    }

    // Every read of the object queues here first, where following its fields after each read is cheap.
    PendingReferences own;
    Placement placement;
    ReadPlacement(node, item.file, item.path, placement, &object, context, own);
    ReadComponents(object, item, context, own);
    for (const Layer& layer : item.layers) ApplyLayer(object, layer, placement, own);
    // Handed over after the last layer, when no later read of this object can move the fields that
    // the queued references point into.
    pending_.Append(std::move(own));

    object.SetTag(placement.tag);
    // Fetched only now, because a "type" in the node or in a layer may have replaced the
    // transform; a reference taken before the reads could belong to the old one.
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(placement.transform.position);
    transform.SetLocalRotation(placement.transform.rotation);
    transform.SetLocalScale(placement.transform.scale);
    // tops_ and topActive_ grow together, so one index serves both. A top's flag is stored for
    // Activate, while a lower object takes its flag at once, as the inactive top above still holds
    // it back.
    if (item.top) {
        tops_.emplace_back(&object);
        topActive_.push_back(placement.active);
    } else {
        object.SetActive(placement.active);
    }
    PushChildren(object, item, context);
}

// Runs once for the object's own node and again for each layer, over the same placement. A missing
// or mistyped "tag" or "active" therefore leaves the value an earlier read gave.
void SceneBuilder::ReadPlacement(const json& node, const std::string& file, const std::string& path, Placement& placement,
                                 SceneObject* object, SceneObject* context, PendingReferences& pending) {
    if (auto tag = node.find("tag"); tag != node.end()) {
        if (tag->is_string()) {
            placement.tag = tag->get<std::string>();
        } else {
            report_.Add(file, Pointer(path, "tag"), "expected a string, found " + Found(*tag));
        }
    }
    if (auto active = node.find("active"); active != node.end()) {
        if (active->is_boolean()) {
            placement.active = active->get<bool>();
        } else {
            report_.Add(file, Pointer(path, "active"), "expected true or false, found " + Found(*active));
        }
    }
    auto transform = node.find("transform");
    if (transform == node.end()) return;
    const std::string transformPath = Pointer(path, "transform");
    if (!transform->is_object()) {
        report_.Add(file, transformPath, "expected an object {\"position\", \"rotation\", \"scale\"}, found " + Found(*transform));
        return;
    }
    // Settled before any field is read, so that the type's own fields go into the transform the
    // object will keep. An unknown type is reported and the present transform stays.
    if (auto type = transform->find("type"); type != transform->end() && object) {
        const TypeRegistry& registry = TypeRegistry::Instance();
        if (!type->is_string()) {
            report_.Add(file, Pointer(transformPath, "type"), "expected a transform type name, found " + Found(*type));
        } else if (!registry.HasTransform(type->get<std::string>())) {
            const std::string name = type->get<std::string>();
            report_.Add(file, Pointer(transformPath, "type"),
                        "unknown transform type \"" + name + "\"" + DidYouMean(name, registry.TransformNames()));
        } else if (registry.NameOf(typeid(object->GetTransform())) != type->get<std::string>()) {
            // References queued by an earlier read point into the transform about to be replaced,
            // so they must be dropped first, or resolving them would write to an object that is
            // gone. Naming the type it already has skips this and keeps what was read.
            pending.Forget(&object->GetTransform());
            registry.ReplaceTransform(*object, type->get<std::string>());
        }
    }
    // Saved before the read for the two-number case below: with a depth scale of 3 from an earlier
    // read, "scale": [2, 2] ends as (2, 2, 3).
    const float scaleZ = placement.transform.scale.z;
    // One reader spans both the placement's position, rotation and scale and the fields of the
    // object's own transform type, so Finish is called once, after both.
    JsonFieldReader reader(*transform, file, transformPath, report_, pending, context);
    reader.IgnoreKeys({"type"});
    placement.transform.Fields(reader);
    if (object) ReadFields(object->GetTransform(), reader, pending);
    reader.Finish();
    // A 2D scale [x, y] leaves depth scale alone rather than flattening it to 0.
    if (auto scale = transform->find("scale"); scale != transform->end() && scale->is_array() && scale->size() == 2) {
        placement.transform.scale.z = scaleZ;
    }
}

// A bad entry is reported and skipped while the rest are still read. Components are added in list
// order.
void SceneBuilder::ReadComponents(SceneObject& object, const Item& item, SceneObject* context, PendingReferences& pending) {
    auto components = item.node->find("components");
    if (components == item.node->end()) return;
    const std::string listPath = Pointer(item.path, "components");
    if (!components->is_array()) {
        report_.Add(item.file, listPath, "expected a list of components, found " + Found(*components));
        return;
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    for (size_t i = 0; i < components->size(); ++i) {
        const json& entry = (*components)[i];
        const std::string path = Pointer(listPath, i);
        if (!entry.is_object()) {
            report_.Add(item.file, path, "expected a component {\"type\": ...}, found " + Found(entry));
            continue;
        }
        auto type = entry.find("type");
        if (type == entry.end()) {
            report_.Add(item.file, path, "missing field \"type\"");
            continue;
        }
        if (!type->is_string()) {
            report_.Add(item.file, Pointer(path, "type"), "expected a component type name, found " + Found(*type));
            continue;
        }
        const std::string typeName = type->get<std::string>();
        if (!registry.HasComponent(typeName)) {
            report_.Add(item.file, Pointer(path, "type"),
                        "unknown component type \"" + typeName + "\"" + DidYouMean(typeName, registry.ComponentNames()));
            continue;
        }
        Component* component = nullptr;
        // Adding a component may throw; catching it here costs the scene this one component and
        // not the rest of the build.
        try {
            component = &registry.AddComponent(object, typeName);
        } catch (const std::exception& error) {
            report_.Add(item.file, path, "cannot add a " + typeName + " component: " + DescribeException(error));
            continue;
        }
        JsonFieldReader reader(entry, item.file, path, report_, pending, context);
        reader.IgnoreKeys({"type"});
        reader.SetTypeName(typeName);
        ReadFields(*component, reader, pending);
        reader.Finish();
    }
}

// Lays one later source of values over an object whose own node has been read. Overrides for
// "children" are not applied here: PushChildren checks them and passes them down.
void SceneBuilder::ApplyLayer(SceneObject& object, const Layer& layer, Placement& placement, PendingReferences& pending) {
    const json& node = *layer.node;
    if (!node.is_object()) {
        report_.Add(layer.file, layer.path, "expected an override object {\"components\", \"children\"}, found " + Found(node));
        return;
    }
    ReadPlacement(node, layer.file, layer.path, placement, &object, layer.context, pending);
    // An instance's own keys were checked in ExpandInstance, and its "overrides" arrive as a
    // separate layer, so placement is all there is to take from it.
    if (layer.instance) return;
    for (const auto& [key, value] : node.items()) {
        if (std::find(OVERRIDE_KEYS.begin(), OVERRIDE_KEYS.end(), key) == OVERRIDE_KEYS.end()) {
            report_.Add(layer.file, Pointer(layer.path, key),
                        "unknown key \"" + key + "\" in an override" + DidYouMean(key, OVERRIDE_KEYS));
        }
    }
    auto components = node.find("components");
    if (components == node.end()) return;
    const std::string listPath = Pointer(layer.path, "components");
    if (!components->is_array()) {
        report_.Add(layer.file, listPath, "expected a list of component overrides, found " + Found(*components));
        return;
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    std::map<std::string, size_t> seen;  // the n-th override of a type sets the n-th component of it
    for (size_t i = 0; i < components->size(); ++i) {
        const json& entry = (*components)[i];
        const std::string path = Pointer(listPath, i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            report_.Add(layer.file, path, "expected a component override {\"type\": ..., fields}, found " + Found(entry));
            continue;
        }
        const std::string typeName = entry["type"].get<std::string>();
        // Counts the entries of a type within this layer, so each layer starts at the first
        // component again. On an object holding A, B, A, the second entry for A gets wanted = 1,
        // passes over the first A and sets the third component.
        const size_t wanted = seen[typeName]++;
        Component* target = nullptr;
        size_t index = 0;
        for (const auto& component : object.Components()) {
            if (registry.NameOf(typeid(*component)) != typeName) continue;
            if (index++ == wanted) {
                target = component.get();
                break;
            }
        }
        if (!target) {
            std::vector<std::string> present;
            for (const auto& component : object.Components()) present.push_back(registry.NameOf(typeid(*component)));
            report_.Add(layer.file, Pointer(path, "type"),
                        "\"" + object.Path() + "\" has no " + (wanted > 0 ? "further " : "") + typeName +
                            " component to override" + DidYouMean(typeName, present));
            continue;
        }
        JsonFieldReader reader(entry, layer.file, path, report_, pending, layer.context);
        reader.IgnoreKeys({"type"});
        reader.SetTypeName(typeName);
        reader.SetOverride();
        ReadFields(*target, reader, pending);
        reader.Finish();
    }
}

// Works out from the JSON the name a child will have, before it exists: its own "name", else that
// of its template's root. Returns an empty string when neither gives one. Overrides are matched to
// children by this result, so it has to stay in step with how BuildObject picks names.
std::string SceneBuilder::ChildName(const json& child) const {
    if (!child.is_object()) return {};
    auto name = child.find("name");
    if (name != child.end() && name->is_string()) return name->get<std::string>();
    if (!IsInstance(child) || !child["template"].is_string()) return {};
    const SceneTemplate* source = FindTemplate(child["template"].get<std::string>());
    if (!source || !source->Content().is_object()) return {};
    auto rootName = source->Content().find("name");
    return rootName != source->Content().end() && rootName->is_string() ? rootName->get<std::string>() : std::string();
}

void SceneBuilder::ReportSameNames(const std::vector<std::string>& names, const std::string& file,
                                   const std::string& listPath, const std::string& what) {
    // The later of two equal names is reported: for A, B, A that is index 2. Empty names are
    // skipped, as they stand for children whose name could not be told.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || std::find(names.begin(), names.begin() + i, names[i]) == names.begin() + i) continue;
        report_.Add(file, Pointer(listPath, i),
                    "another " + what + " is named \"" + names[i] +
                        "\" (a path finds only the first: give each its own name)");
    }
}

// Checks the child list and the overrides written for it, then puts one item per child on the
// stack. The object itself must exist by now, since it becomes their parent.
void SceneBuilder::PushChildren(SceneObject& object, const Item& item, SceneObject* context) {
    const json* children = nullptr;
    const std::string listPath = Pointer(item.path, "children");
    if (auto found = item.node->find("children"); found != item.node->end()) {
        if (found->is_array()) {
            children = &*found;
        } else {
            report_.Add(item.file, listPath, "expected a list of child objects, found " + Found(*found));
        }
    }
    // Stays empty when there is no usable child list, so every override by name is then reported
    // as having no child to go to. That is why the return for a missing list comes after the
    // override check.
    std::vector<std::string> names;
    if (children) {
        for (const json& child : *children) names.push_back(ChildName(child));
        ReportSameNames(names, item.file, listPath, "child of \"" + object.Path() + "\"");
    }

    // Overrides an enclosing instance wrote for these children, by child name.
    for (const Layer& layer : item.layers) {
        if (layer.instance || !layer.node->is_object()) continue;
        auto overrides = layer.node->find("children");
        if (overrides == layer.node->end()) continue;
        if (!overrides->is_object()) {
            report_.Add(layer.file, Pointer(layer.path, "children"),
                        "expected an object of child overrides by name, found " + Found(*overrides));
            continue;
        }
        for (const auto& [name, value] : overrides->items()) {
            if (std::find(names.begin(), names.end(), name) == names.end()) {
                report_.Add(layer.file, Pointer(Pointer(layer.path, "children"), name),
                            "\"" + object.Path() + "\" has no child \"" + name + "\" to override" + DidYouMean(name, names));
            }
        }
    }
    if (!children) return;

    // Pushed from last to first because the stack is taken from the back: for A, B, C the next one
    // built is A with its whole subtree, then B, then C, which keeps siblings in authored order.
    for (size_t i = children->size(); i-- > 0;) {
        Item child;
        child.node = &(*children)[i];
        child.file = item.file;
        child.path = Pointer(listPath, i);
        child.parent = &object;
        child.context = context;
        // Each child gets its own copy of the chain, so two siblings may use the same template
        // without being taken for a loop.
        child.templateChain = item.templateChain;
        // Each layer hands on the part it wrote for this child, in the same order, so an outer
        // override still comes last at every depth. Children that share a name each get the same
        // override.
        for (const Layer& layer : item.layers) {
            if (layer.instance || !layer.node->is_object()) continue;
            auto overrides = layer.node->find("children");
            if (overrides == layer.node->end() || !overrides->is_object()) continue;
            auto mine = overrides->find(names[i]);
            if (mine == overrides->end()) continue;
            child.layers.push_back({&*mine, layer.file, Pointer(Pointer(layer.path, "children"), names[i]), layer.context, false});
        }
        work_.push_back(std::move(child));
    }
}

// Expects Build to have returned true, as a path to an object not yet built would be reported as
// missing. The lookups come first because the two checks after them judge the fields and call
// targets as those lookups left them.
void SceneBuilder::ResolveReferences() {
    ResolveObjects();
    ResolveTemplates();
    ResolveAssets();
    pending_.ReportUnsetRequired(report_);
    CheckCalls();
}

void SceneBuilder::CheckCalls() {
    const std::vector<std::string>* scenes = pack_ ? &pack_->SceneNames() : nullptr;
    for (const PendingCall& pending : pending_.calls) {
        const PersistentCall& call = *pending.call;
        // Covers a call whose target was not named at all. For a named target, a failed lookup has
        // already been reported by ResolveObjects.
        if (!call.target && !pending.targetNamed) {
            report_.Add(pending.file, JsonText::Pointer(pending.path, "target"),
                        "the call to \"" + call.method + "\" has no target object (set \"target\" to an object path)");
            continue;
        }
        call.Check(pending.file, pending.path, scenes, report_);
    }
    pending_.calls.clear();
}

void SceneBuilder::ResolveObjects() {
    for (PendingObject& pending : pending_.objects) {
        // An empty path is a deliberate "nothing": the slot is cleared and no problem is reported.
        if (pending.objectPath.empty()) {
            pending.slot->Set(nullptr);
            continue;
        }
        SceneObject* target = pending.root ? FindFrom(*pending.root, pending.objectPath) : scene_.Find(pending.objectPath);
        if (!target) {
            // Candidates are gathered in the form the author would write them: relative to the
            // copy's root inside a template, starting with a root's name in a scene file.
            std::vector<std::string> paths;
            std::string where = "this scene";
            if (pending.root) {
                CollectRelativePaths(*pending.root, "", paths);
                auto name = templateOfContext_.find(pending.root);
                where = name != templateOfContext_.end() ? "template \"" + name->second + "\"" : "'" + pending.root->Path() + "'";
            } else {
                for (SceneObject* root : scene_.Roots()) {
                    paths.push_back(root->Name());
                    CollectRelativePaths(*root, root->Name(), paths);
                }
            }
            report_.Add(pending.file, pending.path,
                        "no object \"" + pending.objectPath + "\" in " + where + DidYouMean(pending.objectPath, paths));
            continue;
        }
        // Set returns false when the object was found but lacks the component type the slot needs,
        // which gets a message of its own.
        if (!pending.slot->Set(target)) {
            report_.Add(pending.file, pending.path, "\"" + pending.objectPath + "\" has no " +
                                                        TypeRegistry::Instance().NameOf(pending.slot->TargetType()) +
                                                        " component");
        }
    }
    pending_.objects.clear();
}

// An empty name sets an empty reference without a report. An unknown name is reported and leaves
// the field as it was.
void SceneBuilder::ResolveTemplates() {
    for (PendingTemplate& pending : pending_.templates) {
        if (pending.name.empty()) {
            *pending.field = TemplateRef();
            continue;
        }
        const SceneTemplate* target = FindTemplate(pending.name);
        if (!target) {
            report_.Add(pending.file, pending.path,
                        "no template named \"" + pending.name + "\"" +
                            DidYouMean(pending.name, pack_ ? pack_->TemplateNames() : std::vector<std::string>{}));
            continue;
        }
        *pending.field = TemplateRef(pending.name, target);
    }
    pending_.templates.clear();
}

void SceneBuilder::ResolveAssets() {
    if (pack_) {
        pack_->Assets().ResolveAssets(pending_, report_);
    } else {
        for (const PendingAsset& pending : pending_.assets) {
            report_.Add(pending.file, pending.path,
                        "no asset named \"" + pending.name + "\": this content was built without a content pack");
        }
    }
    // Emptied with or without a pack, so a later ResolveReferences does not go through the same
    // names again.
    pending_.assets.clear();
}

// Each ref is looked up when its turn comes, because Awake code run by one top may destroy a later
// one. The lists are kept, so calling this again would put the authored flags back over any change
// made since.
void SceneBuilder::Activate() {
    for (size_t i = 0; i < tops_.size(); ++i) {
        if (SceneObject* top = tops_[i].Get()) top->SetActive(topActive_[i]);
    }
}

}  // namespace engine
