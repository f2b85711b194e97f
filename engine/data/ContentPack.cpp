/*
 * Loads a content pack in stages and then proves it by building it. The manifest gives the scene
 * names, the asset database is loaded next, and templates follow so that the template references
 * left in assets can be filled. Scenes are read last, and Validate then builds the templates and
 * scenes into throwaway scenes. Problems collect in one report while loading continues, so a
 * returned pack may be incomplete and the caller has to look at the report.
 */
#include "engine/data/ContentPack.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "engine/core/World.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/JsonText.h"
#include "engine/data/PackPath.h"
#include "engine/data/PackCheck.h"
#include "engine/data/SceneBuilder.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

const char* const MANIFEST_FILE = "pack.json";
const std::vector<std::string> MANIFEST_KEYS = {"name", "version", "firstScene", "scenes"};
const char* const SCENE_NAME_HINT = " (a scene is named like \"Main\" or \"minigames/Runner\")";

// The parsed file, or nullopt with the problem reported under the file's pack-relative name.
std::optional<json> ReadJsonFile(const std::filesystem::path& full, const std::string& file, ContentReport& report) {
    std::error_code error;
    // Tested before reading so that an absent file gets a message of its own.
    if (!std::filesystem::is_regular_file(full, error)) {
        report.Add(file, "", "missing file \"" + file + "\"");
        return std::nullopt;
    }
    return JsonText::ReadFile(full, file, report);
}

std::string Found(const json& value) { return JsonText::Show(value); }

}  // namespace

ContentPack::ContentPack(std::filesystem::path folder) : folder_(std::move(folder)) {}

ContentPack::~ContentPack() = default;

// Returns nullptr only when the manifest is missing or cannot be read. After that the pack is
// returned whatever is reported.
std::unique_ptr<ContentPack> ContentPack::Load(const std::filesystem::path& folder, ContentReport& report) {
    std::optional<json> manifest = ReadJsonFile(folder / MANIFEST_FILE, MANIFEST_FILE, report);
    if (!manifest) return nullptr;
    std::unique_ptr<ContentPack> pack(new ContentPack(folder));
    pack->ReadManifest(*manifest, report);
    // The order of these steps matters: ResolveAssetTemplates needs both the assets and the
    // templates, LoadScenes needs the names from the manifest, and Validate needs everything in
    // place.
    pack->assets_ = AssetDatabase::Load(folder, report);
    pack->LoadTemplates(report);
    pack->ResolveAssetTemplates(report);
    pack->LoadScenes(report);
    pack->Validate(report);
    return pack;
}

// Fills the names from the manifest. A field that is missing or malformed is reported and left
// empty, and the rest is still read.
void ContentPack::ReadManifest(const json& manifest, ContentReport& report) {
    if (!manifest.is_object()) {
        report.Add(MANIFEST_FILE, "", "expected an object {\"name\", \"version\", \"firstScene\", \"scenes\"}, found " + Found(manifest));
        return;
    }
    for (const auto& [key, value] : manifest.items()) {
        if (std::find(MANIFEST_KEYS.begin(), MANIFEST_KEYS.end(), key) == MANIFEST_KEYS.end()) {
            report.Add(MANIFEST_FILE, "/" + key, "unknown key \"" + key + "\"" + DidYouMean(key, MANIFEST_KEYS));
        }
    }
    // Writes to out only for a usable value, so an empty member afterwards means that its problem
    // has already been reported.
    auto text = [&](const char* key, std::string& out) {
        auto found = manifest.find(key);
        if (found == manifest.end()) {
            report.Add(MANIFEST_FILE, "", std::string("missing field \"") + key + "\"");
        } else if (!found->is_string() || found->get<std::string>().empty()) {
            report.Add(MANIFEST_FILE, std::string("/") + key, "expected a non-empty string, found " + Found(*found));
        } else {
            out = found->get<std::string>();
        }
    };
    text("name", name_);
    text("version", version_);
    text("firstScene", firstScene_);
    // An empty name was reported by text above and is not reported again here.
    if (const std::string refusal = PackPath::SceneNameRefusal(firstScene_); !firstScene_.empty() && !refusal.empty()) {
        report.Add(MANIFEST_FILE, "/firstScene", "scene name " + Found(firstScene_) + " " + refusal + SCENE_NAME_HINT);
        // Cleared so that the check against "scenes" below does not report the same name a second
        // time.
        firstScene_.clear();
    }

    auto scenes = manifest.find("scenes");
    if (scenes == manifest.end()) {
        report.Add(MANIFEST_FILE, "", "missing field \"scenes\"");
    } else if (!scenes->is_array()) {
        report.Add(MANIFEST_FILE, "/scenes", "expected a list of scene names, found " + Found(*scenes));
    } else {
        for (size_t i = 0; i < scenes->size(); ++i) {
            const json& entry = (*scenes)[i];
            const std::string path = "/scenes/" + std::to_string(i);
            if (!entry.is_string() || entry.get<std::string>().empty()) {
                report.Add(MANIFEST_FILE, path, "expected a scene name, found " + Found(entry));
            } else if (const std::string refusal = PackPath::SceneNameRefusal(entry.get<std::string>()); !refusal.empty()) {
                report.Add(MANIFEST_FILE, path, "scene name " + Found(entry) + " " + refusal + SCENE_NAME_HINT);
            } else if (std::find(sceneNames_.begin(), sceneNames_.end(), entry.get<std::string>()) != sceneNames_.end()) {
                report.Add(MANIFEST_FILE, path, "scene \"" + entry.get<std::string>() + "\" is listed twice");
            } else {
                sceneNames_.push_back(entry.get<std::string>());
            }
        }
    }
    // Skipped when "scenes" is absent or not a list: that is already reported, and every first
    // scene would seem to be missing from it.
    if (!firstScene_.empty() && scenes != manifest.end() && scenes->is_array() &&
        std::find(sceneNames_.begin(), sceneNames_.end(), firstScene_) == sceneNames_.end()) {
        report.Add(MANIFEST_FILE, "/firstScene",
                   "first scene \"" + firstScene_ + "\" is not in \"scenes\"" + DidYouMean(firstScene_, sceneNames_));
    }
}

