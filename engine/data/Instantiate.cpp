/*
 * Makes live scene objects from a template or by copying an existing object tree. A template goes
 * through SceneBuilder, which builds, resolves references and then activates. A copy is made in
 * stages: check that every type is registered, create the objects, add all components, then pass
 * each component's fields through JSON from source to copy and resolve the references that were
 * queued on the way. The copied root stays inactive until the last stage is over. References that
 * cannot be carried over are logged and do not stop the copy.
 */
#include "engine/data/Instantiate.h"

#include <charconv>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/Asset.h"
#include "engine/data/ContentReport.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/PendingReferences.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

// Marks a reference path that holds an index into the writer's ExternalObjects() instead of a path
// below the copied root: "$external:2" means externals[2].
constexpr std::string_view EXTERNAL_PREFIX = "$external:";

void LogProblems(const std::string& what, const ContentReport& report) {
    for (const ContentProblem& problem : report.Problems()) {
        Log::Error(what + ": " + problem.file + (problem.path.empty() ? "" : ": " + problem.path) + ": " + problem.message);
    }
}

// The asset and template targets of a component's fields, by the names the writer gives them, so
// the copy can point at the same ones without looking them up in a pack.
class TargetCollector final : public ReferenceVisitor {
public:
    std::map<std::string, Asset*, std::less<>> assets;
    std::map<std::string, const SceneTemplate*, std::less<>> templates;

protected:
    bool BeginField(const char*) override { return true; }
    void EndField() override {}
    void AssetValue(AssetSlot& slot) override {
        if (Asset* asset = slot.Get()) assets[asset->Name()] = asset;
    }
    void ObjectValue(ObjectSlot&) override {}
    void TemplateValue(TemplateRef& value) override {
        if (value) templates[value.Name()] = value.Get();
    }
    size_t BeginList(size_t currentSize, bool) override { return currentSize; }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndList() override {}
    bool BeginRecord() override { return true; }
    void EndRecord() override {}
};

struct CopiedComponent {
    Component* source;
    Component* copy;
    SceneObject* copyOwner;
};

// Walks the whole tree before anything is created, so an unregistered type throws while the world
// is still unchanged. Transforms are checked apart from the other components because they are
// registered separately.
void CheckCopyable(SceneObject& object, const TypeRegistry& registry) {
    if (!registry.HasTransform(registry.NameOf(typeid(object.GetTransform())))) {
        throw InvalidOperationError("cannot copy '" + object.Path() + "': its transform " +
                                    registry.NameOf(typeid(object.GetTransform())) +
                                    " is not registered (TypeRegistry::RegisterTransform)");
    }
    for (const auto& component : object.Components()) {
        if (component.get() == &object.GetTransform()) continue;
        const std::string name = registry.NameOf(typeid(*component));
        if (!registry.HasComponent(name)) {
            throw InvalidOperationError("cannot copy '" + object.Path() + "': its component " + name +
                                        " is not registered (TypeRegistry::RegisterComponent)");
        }
    }
    for (SceneObject* child : object.Children()) CheckCopyable(*child, registry);
}

// The source tree in pre-order, each with the index of its parent (none for the root), taken
// before anything is made so a copy placed inside its own source is not copied again.
struct SourceNode {
    SceneObject* object;
    size_t parent;
};

// A parent is pushed before its children, so its index is smaller than theirs. CopyTree relies on
// this to find the parent's copy already made. The 0 passed for the root is not used as a parent.
void Snapshot(SceneObject& object, size_t parent, std::vector<SourceNode>& out) {
    const size_t self = out.size();
    out.push_back({&object, parent});
    for (SceneObject* child : object.Children()) Snapshot(*child, self, out);
}

// Copies names, tags, active flags and transforms, but no other components. Returns source and
// copy pairs in pre-order, so the first pair is the root.
std::vector<std::pair<SceneObject*, SceneObject*>> CopyTree(World& world, SceneObject& source, SceneObject* parent) {
    std::vector<SourceNode> nodes;
    Snapshot(source, 0, nodes);
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const SceneObject& from = *nodes[i].object;
        SceneObject& copy = world.CreateObject(from.Name(), i == 0 ? parent : pairs[nodes[i].parent].second);
        // The root is held inactive until Instantiate has filled the fields; descendants take
        // their own flag at once.
        copy.SetActive(i == 0 ? false : from.ActiveSelf());
        copy.SetTag(from.Tag());
        const TypeRegistry& registry = TypeRegistry::Instance();
        const std::string transformType = registry.NameOf(typeid(from.GetTransform()));
        // Has to come before CopyLocalFrom, so that the local values land on the transform the
        // copy keeps.
        if (transformType != "Transform") registry.ReplaceTransform(copy, transformType);
        copy.GetTransform().CopyLocalFrom(from.GetTransform());
        pairs.emplace_back(nodes[i].object, &copy);
    }
    return pairs;
}

