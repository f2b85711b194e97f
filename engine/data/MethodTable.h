#pragma once
// Methods of components that content can call by name: button bindings, animation events. Each
// subsystem registers its methods once at start-up next to its types. A method takes no argument or
// one bool, int, float or string; a call converts a number argument to the method's kind and
// refuses any other mismatch. A string argument that names a scene of the pack is registered as
// ArgumentMeaning::SceneName, so the content checker can hold the authored name to pack.json.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/MessageArgument.h"

namespace engine {

class MethodTable {
public:
    enum class ArgumentKind { None, Bool, Int, Float, String };
    // What the argument stands for, beyond its kind.
    enum class ArgumentMeaning { Value, SceneName };

    // A SceneName meaning needs a string argument (std::logic_error otherwise).
    template <class T>
    void Register(const std::string& name, void (T::*method)(), ArgumentMeaning meaning = ArgumentMeaning::Value) {
        Add<T>(name, ArgumentKind::None, meaning, [method](T& target, const MessageArgument&) { (target.*method)(); });
    }
    template <class T, class A>
    void Register(const std::string& name, void (T::*method)(A), ArgumentMeaning meaning = ArgumentMeaning::Value) {
        using Plain = std::remove_cvref_t<A>;
        Add<T>(name, KindFor<Plain>(), meaning,
               [method](T& target, const MessageArgument& argument) { (target.*method)(Convert<Plain>(argument)); });
    }

    // Whether the component's type (or one of its bases) has a method of that name.
    bool Has(const Component& component, std::string_view name) const;
    // Calls it; false when there is none. Throws ArgumentError when the argument does not fit.
    bool Invoke(Component& component, std::string_view name, const MessageArgument& argument) const;
    // The argument the component's method of that name takes (None when it has no such method).
    ArgumentKind KindOf(const Component& component, std::string_view name) const;
    // What that argument stands for (Value when there is no such method).
    ArgumentMeaning MeaningOf(const Component& component, std::string_view name) const;
    // The names the component answers to, sorted (for "did you mean" messages).
    std::vector<std::string> NamesFor(const Component& component) const;

private:
    struct Entry {
        std::function<bool(const Component&)> accepts;
        std::function<void(Component&, const MessageArgument&)> call;
        ArgumentKind kind = ArgumentKind::None;
        ArgumentMeaning meaning = ArgumentMeaning::Value;
    };

    template <class T>
    void Add(const std::string& name, ArgumentKind kind, ArgumentMeaning meaning,
             std::function<void(T&, const MessageArgument&)> call) {
        static_assert(std::is_base_of_v<Component, T>);
        CheckMeaning(name, kind, meaning);
        Entry entry;
        entry.accepts = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
        entry.call = [call](Component& component, const MessageArgument& argument) {
            call(dynamic_cast<T&>(component), argument);
        };
        entry.kind = kind;
        entry.meaning = meaning;
        entries_.emplace(name, std::move(entry));
    }

    template <class A>
    static constexpr ArgumentKind KindFor() {
        if constexpr (std::is_same_v<A, bool>) return ArgumentKind::Bool;
        else if constexpr (std::is_same_v<A, int>) return ArgumentKind::Int;
        else if constexpr (std::is_same_v<A, float>) return ArgumentKind::Float;
        else {
            static_assert(std::is_same_v<A, std::string>, "a method called by name takes bool, int, float or string");
            return ArgumentKind::String;
        }
    }
    template <class A>
    static A Convert(const MessageArgument& argument) {
        if constexpr (std::is_same_v<A, float>) {
            if (const int* whole = std::get_if<int>(&argument)) return static_cast<float>(*whole);
        }
        if constexpr (std::is_same_v<A, int>) {
            if (const float* number = std::get_if<float>(&argument)) return static_cast<int>(*number);
        }
        return std::get<A>(argument);  // checked by Invoke before the call
    }
    static bool Fits(ArgumentKind kind, const MessageArgument& argument);
    static void CheckMeaning(const std::string& name, ArgumentKind kind, ArgumentMeaning meaning);
    const Entry* Find(const Component& component, std::string_view name) const;

    std::multimap<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
