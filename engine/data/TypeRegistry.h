#pragma once
// Creates components and content assets by their registered type name ("MapUI", "Dilemma").
// Each subsystem registers its types once at start-up (RegisterTypes functions called from the
// program and the tests); names are the ones content files use in "type". The forms without a
// name take it from the code (TypeName, MethodName), so a class and its registration cannot drift
// apart; each folder registers its classes in one place, a block per class.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/Asset.h"
#include "engine/data/MethodTable.h"
#include "engine/data/TypeName.h"

namespace engine {

class PackCheckContext;

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    void RegisterComponent() {
        RegisterComponent<T>(std::string(TypeName<T>()));
    }
    template <class T>
    void RegisterAsset() {
        RegisterAsset<T>(std::string(TypeName<T>()));
    }
    template <class T>
    void RegisterTransform() {
        RegisterTransform<T>(std::string(TypeName<T>()));
    }
    // A method content calls by its C++ name: RegisterMethod<&MapUI::OnMapDragged>(), or
    // RegisterMethod<&Intro::LoadScene>(MethodTable::ArgumentMeaning::SceneName) for one whose
    // string names a scene of the pack.
    template <auto Method>
    void RegisterMethod(MethodTable::ArgumentMeaning meaning = MethodTable::ArgumentMeaning::Value) {
        RegisterMethod<typename MethodOwner<decltype(Method)>::Type>(std::string(MethodName<Method>()), Method, meaning);
    }

    template <class T>
    void RegisterComponent(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_base_of_v<Transform, T>);
        components_[name] = [](SceneObject& object) -> Component& { return object.AddComponent<T>(); };
        names_[std::type_index(typeid(T))] = name;
    }
    // A transform subclass a scene object can be given with "transform": {"type": name, ...}.
    template <class T>
    void RegisterTransform(const std::string& name) {
        static_assert(std::is_base_of_v<Transform, T>);
        transforms_[name] = [](SceneObject& object) -> Transform& { return object.ReplaceTransform<T>(); };
        names_[std::type_index(typeid(T))] = name;
    }
    template <class T>
    void RegisterAsset(const std::string& name) {
        static_assert(std::is_base_of_v<Asset, T>);
        assets_[name] = [] { return std::unique_ptr<Asset>(new T()); };
        names_[std::type_index(typeid(T))] = name;
    }

    // A method content can call by name on components of type T (see MethodTable).
    // A check of the game's rules across the built pack (see PackCheck.h): the static
    // T::CheckPack(const PackCheckContext&). One per type; registering again replaces it.
    template <class T>
    void RegisterPackCheck() {
        RegisterPackCheck(std::string(TypeName<T>()), &T::CheckPack);
    }
    void RegisterPackCheck(const std::string& typeName, std::function<void(const PackCheckContext&)> check) {
        packChecks_[typeName] = std::move(check);
    }
    void RemovePackCheck(std::string_view typeName) {
        if (auto found = packChecks_.find(typeName); found != packChecks_.end()) packChecks_.erase(found);
    }
    // By type name, in name order.
    const std::map<std::string, std::function<void(const PackCheckContext&)>, std::less<>>& PackChecks() const {
        return packChecks_;
    }

    template <class T, class M>
    void RegisterMethod(const std::string& name, M method,
                        MethodTable::ArgumentMeaning meaning = MethodTable::ArgumentMeaning::Value) {
        methods_.Register<T>(name, method, meaning);
    }
    const MethodTable& Methods() const { return methods_; }

    bool HasComponent(std::string_view name) const { return components_.find(std::string(name)) != components_.end(); }
    bool HasAsset(std::string_view name) const { return assets_.find(std::string(name)) != assets_.end(); }
    bool HasTransform(std::string_view name) const { return transforms_.find(name) != transforms_.end(); }
    // Gives the object a transform of the named type, keeping its local values; throws
    // KeyNotFoundError naming close matches when the name is not registered.
    Transform& ReplaceTransform(SceneObject& object, std::string_view name) const;
    std::vector<std::string> TransformNames() const;
    // Throws KeyNotFoundError naming close matches when the name is not registered.
    Component& AddComponent(SceneObject& object, std::string_view name) const;
    // As AddComponent, for content assets.
    std::unique_ptr<Asset> CreateAsset(std::string_view name) const;

    std::vector<std::string> ComponentNames() const;
    std::vector<std::string> AssetNames() const;
    // The registered name of a type, or its C++ name when it was not registered.
    std::string NameOf(const std::type_info& type) const;

private:
    template <class M>
    struct MethodOwner;
    template <class T, class R, class... A>
    struct MethodOwner<R (T::*)(A...)> {
        using Type = T;
    };

    std::map<std::string, std::function<Component&(SceneObject&)>, std::less<>> components_;
    std::map<std::string, std::function<std::unique_ptr<Asset>()>, std::less<>> assets_;
    std::map<std::string, std::function<Transform&(SceneObject&)>, std::less<>> transforms_;
    std::map<std::type_index, std::string> names_;
    std::map<std::string, std::function<void(const PackCheckContext&)>, std::less<>> packChecks_;
    MethodTable methods_;
};

}  // namespace engine
