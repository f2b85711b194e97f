#pragma once
// Writes a type's declared fields as JSON in the forms JsonFieldReader reads, so that reading the
// result back gives the same values. References are written as names: assets and media by their
// name, templates by name, scene objects by their path relative to objectRoot when they lie under
// it; a reference to an object outside objectRoot (or any object when objectRoot is null) is
// written as "$external:N" and the object kept as ExternalObjects()[N], so a clone can keep it.
// objectRoot itself is written as "." (its path relative to itself).
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/platform/Json.h"

namespace engine {

class JsonFieldWriter : public FieldVisitor {
public:
    explicit JsonFieldWriter(SceneObject* objectRoot = nullptr);

    // An object with one key per declared field (nested records and lists included).
    const nlohmann::json& Result() const;
    const std::vector<SceneObject*>& ExternalObjects() const;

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

private:
    // The node being written: the result, then a field's value or a list's element below it.
    nlohmann::json& Top() { return *nodes_.back(); }

    SceneObject* objectRoot_;
    nlohmann::json result_ = nlohmann::json::object();
    std::vector<nlohmann::json*> nodes_;
    std::vector<SceneObject*> externals_;
};

}  // namespace engine
