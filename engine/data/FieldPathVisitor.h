#pragma once
// Walks the authored fields of an object as its content file writes them, knowing the JSON pointer
// of each value ("/FirstChoice/AffectedValues/0/Value"), for checks that look at every text or
// every asset reference an object holds. Fields are only read; nothing is changed.
#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"

namespace engine {

class FieldPathVisitor : public FieldVisitor {
public:
    // The pointer of the value being visited, relative to the object walked.
    const std::string& Path() const { return path_.back(); }

protected:
    // A string field or list element, at Path().
    virtual void Text(const std::string& value) { (void)value; }
    // An asset or media reference, empty ones included, at Path().
    virtual void Reference(const AssetSlot& slot) { (void)slot; }

    bool BeginField(const char* name) override;
    void EndField() override;
    void Primitive(bool&) override {}
    void Primitive(int&) override {}
    void Primitive(float&) override {}
    void Primitive(std::string& value) override { Text(value); }
    void Primitive(Vector2&) override {}
    void Primitive(Vector3&) override {}
    void Primitive(Color&) override {}
    void Primitive(AnimationCurve&) override {}
    void Primitive(Gradient&) override {}
    void EnumValue(int&, const EnumInfo&) override {}
    void AssetValue(AssetSlot& slot) override { Reference(slot); }
    void ObjectValue(ObjectSlot&) override {}
    void TemplateValue(TemplateRef&) override {}
    size_t BeginList(size_t currentSize, bool fixedSize) override;
    void BeginElement(size_t index) override;
    void EndElement() override;
    void EndList() override {}
    bool BeginRecord() override { return true; }
    void EndRecord() override {}

private:
    std::vector<std::string> path_{std::string()};
};

}  // namespace engine
