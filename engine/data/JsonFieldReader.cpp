/*
 * Walks a JSON tree in step with the visitor calls that name a type's fields. A stack of frames
 * holds the position: BeginField and BeginElement push a child node, the value methods read the
 * node on top, and the matching End calls pop it. Plain values are stored at once, while
 * references are queued with their file, path and key. A key can be called unknown only after the
 * fields have been asked for, so nested records are checked in EndRecord and the top-level object
 * in Finish.
 */
#include "engine/data/JsonFieldReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/base/Errors.h"
#include "engine/data/CloseMatches.h"
#include "engine/data/JsonText.h"
#include "engine/data/TypeRegistry.h"

namespace engine {
namespace {

using nlohmann::json;

const char* const COLOUR_FORMS = "a colour (\"#RRGGBB\", \"#RRGGBBAA\", a colour name or [r, g, b, a])";
const char* const CURVE_FORM = "a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}";
const char* const KEY_FORM = "a key [time, value, inTangent, outTangent] (tangents may be left out)";
const char* const GRADIENT_FORM = "a gradient {\"mode\": \"Blend\", \"colorKeys\": [[colour, time], ...], "
                                  "\"alphaKeys\": [[alpha, time], ...]}";
// These two lists only feed the close matches in messages. The curve and gradient overloads of
// Primitive compare keys against their own literals, so a new key has to be added in both places.
const std::vector<std::string> CURVE_KEYS = {"keys", "preWrap", "postWrap"};
const std::vector<std::string> GRADIENT_KEYS = {"mode", "colorKeys", "alphaKeys"};

std::string Found(const std::string& expected, const json& value) {
    return "expected " + expected + ", found " + JsonText::Show(value);
}

// Nullopt for a non-number and for a number too large for a float: 1e39 is finite as a double but
// narrows to infinity, which would otherwise slip into a field unnoticed.
std::optional<float> FiniteFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    const float narrowed = static_cast<float>(number);
    if (!std::isfinite(narrowed) && std::isfinite(number)) return std::nullopt;  // beyond float range
    return narrowed;
}

// count numbers, count between minCount and maxCount; nullopt for anything else.
std::optional<std::vector<float>> Numbers(const json& value, size_t minCount, size_t maxCount) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return std::nullopt;
    std::vector<float> numbers;
    for (const json& item : value) {
        const std::optional<float> number = FiniteFloat(item);
        // One bad item discards the whole list, so callers get either a complete set of numbers or
        // nothing.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// Text goes to Color::FromHtml; a list needs three or four numbers, and [1, 0, 0] gets alpha 1.
// Channels outside 0 to 1 pass through unchanged, which lets the [r, g, b, a] form carry colours
// that bytes cannot.
std::optional<Color> ReadColor(const json& value) {
    if (value.is_string()) return Color::FromHtml(value.get_ref<const std::string&>());
    const auto channels = Numbers(value, 3, 4);
    if (!channels) return std::nullopt;
    const std::vector<float>& c = *channels;
    return Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
}

// A tangent: a number, or "Infinity" / "-Infinity" for a step.
std::optional<float> ReadTangent(const json& value) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
        return std::nullopt;
    }
    return FiniteFloat(value);
}

// Takes two to four items. [0.5, 2] gives time 0.5, value 2 and both tangents 0; a third item sets
// only the incoming tangent. Time and value go through FiniteFloat, so the "Infinity" text is
// accepted for tangents alone.
std::optional<Keyframe> ReadKey(const json& value) {
    if (!value.is_array() || value.size() < 2 || value.size() > 4) return std::nullopt;
    const std::optional<float> time = FiniteFloat(value[0]);
    const std::optional<float> number = FiniteFloat(value[1]);
    if (!time || !number) return std::nullopt;
    Keyframe key{*time, *number, 0, 0};
    if (value.size() > 2) {
        const std::optional<float> in = ReadTangent(value[2]);
        if (!in) return std::nullopt;
        key.inTangent = *in;
    }
    if (value.size() > 3) {
        const std::optional<float> out = ReadTangent(value[3]);
        if (!out) return std::nullopt;
        key.outTangent = *out;
    }
    return key;
}

}  // namespace

