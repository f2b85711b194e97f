#pragma once
// The one declaration of a type's authored fields. Every behaviour, content asset and record type
// lists its fields once, base class first:
//
//   void Fields(engine::FieldVisitor& v) override {
//       Behaviour::Fields(v);
//       v.Field("_walkSpeed", _walkSpeed);
//       v.Field("_roads", _roads);
//   }
//
// Loaders read content into the fields, writers turn them into JSON, the validator checks them and
// Instantiate copies them -- all through this interface. Field kinds: bool, int, float, string,
// reflected enums, Vector2/3, Color, AnimationCurve, Gradient, std::vector and std::array of any
// kind, records (any type with a Fields member), pointers to content assets and media (T* with T
// derived from Asset), Ref<SceneObject> and Ref<component type> for scene references, and TemplateRef.
// A reference the type cannot work without is declared required where it is listed:
//       v.Field("_question", _question, engine::Required);
// loaders report it when the content leaves it out or empty; writers and copies treat it as any field.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/EnumInfo.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Asset;
class PersistentCall;
class TemplateRef;

struct RequiredTag {};
inline constexpr RequiredTag Required{};

// A pointer field to a content asset or media, seen without its static type.
class AssetSlot {
public:
    virtual ~AssetSlot() = default;
    virtual Asset* Get() const = 0;
    // False (and nothing set) when the asset is not of the field's type.
    virtual bool Set(Asset* asset) = 0;
    virtual bool Accepts(const Asset& asset) const = 0;
    // The field's declared type, as registered ("Dilemma", "Sprite").
    virtual const std::type_info& TargetType() const = 0;
    // A slot for the same field, kept to set it later (references resolve after everything is built).
    virtual std::unique_ptr<AssetSlot> Clone() const = 0;
};

// A Ref field to a scene object or to a component on one, seen without its static type.
class ObjectSlot {
public:
    virtual ~ObjectSlot() = default;
    // The object the reference points at (the component's object for a component reference).
    virtual SceneObject* GetObject() const = 0;
    // Points the field at the object, or at its component of the field's type. False when the
    // object has no such component.
    virtual bool Set(SceneObject* object) = 0;
    virtual bool WantsComponent() const = 0;
    virtual const std::type_info& TargetType() const = 0;
    virtual std::unique_ptr<ObjectSlot> Clone() const = 0;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(const char* name, T& value) {
        if (BeginField(name)) {
            Value(value);
            EndField();
        }
    }

    // A reference field (asset, media or scene reference) the type cannot work without.
    template <class T>
    void Field(const char* name, T& value, RequiredTag);

    template <class T>
    void Value(T& value);

protected:
    // False skips the field (a reader whose content leaves it out: the default stays).
    virtual bool BeginField(const char* name) = 0;
    virtual void EndField() = 0;

    virtual void Primitive(bool& value) = 0;
    virtual void Primitive(int& value) = 0;
    virtual void Primitive(float& value) = 0;
    virtual void Primitive(std::string& value) = 0;
    virtual void Primitive(Vector2& value) = 0;
    virtual void Primitive(Vector3& value) = 0;
    virtual void Primitive(Color& value) = 0;
    virtual void Primitive(AnimationCurve& value) = 0;
    virtual void Primitive(Gradient& value) = 0;
    virtual void EnumValue(int& value, const EnumInfo& info) = 0;
    virtual void AssetValue(AssetSlot& slot) = 0;
    virtual void ObjectValue(ObjectSlot& slot) = 0;
    virtual void TemplateValue(TemplateRef& value) = 0;

    // A list: returns the element count to use (a reader: the content's; others: currentSize).
    // fixedSize is set for std::array fields, whose count cannot change.
    virtual size_t BeginList(size_t currentSize, bool fixedSize) = 0;
    virtual void BeginElement(size_t index) = 0;
    virtual void EndElement() = 0;
    virtual void EndList() = 0;
    // A nested record; false skips it.
    virtual bool BeginRecord() = 0;
    virtual void EndRecord() = 0;

    // Just after a required field of the record being visited (see Required); a reader checks it.
    virtual void RequiredField(const char* /*name*/, AssetSlot& /*slot*/) {}
    virtual void RequiredField(const char* /*name*/, ObjectSlot& /*slot*/) {}
    // A call's fields were just visited, inside its record; a reader queues it for checking.
    virtual void CallRecord(PersistentCall& /*call*/) {}
};

