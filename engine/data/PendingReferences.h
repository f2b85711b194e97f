#pragma once
// References met while reading content, kept until everything they may point at has been built
// (the second pass of loading). Each remembers where it was written, for error messages, and the
// field it fills: a pointer into the object read, and the object and the field's path in it, so a
// later read of the same object can be followed (Relocate).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/ContentReport.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class PersistentCall;

// The field a queued reference fills, as the object read and the path from it ("/seats/1/holder").
// A null owner is an object read once, whose fields stay where they are.
struct FieldKey {
    const void* owner = nullptr;
    std::string field;
};

struct PendingAsset {
    std::unique_ptr<AssetSlot> slot;
    std::string name;  // asset name ("dilemmas/market_01") or media path ("art/map.png")
    std::string file;
    std::string path;
    FieldKey key;
};

struct PendingObject {
    std::unique_ptr<ObjectSlot> slot;
    std::string objectPath;    // "Canvas/Map/Icon", from the scene's roots or the template's root
    SceneObject* root = nullptr;  // for template content: the instance root the path starts at
    std::string file;
    std::string path;
    FieldKey key;
};

struct PendingTemplate {
    TemplateRef* field = nullptr;
    std::string name;  // "ui/question"
    std::string file;
    std::string path;
    FieldKey key;
};

// An authored call, checked against its target once the target is resolved.
struct PendingCall {
    const PersistentCall* call = nullptr;
    bool targetNamed = false;  // the content gave a target path (an unresolved one is reported already)
    std::string file;
    std::string path;
    FieldKey key;
};

// A required reference the content left out or empty; a problem unless a later layer sets it.
struct PendingRequired {
    std::unique_ptr<AssetSlot> asset;    // one of the two is set
    std::unique_ptr<ObjectSlot> object;
    std::string field;                   // "_question"
    std::string owner;                   // the type read ("QuizUI"); may be empty
    std::string file;
    std::string path;
    FieldKey key;
};

struct PendingReferences {
    std::vector<PendingAsset> assets;
    std::vector<PendingObject> objects;
    std::vector<PendingTemplate> templates;
    std::vector<PendingCall> calls;
    std::vector<PendingRequired> required;

    // After the references are resolved: reports each required one still unset and empties required.
    void ReportUnsetRequired(ContentReport& report);

    // Points the references queued for owner's fields at those fields as they are now, and drops
    // those whose field is gone. Called after each read of an owner that may be read again: a
    // later read of a list gives it its new length, moving or freeing the elements an earlier read
    // queued into. fields visits owner's fields (its Fields member).
    void Relocate(const void* owner, const std::function<void(FieldVisitor&)>& fields);
    // Drops the references queued for owner's fields, before owner is destroyed.
    void Forget(const void* owner);
    // Moves every reference of later to the end of these, in order.
    void Append(PendingReferences&& later);
};

}  // namespace engine