// The report, the queue and the JSON are held by reference or pointer, so all three must outlive
// the reader. The length of basePath is taken in the initialiser list, before the body moves the
// string into the first frame.
JsonFieldReader::JsonFieldReader(const nlohmann::json& json, std::string file, std::string basePath,
                                 ContentReport& report, PendingReferences& pending, SceneObject* objectRoot)
    : file_(std::move(file)), baseLength_(basePath.size()), report_(report), pending_(pending), objectRoot_(objectRoot) {
    // The bottom frame is a record from the start, so top-level fields can be asked for without a
    // BeginRecord call.
    frames_.push_back(Frame{&json, std::move(basePath), true, {}});
    if (!json.is_object()) {
        Expected("an object with fields");
        // Cleared only after Expected, which dereferences the node to show the bad value. From
        // here on BeginField declines every top-level field and Finish has no keys to report.
        frames_.back().node = nullptr;
    }
}

// Adds to the keys given earlier. They count for the top-level object only: a "type" key inside a
// nested record is still reported unless that record declares it.
void JsonFieldReader::IgnoreKeys(std::vector<std::string> keys) {
    ignored_.insert(ignored_.end(), std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()));
}

// Call it after the fields have been visited, since a key not yet asked for would be reported as
// unknown. A second call does nothing, so no key is reported twice.
void JsonFieldReader::Finish() {
    if (finished_) return;
    finished_ = true;
    ReportUnknownKeys(frames_.front(), true);
}

// Cuts the base pointer off the path, so the key depends on the field and not on where the object
// sits in its file: with base "/0", "/0/title" becomes "/title". The min keeps substr from
// throwing if a path is shorter than the base. Without an owner the key is empty.
FieldKey JsonFieldReader::KeyAt(const std::string& path) const {
    if (!owner_) return {};
    return FieldKey{owner_, path.substr(std::min(baseLength_, path.size()))};
}

void JsonFieldReader::Problem(const std::string& path, std::string message) {
    report_.Add(file_, path, std::move(message));
}

// Needs a non-null node on top, because the message shows its value; callers test the node first.
void JsonFieldReader::Expected(const std::string& what) { Problem(Top().path, Found(what, *Top().node)); }

void JsonFieldReader::ReportUnknownKeys(const Frame& record, bool topLevel) {
    if (!record.node || !record.node->is_object()) return;
    for (const auto& [key, value] : record.node->items()) {
        if (std::find(record.declared.begin(), record.declared.end(), key) != record.declared.end()) continue;
        if (topLevel && std::find(ignored_.begin(), ignored_.end(), key) != ignored_.end()) continue;
        Problem(JsonText::Pointer(record.path, key), "unknown field \"" + key + "\"" + DidYouMean(key, record.declared));
    }
}

// False means that no frame was pushed, so EndField may follow only a true result.
bool JsonFieldReader::BeginField(const char* name) {
    Frame& record = frames_.back();
    if (!record.record || !record.node) return false;
    // Recorded before the lookup, so a field that the JSON leaves out still counts as declared and
    // can be suggested for a misspelt key.
    record.declared.emplace_back(name);
    const auto found = record.node->find(name);
    if (found == record.node->end()) return false;
    // Built in full before the push: record refers into frames_, and push_back may reallocate the
    // vector and leave that reference dangling.
    Frame field{&*found, JsonText::Pointer(record.path, name), false, {}};
    frames_.push_back(std::move(field));
    return true;
}

void JsonFieldReader::EndField() { frames_.pop_back(); }

// As in the other Primitive overloads, a null node returns silently and a value of the wrong kind
// is reported without touching the field.
void JsonFieldReader::Primitive(bool& value) {
    const json* node = Top().node;
    if (!node) return;
    if (node->is_boolean()) {
        value = node->get<bool>();
    } else {
        Expected("true or false");
    }
}