// Writes the source's fields to JSON and reads them into the copy, then settles the references the
// reader queued. Object paths are written against sourceRoot and looked up under copyRoot, so a
// reference inside the tree leads to the matching object in the copy, while one to an outside
// object still points at that same object. Needs all components of the copy to exist already.
void CopyFields(const CopiedComponent& each, SceneObject& sourceRoot, SceneObject& copyRoot, ContentReport& report) {
    JsonFieldWriter writer(&sourceRoot);
    each.source->Fields(writer);
    TargetCollector targets;
    each.source->Fields(targets);
    const std::vector<SceneObject*>& externals = writer.ExternalObjects();

    const std::string file = "(copy of '" + each.source->Path() + "', " + TypeRegistry::Instance().NameOf(typeid(*each.source)) + ")";
    PendingReferences pending;
    JsonFieldReader reader(writer.Result(), file, "", report, pending, &copyRoot);
    each.copy->Fields(reader);
    reader.Finish();

    for (PendingObject& reference : pending.objects) {
        SceneObject* target = nullptr;
        const std::string_view path = reference.objectPath;
        // An empty path is a reference that was empty in the source; it is cleared and not
        // reported.
        if (path.empty()) {
            reference.slot->Set(nullptr);
            continue;
        }
        if (path.substr(0, EXTERNAL_PREFIX.size()) == EXTERNAL_PREFIX) {
            const std::string_view number = path.substr(EXTERNAL_PREFIX.size());
            size_t index = 0;
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
            // The whole rest of the path must be a number within the list: with two externals
            // "$external:1" is accepted, while "$external:2" and "$external:1x" leave target null
            // and are reported below.
            if (error == std::errc() && end == number.data() + number.size() && index < externals.size()) {
                target = externals[index];
            }
        } else {
            // "." stands for the root itself; other paths are searched from the copied root.
            target = path == "." ? &copyRoot : copyRoot.Find(path);
        }
        // Set also fails when the object was found but lacks a component of the field's type.
        if (!target || !reference.slot->Set(target)) {
            report.Add(reference.file, reference.path, "the reference to \"" + reference.objectPath + "\" could not be copied");
        }
    }
    for (PendingTemplate& reference : pending.templates) {
        // Looked up among the source's own targets, with no pack needed; a name not collected
        // there gives an empty TemplateRef.
        auto found = targets.templates.find(reference.name);
        *reference.field = found != targets.templates.end() ? TemplateRef(reference.name, found->second) : TemplateRef();
    }
    for (PendingAsset& reference : pending.assets) {
        if (reference.name.empty()) {
            reference.slot->Set(nullptr);
            continue;
        }
        auto found = targets.assets.find(reference.name);
        if (found == targets.assets.end() || !reference.slot->Set(found->second)) {
            report.Add(reference.file, reference.path, "the reference to asset \"" + reference.name + "\" could not be copied");
        }
    }
}

}  // namespace

// With a parent, the instance goes into the parent's world and scene, otherwise into the current
// world's active scene. Problems are logged and the instance is still returned; it throws only
// when no root object came out.
SceneObject& Instantiate(const SceneTemplate& source, SceneObject* parent) {
    World& world = parent ? parent->GetWorld() : World::Current();
    Scene& scene = parent ? parent->GetScene() : world.ActiveScene();
    ContentReport report;
    SceneBuilder builder(scene, source.Pack(), report);
    builder.AddTemplate(source, parent);
    builder.Build();
    builder.ResolveReferences();
    LogProblems("Instance of template \"" + source.Name() + "\"", report);
    SceneObject* root = builder.Tops().empty() ? nullptr : builder.Tops().front().Get();
    if (!root) throw InvalidOperationError("template \"" + source.Name() + "\" could not be built: " + report.Format());
    // Comes last, once references are resolved, so that the objects do not become active with
    // references still waiting.
    builder.Activate();
    return *root;
}

SceneObject& Instantiate(const TemplateRef& source, SceneObject* parent) {
    // The two messages tell a field left empty from one that has a name but no template behind it.
    if (!source) {
        throw ArgumentError(source.Name().empty() ? "cannot instantiate an empty template reference"
                                                  : "cannot instantiate template \"" + source.Name() +
                                                        "\": the reference was never resolved");
    }
    return Instantiate(*source.Get(), parent);
}

// The copy is made in the source's world, also when parent is null. It throws before creating
// anything if a type in the tree is not registered.
SceneObject& Instantiate(SceneObject& source, SceneObject* parent) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    CheckCopyable(source, registry);
    World& world = source.GetWorld();

    const std::vector<std::pair<SceneObject*, SceneObject*>> pairs = CopyTree(world, source, parent);
    SceneObject& copyRoot = *pairs.front().second;

    // Every component exists before any field is read, so component references can find their targets.
    std::vector<CopiedComponent> components;
    for (const auto& [from, to] : pairs) {
        for (const auto& component : from->Components()) {
            // The transform is also listed among the components, but CopyTree has already dealt
            // with it.
            if (component.get() == &from->GetTransform()) continue;
            components.push_back({component.get(), &registry.AddComponent(*to, registry.NameOf(typeid(*component))), to});
        }
    }
    ContentReport report;
    for (const CopiedComponent& each : components) CopyFields(each, source, copyRoot, report);
    LogProblems("Copy of '" + source.Path() + "'", report);

    // Only now does the root take the source's own flag, so a copy of an inactive object stays
    // inactive.
    copyRoot.SetActive(source.ActiveSelf());
    return copyRoot;
}

}  // namespace engine
