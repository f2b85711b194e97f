/*
 * Finds and calls component methods by name at run time. Different types may register the same
 * name, so entries sit in a multimap and the first one whose accepts test passes for the
 * component's dynamic type is used, both by Invoke and by the queries built on Find. Invoke checks
 * the argument before the call, which the conversion inside the stored call relies on.
 */
#include "engine/data/MethodTable.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/Errors.h"

namespace engine {

namespace {

const char* KindName(std::size_t index) {
    // Indexed both by ArgumentKind and by MessageArgument's alternative index, so all three must
    // keep the same order.
    static const char* const names[] = {"no argument", "a bool", "an int", "a float", "a string"};
    return names[index];
}

}  // namespace

// Int and Float accept each other's values, and Convert casts them: 2.7 reaches an int method as
// 2. A bool does not count as a number.
bool MethodTable::Fits(ArgumentKind kind, const MessageArgument& argument) {
    switch (kind) {
        case ArgumentKind::None: return true;  // an argument given to a method without one is ignored
        case ArgumentKind::Bool: return std::holds_alternative<bool>(argument);
        case ArgumentKind::Int:
        case ArgumentKind::Float: return std::holds_alternative<int>(argument) || std::holds_alternative<float>(argument);
        case ArgumentKind::String: return std::holds_alternative<std::string>(argument);
    }
    return false;
}

// Add calls this before storing the entry, so a refused registration leaves the table unchanged.
void MethodTable::CheckMeaning(const std::string& name, ArgumentKind kind, ArgumentMeaning meaning) {
    if (meaning == ArgumentMeaning::SceneName && kind != ArgumentKind::String) {
        throw std::logic_error("the method \"" + name + "\" is registered as taking a scene name but its argument is not a string");
    }
}

const MethodTable::Entry* MethodTable::Find(const Component& component, std::string_view name) const {
    // Equal keys keep their insertion order, so if a base and a derived type both register a name,
    // the earlier registration wins for a derived component.
    auto [first, last] = entries_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (it->second.accepts(component)) return &it->second;
    }
    return nullptr;
}

bool MethodTable::Has(const Component& component, std::string_view name) const { return Find(component, name) != nullptr; }

bool MethodTable::Invoke(Component& component, std::string_view name, const MessageArgument& argument) const {
    auto [first, last] = entries_.equal_range(name);
    for (auto it = first; it != last; ++it) {
        const Entry& entry = it->second;
        if (!entry.accepts(component)) continue;
        // The first accepting entry decides; a mismatch throws without trying later entries of
        // that name.
        if (!Fits(entry.kind, argument)) {
            throw ArgumentError("the method \"" + std::string(name) + "\" takes " +
                                KindName(static_cast<std::size_t>(entry.kind)) + " but the call gives " +
                                KindName(argument.index()));
        }
        entry.call(component, argument);
        return true;
    }
    return false;
}

MethodTable::ArgumentKind MethodTable::KindOf(const Component& component, std::string_view name) const {
    const Entry* entry = Find(component, name);
    // None is also the answer for a method without an argument; Has tells the two apart.
    return entry ? entry->kind : ArgumentKind::None;
}

MethodTable::ArgumentMeaning MethodTable::MeaningOf(const Component& component, std::string_view name) const {
    const Entry* entry = Find(component, name);
    return entry ? entry->meaning : ArgumentMeaning::Value;
}

std::vector<std::string> MethodTable::NamesFor(const Component& component) const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) {
        // Equal names are adjacent in the map, so comparing with the last one added is enough to
        // drop repeats.
        if (entry.accepts(component) && (names.empty() || names.back() != name)) names.push_back(name);
    }
    return names;
}

}  // namespace engine