void JsonFieldReader::Primitive(int& value) {
    const json* node = Top().node;
    if (!node) return;
    constexpr auto LOWEST = std::numeric_limits<int>::min();
    constexpr auto HIGHEST = std::numeric_limits<int>::max();
    // Tested first because the library's is_number_integer is also true for unsigned numbers, and
    // a huge one read as int64 would wrap. 3000000000 lands here, exceeds 2147483647 and falls
    // through to the range message at the end.
    if (node->is_number_unsigned()) {
        const auto number = node->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(HIGHEST)) {
            value = static_cast<int>(number);
            return;
        }
    } else if (node->is_number_integer()) {
        const auto number = node->get<std::int64_t>();
        if (number >= LOWEST && number <= HIGHEST) {
            value = static_cast<int>(number);
            return;
        }
    } else if (node->is_number_float()) {
        // 3.0 is a whole number too.
        const double number = node->get<double>();
        // The range is checked before the cast, since converting a double that int cannot hold is
        // undefined behaviour. 3.5 fails the trunc test and is reported as not whole; 1e10 is
        // whole but too large, so it gets the range message instead.
        if (std::isfinite(number) && std::trunc(number) == number && number >= LOWEST && number <= HIGHEST) {
            value = static_cast<int>(number);
            return;
        }
        if (std::trunc(number) != number) {
            Expected("a whole number");
            return;
        }
    } else {
        Expected("a whole number");
        return;
    }
    Expected("a whole number from " + std::to_string(LOWEST) + " to " + std::to_string(HIGHEST));
}

void JsonFieldReader::Primitive(float& value) {
    const json* node = Top().node;
    if (!node) return;
    if (!node->is_number()) {
        Expected("a number");
    } else if (const std::optional<float> number = FiniteFloat(*node)) {
        value = *number;
    } else {
        // Reached only by numbers that overflow a float, such as 1e39; other kinds of value were
        // reported above.
        Expected("a number from -3.4e38 to 3.4e38");
    }
}

void JsonFieldReader::Primitive(std::string& value) {
    const json* node = Top().node;
    if (!node) return;
    if (node->is_string()) {
        value = node->get<std::string>();
    } else {
        Expected("text");
    }
}

void JsonFieldReader::Primitive(Vector2& value) {
    const json* node = Top().node;
    if (!node) return;
    if (const auto numbers = Numbers(*node, 2, 2)) {
        value = Vector2((*numbers)[0], (*numbers)[1]);
    } else {
        Expected("[x, y]");
    }
}

void JsonFieldReader::Primitive(Vector3& value) {
    const json* node = Top().node;
    if (!node) return;
    // [x, y] is a point on the game's plane: z = 0.
    if (const auto numbers = Numbers(*node, 2, 3)) {
        value = Vector3((*numbers)[0], (*numbers)[1], numbers->size() == 3 ? (*numbers)[2] : 0.0f);
    } else {
        Expected("[x, y, z]");
    }
}

void JsonFieldReader::Primitive(Color& value) {
    const json* node = Top().node;
    if (!node) return;
    if (const std::optional<Color> color = ReadColor(*node)) {
        value = *color;
    } else {
        Expected(COLOUR_FORMS);
    }
}

