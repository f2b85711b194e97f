#pragma once
// Turns authored objects (the roots of a scene file, template instances) into live objects of one
// scene, in three steps so that no behaviour sees half-made data:
//   Build              objects, transforms, components and their fields, under "top" objects
//                      that are held inactive (so no Awake runs); may be spread over frames
//   ResolveReferences  object paths, templates and assets the fields named; then required
//                      references still unset and authored calls their targets cannot take
//   Activate           each top gets its authored active flag (Awake/OnEnable run here)
// Object paths in a scene file start at the scene's roots ("Canvas/Map"); in a template, at the
// instance's root ("Panel/Button", "." for the root); an override's paths belong to the file that
// wrote it. Every problem goes to the report with the pack file and JSON pointer it was authored at.
// The scene, the pack and the JSON handed in must outlive the builder. Use it between frames or
// from an end-of-frame action.
#include <cstddef>
#include <deque>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentReport.h"
#include "engine/data/PendingReferences.h"
#include "engine/platform/Json.h"

namespace engine {

class ContentPack;
class SceneTemplate;

class SceneBuilder {
public:
    // pack resolves template and asset names; null reports every such reference as unresolved.
    SceneBuilder(Scene& scene, ContentPack* pack, ContentReport& report);

    // Queues the roots of a scene file ({"objects": [...]}); its object paths start at this scene's roots.
    void AddScene(const nlohmann::json& sceneFile, const std::string& file);
    // Queues one instance of a template, a root of the scene (parent null) or the last child of parent.
    void AddTemplate(const SceneTemplate& source, SceneObject* parent);

    // Builds queued objects, at most maxObjects of them; true when nothing is left to build.
    bool Build(size_t maxObjects = std::numeric_limits<size_t>::max());
    size_t BuiltCount() const { return built_; }
    // Objects expected from what was queued (template instances counted in full).
    size_t ExpectedCount() const { return expected_; }

    void ResolveReferences();
    void Activate();

    // The objects made for each queued scene root or template instance, in the order queued.
    // Empty refs for tops destroyed since.
    const std::vector<Ref<SceneObject>>& Tops() const { return tops_; }

private:
    // A later source of values for an object: a template instance's own keys, its "overrides", or
    // an override an enclosing instance wrote for this child. Authored in file at path, with
    // object paths from context (null: the scene's roots).
    struct Layer {
        const nlohmann::json* node = nullptr;
        std::string file;
        std::string path;
        SceneObject* context = nullptr;
        bool instance = false;  // a template instance's own keys (else an override: components, children)
    };
    struct Item {
        const nlohmann::json* node = nullptr;  // an object or a template instance
        std::string file;
        std::string path;
        SceneObject* parent = nullptr;
        bool top = false;
        SceneObject* context = nullptr;       // where its object paths start (null: the scene's roots)
        std::string rename;                    // a template instance's "name"
        const SceneTemplate* templateRoot = nullptr;  // set when node is this template's root
        std::vector<Layer> layers;
        std::vector<std::string> templateChain;  // templates being expanded around it, outermost first
    };

    struct Placement;  // tag, active flag and transform, as the object and its layers set them

    size_t Expected(const nlohmann::json& node, int depth) const;
    void Process(Item item);
    void ExpandInstance(Item item);
    void BuildObject(Item item);
    SceneObject& CreateObject(const std::string& name, SceneObject* parent);
    // Reads tag, active and transform; with an object, a "type" in the transform gives it that
    // transform type and the type's own fields are read into it, its object paths starting at
    // context. The readers below queue the object's references in pending, each keyed by the
    // component read.
    void ReadPlacement(const nlohmann::json& node, const std::string& file, const std::string& path, Placement& placement,
                       SceneObject* object, SceneObject* context, PendingReferences& pending);
    void ReadComponents(SceneObject& object, const Item& item, SceneObject* context, PendingReferences& pending);
    void ApplyLayer(SceneObject& object, const Layer& layer, Placement& placement, PendingReferences& pending);
    void PushChildren(SceneObject& object, const Item& item, SceneObject* context);
    std::string ChildName(const nlohmann::json& child) const;
    // Reports each object of a list (by ChildName) whose name an earlier one already has.
    void ReportSameNames(const std::vector<std::string>& names, const std::string& file, const std::string& listPath,
                         const std::string& what);
    const SceneTemplate* FindTemplate(const std::string& name) const;
    void ResolveObjects();
    void ResolveTemplates();
    void ResolveAssets();
    // Holds each authored call to its resolved target's methods and the pack's scenes.
    void CheckCalls();

    Scene& scene_;
    ContentPack* pack_;
    ContentReport& report_;
    PendingReferences pending_;
    std::deque<Item> queued_;  // scene roots and instances not begun
    std::vector<Item> work_;   // the subtree being built, a stack: the back is built next
    std::vector<Ref<SceneObject>> tops_;
    std::vector<bool> topActive_;
    std::map<SceneObject*, std::string> templateOfContext_;
    size_t built_ = 0;
    size_t expected_ = 0;
};

}  // namespace engine