void ContentPack::LoadTemplates(ContentReport& report) {
    const std::string_view folder = "templates/";
    for (const std::string& file : PackPath(folder_).Walk("templates", ".json", report)) {
        // "templates/ui/button.json" becomes "ui/button".
        const std::string name = file.substr(folder.size(), file.size() - folder.size() - std::string_view(".json").size());
        std::optional<json> content = ReadJsonFile(folder_ / file, file, report);
        if (!content) continue;
        if (!content->is_object()) {
            report.Add(file, "", "a template file holds one object {\"name\", \"components\", \"children\"}, found " +
                                     Found(*content));
            continue;
        }
        // Held by pointer so that a template keeps its address while the map grows: TemplateRef
        // fields in assets are given that address.
        templates_[name] = std::make_unique<SceneTemplate>(name, file, std::move(*content), this);
    }
}

// Fills the template fields that asset loading left open. The fields lie inside assets owned by
// assets_, so this has to run while that database is alive and after LoadTemplates. An empty name
// gives an empty reference; an unknown one is reported and its field is left as it was.
void ContentPack::ResolveAssetTemplates(ContentReport& report) {
    for (PendingTemplate& pending : assets_->TakePendingTemplates()) {
        if (pending.name.empty()) {
            *pending.field = TemplateRef();
        } else if (const SceneTemplate* target = FindTemplate(pending.name)) {
            *pending.field = TemplateRef(pending.name, target);
        } else {
            report.Add(pending.file, pending.path,
                       "no template named \"" + pending.name + "\"" + DidYouMean(pending.name, TemplateNames()));
        }
    }
}

// Reads the listed scenes into scenes_. One that fails is reported and gets no entry there, though
// its name stays in sceneNames_, so code going through the names must expect a missing scene.
void ContentPack::LoadScenes(ContentReport& report) {
    const PackPath pack(folder_);
    for (size_t i = 0; i < sceneNames_.size(); ++i) {
        const std::string& name = sceneNames_[i];
        const std::string file = SceneFile(name);
        // The path is checked against the pack before the disk is asked about it.
        const PackPath::Checked checked = pack.Check(file, {".json"});
        if (!checked) {
            report.Add(file, "", "the file " + checked.refusal);
            continue;
        }
        std::error_code error;
        if (!std::filesystem::is_regular_file(checked.full, error)) {
            report.Add(MANIFEST_FILE, "/scenes/" + std::to_string(i), "missing file \"" + file + "\"");
            continue;
        }
        std::optional<json> content = ReadJsonFile(checked.full, file, report);
        if (content) scenes_[name] = std::move(*content);
    }
}