// Builds everything in locals and assigns value only at the end, so one fault anywhere leaves the
// old curve intact. After a fault the loop carries on, so a single load reports the problems of
// all keys together.
void JsonFieldReader::Primitive(AnimationCurve& value) {
    const json* node = Top().node;
    if (!node) return;
    if (!node->is_object()) {
        Expected(CURVE_FORM);
        return;
    }
    const std::string& path = Top().path;
    bool readable = true;
    std::vector<Keyframe> keys;
    // Index 0 is preWrap and index 1 postWrap; one that is left out stays Clamp.
    WrapMode wraps[2] = {WrapMode::Clamp, WrapMode::Clamp};
    for (const auto& [key, item] : node->items()) {
        const std::string itemPath = JsonText::Pointer(path, key);
        if (key == "keys") {
            if (!item.is_array()) {
                Problem(itemPath, Found("a list", item));
                readable = false;
                continue;
            }
            for (size_t i = 0; i < item.size(); ++i) {
                const std::optional<Keyframe> keyframe = ReadKey(item[i]);
                if (!keyframe) {
                    Problem(JsonText::Pointer(itemPath, i), Found(KEY_FORM, item[i]));
                    readable = false;
                    continue;
                }
                // Times are compared after narrowing to float, so 0.1 and 0.10000000001 count as
                // the same time. Each key is checked against all those accepted before it, which
                // means equal times are found even when the list is unsorted.
                for (const Keyframe& earlier : keys) {
                    if (earlier.time == keyframe->time) {
                        Problem(JsonText::Pointer(itemPath, i),
                                "two keys have the same time " + JsonText::Show(item[i][0]));
                        readable = false;
                    }
                }
                keys.push_back(*keyframe);
            }
        } else if (key == "preWrap" || key == "postWrap") {
            const std::optional<int> mode = ReadEnum(item, JsonText::WrapModes(), itemPath);
            if (mode) {
                wraps[key == "preWrap" ? 0 : 1] = static_cast<WrapMode>(*mode);
            } else {
                readable = false;
            }
        } else {
            Problem(itemPath, "unknown field \"" + key + "\"" + DidYouMean(key, CURVE_KEYS));
            readable = false;
        }
    }
    if (!readable) return;
    AnimationCurve curve;
    try {
        // Whatever SetKeys itself refuses arrives as an ArgumentError and is turned into a report
        // on "keys", so bad content does not stop the load by exception.
        curve.SetKeys(std::move(keys));
    } catch (const ArgumentError& error) {
        Problem(JsonText::Pointer(path, "keys"), error.what());
        return;
    }
    curve.SetPreWrapMode(wraps[0]);
    curve.SetPostWrapMode(wraps[1]);
    value = std::move(curve);
}

// Follows the same plan as the curve: gather into locals, report each fault, and replace value
// only when everything was readable. A mode that is left out means Blend, even if the gradient
// held another mode before.
void JsonFieldReader::Primitive(Gradient& value) {
    const json* node = Top().node;
    if (!node) return;
    if (!node->is_object()) {
        Expected(GRADIENT_FORM);
        return;
    }
    const std::string& path = Top().path;
    bool readable = true;
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;
    // A key time: a number from 0 to 1.
    auto readTime = [&](const json& time, const std::string& timePath) -> std::optional<float> {
        const std::optional<float> number = FiniteFloat(time);
        if (!number || *number < 0.0f || *number > 1.0f) {
            Problem(timePath, Found("a time from 0 to 1", time));
            return std::nullopt;
        }
        return number;
    };
    for (const auto& [key, item] : node->items()) {
        const std::string itemPath = JsonText::Pointer(path, key);
        if (key == "mode") {
            const std::optional<int> read = ReadEnum(item, JsonText::GradientModes(), itemPath);
            if (read) {
                mode = static_cast<GradientMode>(*read);
            } else {
                readable = false;
            }
            continue;
        }
        // Both key lists share the code below; colors picks the entry form, the messages and the
        // destination.
        const bool colors = key == "colorKeys";
        if (!colors && key != "alphaKeys") {
            Problem(itemPath, "unknown field \"" + key + "\"" + DidYouMean(key, GRADIENT_KEYS));
            readable = false;
            continue;
        }
        if (!item.is_array()) {
            Problem(itemPath, Found("a list", item));
            readable = false;
            continue;
        }
        // Checked before the entries are read, so a list that is too long gives one problem and
        // not one for each bad entry in it.
        if (item.size() > static_cast<size_t>(Gradient::MAX_KEYS)) {
            Problem(itemPath, "a gradient holds at most " + std::to_string(Gradient::MAX_KEYS) +
                                  (colors ? " colour keys" : " alpha keys") + ", found " + std::to_string(item.size()));
            readable = false;
            continue;
        }
        for (size_t i = 0; i < item.size(); ++i) {
            const json& entry = item[i];
            const std::string entryPath = JsonText::Pointer(itemPath, i);
            if (!entry.is_array() || entry.size() != 2) {
                Problem(entryPath, Found(colors ? "a colour key [colour, time]" : "an alpha key [alpha, time]", entry));
                readable = false;
                continue;
            }
            // The time is read before the other half is judged, so an entry with two faults
            // reports both: [true, 2] in colorKeys gives one problem at item 1 and one at item 0.
            const std::optional<float> time = readTime(entry[1], JsonText::Pointer(entryPath, 1));
            if (colors) {
                const std::optional<Color> color = ReadColor(entry[0]);
                if (!color) Problem(JsonText::Pointer(entryPath, 0), Found(COLOUR_FORMS, entry[0]));
                if (!color || !time) {
                    readable = false;
                    continue;
                }
                colorKeys.push_back({*color, *time});
            } else {
                const std::optional<float> alpha = FiniteFloat(entry[0]);
                if (!alpha) Problem(JsonText::Pointer(entryPath, 0), Found("an alpha from 0 to 1", entry[0]));
                if (!alpha || !time) {
                    readable = false;
                    continue;
                }
                alphaKeys.push_back({*alpha, *time});
            }
        }
    }
    if (!readable) return;
    Gradient gradient;
    try {
        // Colour and alpha keys are handed over together, so a refusal may concern either list and
        // is reported at the gradient itself.
        gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    } catch (const ArgumentError& error) {
        Problem(path, error.what());
        return;
    }
    gradient.SetMode(mode);
    value = std::move(gradient);
}

