/*
 * Builds a JSON tree from the same visitor calls that drive the reader. A stack of pointers marks
 * the node being filled: BeginField and BeginElement push a new child, the value methods overwrite
 * the node on top, and the End calls pop it. References become names or paths, and objects outside
 * the root are collected in a list that the JSON refers to by index, so Result and ExternalObjects
 * belong together.
 */
#include "engine/data/JsonFieldWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/data/Asset.h"
#include "engine/data/JsonText.h"
#include "engine/data/TemplateRef.h"

namespace engine {
namespace {

using nlohmann::json;

// The shortest decimal that reads back as the same float, so 0.3f is written 0.3 and not
// 0.30000001192092896 (its exact value as a double).
json Number(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    // A float needs at most nine digits besides sign, point and exponent, so 32 characters always
    // suffice and the error code needs no check.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = 0;
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// "Infinity" / "-Infinity" for the step tangents JSON numbers cannot hold.
json Tangent(float value) {
    if (std::isfinite(value)) return Number(value);
    return value < 0 ? "-Infinity" : "Infinity";
}

// "#RRGGBBAA" when every channel is a whole byte (what authored colours are), else [r, g, b, a]
// so that any colour reads back unchanged.
json ColorValue(const Color& color) {
    const float channels[4] = {color.r, color.g, color.b, color.a};
    const bool bytes = std::all_of(std::begin(channels), std::end(channels), [](float channel) {
        // A channel is a whole byte if rounding to n/255 gives back the same float. 0.5 becomes
        // 127.5, rounds to 128 and returns as about 0.502, so a colour with that channel is
        // written as a list.
        return channel >= 0.0f && channel <= 1.0f && std::round(channel * 255.0f) / 255.0f == channel;
    });
    if (bytes) return color.ToHtml();
    return json::array({Number(color.r), Number(color.g), Number(color.b), Number(color.a)});
}

// A value without a declared name is written as its number, so it stays visible in the output.
json EnumName(const EnumInfo& info, int value) {
    if (const char* name = info.NameOf(value)) return name;
    return value;
}

}  // namespace

JsonFieldWriter::JsonFieldWriter(SceneObject* objectRoot) : objectRoot_(objectRoot) { nodes_.push_back(&result_); }

const nlohmann::json& JsonFieldWriter::Result() const { return result_; }

const std::vector<SceneObject*>& JsonFieldWriter::ExternalObjects() const { return externals_; }

bool JsonFieldWriter::BeginField(const char* name) {
    // The pointer stays good while the child is filled, because siblings are added to the parent
    // only after EndField has popped it.
    nodes_.push_back(&Top()[name]);
    return true;
}

void JsonFieldWriter::EndField() { nodes_.pop_back(); }

void JsonFieldWriter::Primitive(bool& value) { Top() = value; }

void JsonFieldWriter::Primitive(int& value) { Top() = value; }

void JsonFieldWriter::Primitive(float& value) { Top() = Number(value); }

void JsonFieldWriter::Primitive(std::string& value) { Top() = value; }

void JsonFieldWriter::Primitive(Vector2& value) { Top() = json::array({Number(value.x), Number(value.y)}); }

void JsonFieldWriter::Primitive(Vector3& value) {
    Top() = json::array({Number(value.x), Number(value.y), Number(value.z)});
}

void JsonFieldWriter::Primitive(Color& value) { Top() = ColorValue(value); }

void JsonFieldWriter::Primitive(AnimationCurve& value) {
    json keys = json::array();
    for (const Keyframe& key : value.Keys()) {
        // Only the tangents go through Tangent, as they alone may be infinite in a key.
        keys.push_back(json::array({Number(key.time), Number(key.value), Tangent(key.inTangent), Tangent(key.outTangent)}));
    }
    const EnumInfo& wraps = JsonText::WrapModes();
    Top() = json{{"keys", std::move(keys)},
                 {"preWrap", EnumName(wraps, static_cast<int>(value.PreWrapMode()))},
                 {"postWrap", EnumName(wraps, static_cast<int>(value.PostWrapMode()))}};
}

void JsonFieldWriter::Primitive(Gradient& value) {
    json colorKeys = json::array();
    for (const GradientColorKey& key : value.ColorKeys()) colorKeys.push_back(json::array({ColorValue(key.color), Number(key.time)}));
    json alphaKeys = json::array();
    for (const GradientAlphaKey& key : value.AlphaKeys()) alphaKeys.push_back(json::array({Number(key.alpha), Number(key.time)}));
    Top() = json{{"mode", EnumName(JsonText::GradientModes(), static_cast<int>(value.Mode()))},
                 {"colorKeys", std::move(colorKeys)},
                 {"alphaKeys", std::move(alphaKeys)}};
}

void JsonFieldWriter::EnumValue(int& value, const EnumInfo& info) { Top() = EnumName(info, value); }

void JsonFieldWriter::AssetValue(AssetSlot& slot) {
    const Asset* asset = slot.Get();
    Top() = asset ? json(asset->Name()) : json(nullptr);
}

// Writes null for no object, "." for the root itself, a path of names for a descendant and
// "$external:N" for the rest.
void JsonFieldWriter::ObjectValue(ObjectSlot& slot) {
    SceneObject* object = slot.GetObject();
    if (!object) {
        Top() = nullptr;
        return;
    }
    if (object == objectRoot_) {
        Top() = ".";
        return;
    }
    std::vector<const SceneObject*> chain;
    const SceneObject* step = object;
    // Climbs from the object towards the scene root and stops at objectRoot_. The names are
    // gathered from the bottom up, so they are joined in reverse: Handle under Frame under the
    // root gives "Frame/Handle".
    while (step && step != objectRoot_) {
        chain.push_back(step);
        step = step->Parent();
    }
    // Without an objectRoot_ the climb ends on null, which would equal it; the first test keeps
    // that case out, so every object then becomes external.
    if (objectRoot_ && step == objectRoot_) {
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (!path.empty()) path += '/';
            path += (*it)->Name();
        }
        Top() = path;
        return;
    }
    auto known = std::find(externals_.begin(), externals_.end(), object);
    // An object seen before reuses its entry. New ones go at the end, so the numbers already
    // written stay right.
    if (known == externals_.end()) known = externals_.insert(externals_.end(), object);
    Top() = "$external:" + std::to_string(known - externals_.begin());
}

void JsonFieldWriter::TemplateValue(TemplateRef& value) {
    Top() = value.Name().empty() ? json(nullptr) : json(value.Name());
}

size_t JsonFieldWriter::BeginList(size_t currentSize, bool fixedSize) {
    (void)fixedSize;
    // Set before any element arrives, so an empty list is written as [] and not as null.
    Top() = json::array();
    return currentSize;
}

void JsonFieldWriter::BeginElement(size_t index) {
    (void)index;
    json& list = Top();
    list.push_back(nullptr);
    // A later push_back may move the elements, but by then EndElement has dropped this pointer;
    // elements must therefore be closed before the next begins.
    nodes_.push_back(&list.back());
}

void JsonFieldWriter::EndElement() { nodes_.pop_back(); }

void JsonFieldWriter::EndList() {}

bool JsonFieldWriter::BeginRecord() {
    Top() = json::object();
    return true;
}

void JsonFieldWriter::EndRecord() {}

}  // namespace engine