// Builds the templates and scenes, runs the registered pack checks over the results, unloads the
// scratch scenes and merges what was found into the report.
void ContentPack::Validate(ContentReport& report) {
    // The check builds the content for real, into scratch scenes whose roots never activate, so it
    // finds exactly what a load would. It needs a world; without one a short-lived one serves.
    std::unique_ptr<World> scratchWorld;
    // Relies on a new World becoming the current one, which the next line fetches. An existing
    // world is used as it is and gets the scratch scenes for the duration of the check.
    if (!World::CurrentOrNull()) scratchWorld = std::make_unique<World>();
    World& world = World::Current();

    // Every scratch scene stays built until the types' pack checks have looked into it.
    ContentReport found;
    std::vector<BuiltContent> built;
    // Builds one piece of content in a scratch scene of its own. References are resolved after
    // Build, when the objects they may name exist, and the builder is gone before the result is
    // stored.
    auto build = [&](BuiltContent content, const auto& queue) {
        content.scene = &world.CreateScene("(checking content)");
        {
            SceneBuilder builder(*content.scene, this, found);
            queue(builder);
            builder.Build();
            builder.ResolveReferences();
        }
        built.push_back(std::move(content));
    };
    // Templates are built by themselves as well, so one that no scene uses is still checked.
    for (const auto& entry : templates_) {
        const SceneTemplate& source = *entry.second;
        build(BuiltContent{source.Name(), source.File(), &source.Content(), nullptr, true},
              [&](SceneBuilder& builder) { builder.AddTemplate(source, nullptr); });
    }
    for (const std::string& name : sceneNames_) {
        auto scene = scenes_.find(name);
        // The scene could not be loaded, which LoadScenes has already reported.
        if (scene == scenes_.end()) continue;
        build(BuiltContent{name, SceneFile(name), &scene->second, nullptr, false},
              [&](SceneBuilder& builder) { builder.AddScene(scene->second, SceneFile(name)); });
    }

    // The scene pointers are copied out first, because built is moved into the context below and
    // the scenes still have to be unloaded afterwards.
    std::vector<Scene*> scratch;
    for (const BuiltContent& content : built) scratch.push_back(content.scene);
    {
        // The inner block ends the context before the scenes it refers to are unloaded.
        const PackCheckContext context(*this, std::move(built), found);
        for (const auto& [typeName, check] : TypeRegistry::Instance().PackChecks()) {
            // A check that throws becomes a problem in the report, and the remaining checks still
            // run.
            try {
                check(context);
            } catch (const std::exception& error) {
                found.Add(MANIFEST_FILE, "", "the " + typeName + " check of the pack stopped: " + DescribeException(error));
            }
        }
    }
    for (Scene* scene : scratch) world.UnloadScene(*scene);

    // A template's problems show again in every scene that uses it; each is reported once.
    std::set<std::tuple<std::string, std::string, std::string>> known;
    // Starts from what is already in the report, so the trial build does not repeat problems found
    // while loading.
    for (const ContentProblem& problem : report.Problems()) known.emplace(problem.file, problem.path, problem.message);
    for (const ContentProblem& problem : found.Problems()) {
        // emplace reports true only for a new combination of file, path and message. A fault in a
        // template used by three scenes can turn up four times, once from its own build and once
        // per scene, and is added once.
        if (known.emplace(problem.file, problem.path, problem.message).second) {
            report.Add(problem.file, problem.path, problem.message);
        }
    }
    for (const ContentProblem& warning : found.Warnings()) report.AddWarning(warning.file, warning.path, warning.message);
}

// Gives nullptr for an unknown scene and also for a listed one that failed to load. The pointer
// refers to the pack's own copy, so it must not be used after the pack is gone.
const json* ContentPack::FindScene(std::string_view name) const {
    auto found = scenes_.find(name);
    return found == scenes_.end() ? nullptr : &found->second;
}

// "minigames/Runner" becomes "scenes/minigames/Runner.json", relative to the pack.
std::string ContentPack::SceneFile(std::string_view name) { return "scenes/" + std::string(name) + ".json"; }

// The template stays owned by the pack; nullptr means there is none of that name.
const SceneTemplate* ContentPack::FindTemplate(std::string_view name) const {
    auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : found->second.get();
}

std::vector<std::string> ContentPack::TemplateNames() const {
    std::vector<std::string> names;
    for (const auto& [name, source] : templates_) names.push_back(name);
    return names;
}

}  // namespace engine