// Tries the authored names first and builds a hint only on failure. The caller keeps its old value
// on nullopt and must not report again, as the problem has already been added here.
std::optional<int> JsonFieldReader::ReadEnum(const nlohmann::json& node, const EnumInfo& info, const std::string& path) {
    if (!node.is_string()) {
        Problem(path, Found(JsonText::WithArticle(info.TypeName()) + " (" + info.NameList() + ")", node));
        return std::nullopt;
    }
    const std::string& name = node.get_ref<const std::string&>();
    if (const std::optional<int> value = info.AuthoredValueOf(name)) return value;
    std::string hint = DidYouMean(name, info.AuthoredNames());
    if (hint.empty()) {
        hint = " (expected " + info.NameList() + ")";
    } else {
        hint.pop_back();  // " (did you mean X?)" -> " (did you mean X?; expected ...)"
        hint += "; expected " + info.NameList() + ")";
    }
    // Only an enum that really declares COUNT gets the special message; for the others it is an
    // unknown name like any other.
    const bool count = name == EnumInfo::COUNT_NAME && info.ValueOf(name);
    Problem(path, (count ? "\"COUNT\" is the number of " + info.TypeName() + " values, not one of them"
                         : "unknown " + info.TypeName() + " \"" + name + "\"") +
                      hint);
    return std::nullopt;
}

void JsonFieldReader::EnumValue(int& value, const EnumInfo& info) {
    const json* node = Top().node;
    if (!node) return;
    if (const std::optional<int> read = ReadEnum(*node, info, Top().path)) value = *read;
}

// Null and "" both give an empty string, which is not the same as nullopt: callers queue an empty
// name as an explicit "none", but queue nothing when the node is absent or of the wrong kind.
std::optional<std::string> JsonFieldReader::ReferenceName(const std::string& expected) {
    const json* node = Top().node;
    if (!node) return std::nullopt;
    if (node->is_null()) return std::string();
    if (node->is_string()) return node->get<std::string>();
    Expected(expected);
    return std::nullopt;
}

void JsonFieldReader::AssetValue(AssetSlot& slot) {
    // ReferenceName makes the same test, but the type name for its message has to be looked up
    // first; returning here avoids that lookup when there is nothing to read.
    if (!Top().node) return;
    const std::string type = TypeRegistry::Instance().NameOf(slot.TargetType());
    if (std::optional<std::string> name = ReferenceName("the name of " + JsonText::WithArticle(type))) {
        // The queue gets a clone because the slot belongs to the visit, while the name is resolved
        // in a later pass.
        pending_.assets.push_back(PendingAsset{slot.Clone(), std::move(*name), file_, Top().path, KeyAt(Top().path)});
    }
}

void JsonFieldReader::ObjectValue(ObjectSlot& slot) {
    if (std::optional<std::string> path = ReferenceName("an object path (\"Parent/Child\")")) {
        pending_.objects.push_back(PendingObject{slot.Clone(), std::move(*path), objectRoot_, file_, Top().path, KeyAt(Top().path)});
    }
}

void JsonFieldReader::TemplateValue(TemplateRef& value) {
    if (std::optional<std::string> name = ReferenceName("a template name")) {
        // Stores the address of the field itself, not a clone, so the TemplateRef must stay alive
        // and in place for as long as the entry points at it.
        pending_.templates.push_back(PendingTemplate{&value, std::move(*name), file_, Top().path, KeyAt(Top().path)});
    }
}

