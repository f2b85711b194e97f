#pragma once
// Reads authored JSON into a type's declared fields. Fields the JSON leaves out keep their
// defaults; a key that names no declared field, a value of the wrong kind, an unknown enum name and
// the like are reported (file, JSON path, the bad value, what was expected, close matches) and the
// field keeps its value. References are not looked up here: they are queued in PendingReferences
// for the loader's second pass, keyed by the owner read (SetOwner) and the field's path in it.
//
//   JsonFieldReader reader(json, "assets/dilemmas/market.json", "/0", report, pending);
//   asset.Fields(reader);
//   reader.Finish();   // reports keys that named no field
//
// Value forms: bool, int (a whole number), float (any number), string; Vector2/3 as [x, y(, z)];
// Color as "#RRGGBB(AA)", a colour name, or [r, g, b(, a)] in 0..1; AnimationCurve as
// {"keys": [[time, value, inTangent, outTangent], ...], "preWrap": "Clamp", "postWrap": "Clamp"}
// (tangents may be left out: 0); Gradient as {"mode": "Blend", "colorKeys": [["#RRGGBB", time], ...],
// "alphaKeys": [[alpha, time], ...]}; enums by name; lists as arrays (fixed arrays must have their
// exact length); records as objects; asset, media, scene-object and template references as
// strings (null or "" for none). A curve tangent may also be "Infinity" or "-Infinity" (a step).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/ContentReport.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/PendingReferences.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldReader : public FieldVisitor {
public:
    // json must be an object and outlive the reader. basePath is the JSON pointer of json in its file.
    // Scene-object references queue with objectRoot (nullptr: paths start at the scene's roots).
    JsonFieldReader(const nlohmann::json& json, std::string file, std::string basePath, ContentReport& report,
                    PendingReferences& pending, SceneObject* objectRoot = nullptr);

    // Keys the caller handles itself ("type", "name") and that are not fields.
    void IgnoreKeys(std::vector<std::string> keys);
    // The registered type being read ("QuizUI"), named when a required reference is missing.
    void SetTypeName(std::string typeName) { typeName_ = std::move(typeName); }
    // The JSON changes an object built before: a field it leaves out keeps its value, so a required
    // reference left out is not missing (one given empty still is).
    void SetOverride() { override_ = true; }
    // The object whose fields this reads, when it may be read again before its references resolve
    // (see PendingReferences::Relocate).
    void SetOwner(const void* owner) { owner_ = owner; }
    // Reports every key of the top-level object (and of nested records, as they are read) that
    // named no declared field, with close matches among the declared names.
    void Finish();

protected:
    bool BeginField(const char* name) override;
    void EndField() override;
    void Primitive(bool& value) override;
    void Primitive(int& value) override;
    void Primitive(float& value) override;
    void Primitive(std::string& value) override;
    void Primitive(Vector2& value) override;
    void Primitive(Vector3& value) override;
    void Primitive(Color& value) override;
    void Primitive(AnimationCurve& value) override;
    void Primitive(Gradient& value) override;
    void EnumValue(int& value, const EnumInfo& info) override;
    void AssetValue(AssetSlot& slot) override;
    void ObjectValue(ObjectSlot& slot) override;
    void TemplateValue(TemplateRef& value) override;
    size_t BeginList(size_t currentSize, bool fixedSize) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override;
    bool BeginRecord() override;
    void EndRecord() override;
    void RequiredField(const char* name, AssetSlot& slot) override;
    void RequiredField(const char* name, ObjectSlot& slot) override;
    void CallRecord(PersistentCall& call) override;

private:
    // A JSON node being read and its pointer. A null node is content that cannot be read (the
    // elements of a value that is not a list): the fields under it keep their values.
    struct Frame {
        const nlohmann::json* node = nullptr;
        std::string path;
        bool record = false;                // an object whose keys are fields
        std::vector<std::string> declared;  // the fields asked for, for a record
    };

    const Frame& Top() const { return frames_.back(); }
    void Problem(const std::string& path, std::string message);
    void Expected(const std::string& what);  // "expected <what>, found <the value>" at the top node
    void ReportUnknownKeys(const Frame& record, bool topLevel);
    // An enum name from its declared names, or nullopt with the problem reported at path.
    std::optional<int> ReadEnum(const nlohmann::json& node, const EnumInfo& info, const std::string& path);
    // A reference's name ("" for null), or nullopt when there is nothing to read or it is not text.
    std::optional<std::string> ReferenceName(const std::string& expected);
    // Queues the required field when the record leaves it out or empty.
    void Require(const char* name, std::unique_ptr<AssetSlot> asset, std::unique_ptr<ObjectSlot> object);
    // The key of the field at a JSON pointer under the reader's base.
    FieldKey KeyAt(const std::string& path) const;

    std::string file_;
    size_t baseLength_;
    ContentReport& report_;
    PendingReferences& pending_;
    SceneObject* objectRoot_;
    const void* owner_ = nullptr;
    std::vector<std::string> ignored_;
    std::vector<Frame> frames_;
    std::string typeName_;
    bool override_ = false;
    bool finished_ = false;
};

}  // namespace engine