// A visitor that looks only at references: every plain value is passed over.
class ReferenceVisitor : public FieldVisitor {
protected:
    void Primitive(bool&) override {}
    void Primitive(int&) override {}
    void Primitive(float&) override {}
    void Primitive(std::string&) override {}
    void Primitive(Vector2&) override {}
    void Primitive(Vector3&) override {}
    void Primitive(Color&) override {}
    void Primitive(AnimationCurve&) override {}
    void Primitive(Gradient&) override {}
    void EnumValue(int&, const EnumInfo&) override {}
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
concept HasFields = requires(T& value, FieldVisitor& visitor) { value.Fields(visitor); };

template <class T>
class TypedAssetSlot final : public AssetSlot {
public:
    explicit TypedAssetSlot(T*& field) : field_(field) {
        static_assert(std::is_base_of_v<Asset, T>, "a pointer field must point at a content asset or media type");
    }
    Asset* Get() const override { return field_; }
    bool Set(Asset* asset) override {
        if (!asset) {
            field_ = nullptr;
            return true;
        }
        T* typed = dynamic_cast<T*>(asset);
        if (!typed) return false;
        field_ = typed;
        return true;
    }
    bool Accepts(const Asset& asset) const override {
        if constexpr (std::is_same_v<T, Asset>) {
            (void)asset;
            return true;
        } else {
            return dynamic_cast<const T*>(&asset) != nullptr;
        }
    }
    const std::type_info& TargetType() const override { return typeid(T); }
    std::unique_ptr<AssetSlot> Clone() const override { return std::make_unique<TypedAssetSlot>(field_); }

private:
    T*& field_;
};

template <class T>
class TypedObjectSlot final : public ObjectSlot {
public:
    explicit TypedObjectSlot(Ref<T>& field) : field_(field) {}
    SceneObject* GetObject() const override {
        T* target = field_.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return target;
        } else {
            return &target->Owner();
        }
    }
    bool Set(SceneObject* object) override {
        if (!object) {
            field_.Reset();
            return true;
        }
        if constexpr (std::is_same_v<T, SceneObject>) {
            field_.Reset(object);
            return true;
        } else {
            T* component = object->GetComponent<T>();
            if (!component) return false;
            field_.Reset(component);
            return true;
        }
    }
    bool WantsComponent() const override { return !std::is_same_v<T, SceneObject>; }
    const std::type_info& TargetType() const override { return typeid(T); }
    std::unique_ptr<ObjectSlot> Clone() const override { return std::make_unique<TypedObjectSlot>(field_); }

private:
    Ref<T>& field_;
};
}  // namespace detail

template <class T>
void FieldVisitor::Field(const char* name, T& value, RequiredTag) {
    Field(name, value);
    if constexpr (detail::IsRef<T>::value) {
        detail::TypedObjectSlot<typename detail::IsRef<T>::Target> slot(value);
        RequiredField(name, slot);
    } else {
        static_assert(std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>,
                      "only an asset, media or scene reference can be required");
        detail::TypedAssetSlot<std::remove_pointer_t<T>> slot(value);
        RequiredField(name, slot);
    }
}

template <class T>
void FieldVisitor::Value(T& value) {
    if constexpr (ReflectedEnum<T>) {
        int raw = static_cast<int>(value);
        EnumValue(raw, EnumInfoOf(value));
        value = static_cast<T>(raw);
    } else if constexpr (detail::IsVector<T>::value) {
        const size_t count = BeginList(value.size(), false);
        value.resize(count);
        for (size_t i = 0; i < count; ++i) {
            BeginElement(i);
            Value(value[i]);
            EndElement();
        }
        EndList();
    } else if constexpr (detail::IsArray<T>::value) {
        const size_t count = BeginList(value.size(), true);
        for (size_t i = 0; i < count && i < value.size(); ++i) {
            BeginElement(i);
            Value(value[i]);
            EndElement();
        }
        EndList();
    } else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_pointer_t<T>>) {
        detail::TypedAssetSlot<std::remove_pointer_t<T>> slot(value);
        AssetValue(slot);
    } else if constexpr (detail::IsRef<T>::value) {
        detail::TypedObjectSlot<typename detail::IsRef<T>::Target> slot(value);
        ObjectValue(slot);
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        TemplateValue(value);
    } else if constexpr (detail::HasFields<T>) {
        if (BeginRecord()) {
            value.Fields(*this);
            if constexpr (std::is_same_v<T, PersistentCall>) CallRecord(value);
            EndRecord();
        }
    } else {
        Primitive(value);
    }
}

}  // namespace engine