// Returns how many elements to visit. A growable list given a non-array keeps its current size,
// and BeginElement then supplies null nodes, so its elements survive. A fixed array must match
// exactly: three items for a size of four are reported and give 0, so none of them is read.
size_t JsonFieldReader::BeginList(size_t currentSize, bool fixedSize) {
    const json* node = Top().node;
    if (!node) return currentSize;
    const std::string fixedForm = "an array of " + std::to_string(currentSize) + " elements";
    if (!node->is_array()) {
        Expected(fixedSize ? fixedForm : "a list");
        return fixedSize ? 0 : currentSize;
    }
    if (fixedSize && node->size() != currentSize) {
        Problem(Top().path, "expected " + fixedForm + ", found " + std::to_string(node->size()));
        return 0;
    }
    return node->size();
}

// Pushes a frame in every case, with a null node if there is no such element, so EndElement is due
// after each call, unlike EndField.
void JsonFieldReader::BeginElement(size_t index) {
    const Frame& list = Top();
    const json* element = list.node && list.node->is_array() && index < list.node->size() ? &(*list.node)[index] : nullptr;
    Frame frame{element, JsonText::Pointer(list.path, index), false, {}};
    frames_.push_back(std::move(frame));
}

void JsonFieldReader::EndElement() { frames_.pop_back(); }

void JsonFieldReader::EndList() {}

// Turns the frame on top into a record and pushes nothing, which is why EndRecord resets the flag
// where the other End methods pop.
bool JsonFieldReader::BeginRecord() {
    Frame& frame = frames_.back();
    if (!frame.node) return false;
    if (!frame.node->is_object()) {
        Expected("an object with fields");
        return false;
    }
    frame.record = true;
    frame.declared.clear();
    return true;
}

// Queues a problem candidate for a field that is missing, null or "". With SetOverride a missing
// key is fine, but null or "" still counts, because it would clear the reference. Exactly one of
// asset and object is set by the two callers below.
void JsonFieldReader::Require(const char* name, std::unique_ptr<AssetSlot> asset, std::unique_ptr<ObjectSlot> object) {
    const Frame& record = Top();
    if (!record.record || !record.node) return;
    const auto found = record.node->find(name);
    if (found == record.node->end()) {
        if (override_) return;
    } else if (!found->is_null() && !(found->is_string() && found->get_ref<const std::string&>().empty())) {
        return;  // named: resolving it reports a name that is not there
    }
    const std::string fieldPath = JsonText::Pointer(record.path, name);
    // A missing field has no node of its own, so the report points at the record ("/0"), while an
    // empty one points at the field ("/0/icon"). The key uses the field's path in both cases.
    const std::string path = found == record.node->end() ? record.path : fieldPath;
    pending_.required.push_back(
        PendingRequired{std::move(asset), std::move(object), name, typeName_, file_, path, KeyAt(fieldPath)});
}

void JsonFieldReader::RequiredField(const char* name, AssetSlot& slot) { Require(name, slot.Clone(), nullptr); }

void JsonFieldReader::RequiredField(const char* name, ObjectSlot& slot) { Require(name, nullptr, slot.Clone()); }

// Valid only while a readable record is on top, since its node is dereferenced untested. The
// call's address is queued, so it must stay in place. named is true only for non-empty text in
// "target", not for null, "" or a missing key.
void JsonFieldReader::CallRecord(PersistentCall& call) {
    const Frame& record = Top();
    const auto target = record.node->find("target");
    const bool named = target != record.node->end() && target->is_string() && !target->get_ref<const std::string&>().empty();
    pending_.calls.push_back(PendingCall{&call, named, file_, record.path, KeyAt(record.path)});
}

// Unknown keys are reported before declared is cleared, as the list is what they are checked
// against. For a frame that BeginRecord declined, the report returns at once.
void JsonFieldReader::EndRecord() {
    Frame& frame = frames_.back();
    ReportUnknownKeys(frame, false);
    frame.record = false;
    frame.declared.clear();
}

}  // namespace engine
