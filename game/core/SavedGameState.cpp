/*
 * Turns a SavedGameState into JSON text and back. ToJson writes the fields in a fixed order;
 * FromJson checks the nesting depth, parses, checks the version and then reads field by field
 * through Reader, which throws ArgumentError at the first value that does not fit. The key names
 * are spelled out on both sides, so a renamed key has to change in ToJson and FromJson together.
 * The state is returned only once everything has been read, so a caller never receives half of
 * one.
 */
#include "game/core/SavedGameState.h"

#include <cstdint>
#include <climits>
#include <utility>

#include "engine/base/Errors.h"
#include "engine/data/EnumInfo.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonLimits.h"

namespace Crossway {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Reads the fields of one JSON object; every problem names the field by its path.
class Reader {
public:
    // Keeps a reference to the object and not a copy, so the parsed document has to outlive every
    // Reader made from it.
    Reader(const json& object, std::string path) : object_(object), path_(std::move(path)) {
        // The empty key makes Fail report the object itself by path_; a key cannot be looked up in
        // a value that is not an object.
        if (!object_.is_object()) Fail("", "an object");
    }

    const json& At(const char* key) const {
        const auto found = object_.find(key);
        if (found == object_.end()) throw engine::ArgumentError("the saved game has no \"" + Path(key) + "\"");
        return *found;
    }
    std::string String(const char* key) const {
        const json& value = At(key);
        if (!value.is_string()) Fail(key, "text");
        return value.get<std::string>();
    }
    bool Bool(const char* key) const {
        const json& value = At(key);
        if (!value.is_boolean()) Fail(key, "true or false");
        return value.get<bool>();
    }
    int Int(const char* key) const {
        const json& value = At(key);
        // 3.0 is stored as a floating number and refused; 3000000000 is an integer but above
        // INT_MAX, so it is refused before the cast could change it.
        if (!value.is_number_integer() || value.get<std::int64_t>() < INT_MIN || value.get<std::int64_t>() > INT_MAX) {
            Fail(key, "a whole number");
        }
        return static_cast<int>(value.get<std::int64_t>());
    }
    std::vector<std::string> Strings(const char* key) const {
        const json& value = At(key);
        if (!value.is_array()) Fail(key, "a list of names");
        std::vector<std::string> names;
        for (const json& entry : value) {
            if (!entry.is_string()) Fail(key, "a list of names");
            names.push_back(entry.get<std::string>());
        }
        return names;
    }
    // Enums are stored by name and not by number, so reordering the values does not change what a
    // file means. A name EnumParse does not know is refused, and E{} only serves to look up the
    // type's name for the message.
    template <class E>
    E Enum(const char* key) const {
        const std::string name = String(key);
        const std::optional<E> value = engine::EnumParse<E>(name);
        if (!value) Fail(key, "one of the names of " + std::string(EnumInfoOf(E{}).TypeName()));
        return *value;
    }
    Reader Object(const char* key) const { return Reader(At(key), Path(key)); }
    // Builds the path for messages: key "sex" in the object at "character" gives "character/sex",
    // while a key of the top object, whose path is empty, stands alone.
    std::string Path(const char* key) const { return path_.empty() ? key : path_ + "/" + key; }

    [[noreturn]] void Fail(const char* key, const std::string& expected) const {
        const json& value = *key ? At(key) : object_;
        throw engine::ArgumentError("the saved game's \"" + (*key ? Path(key) : path_) + "\" holds " +
                                    engine::JsonLimits::Excerpt(value) + " where " + expected + " should be");
    }

private:
    const json& object_;
    std::string path_;
};

// Each inner pair starts with a string, which is what makes the JSON library build an object and
// not a list of lists. questionIdentifier is stored under the shorter key "question".
ordered_json RecordJson(const QuestionDAO& record) {
    return {{"date", record.date},           {"timePlayed", record.timePlayed}, {"sessionId", record.sessionId},
            {"chapter", record.chapter},     {"userId", record.userId},         {"question", record.questionIdentifier},
            {"preAnswer", record.preAnswer}, {"postAnswer", record.postAnswer}};
}

}  // namespace

std::string SavedGameState::ToJson() const {
    ordered_json document;
    document["version"] = VERSION;
    document["chapter"] = chapter;
    document["character"] = {{"sex", engine::EnumName(character.sex)},
                             {"name", character.name},
                             {"boyHead", character.boyHead},
                             {"boyUpperbody", character.boyUpperbody},
                             {"boyLowerbody", character.boyLowerbody},
                             {"girlHead", character.girlHead},
                             {"girlUpperbody", character.girlUpperbody},
                             {"girlLowerbody", character.girlLowerbody},
                             {"uniqueEnabled", character.uniqueEnabled},
                             {"sprite", character.sprite}};
    document["guide"] = guide;
    document["values"] = {{"Friends", values[0]}, {"Family", values[1]}, {"Education", values[2]}};
    document["pool"] = pool;
    document["shown"] = shown;
    document["mustHappen"] = mustHappen;
    document["learningFlow"] = learningFlow;
    document["location"] = engine::EnumName(location);
    // With no offers this stays an empty list, which FromJson reads the same way as a file without
    // the key.
    document["offers"] = ordered_json::array();
    for (const Offer& offer : offers) {
        document["offers"].push_back({{"location", engine::EnumName(offer.location)}, {"dilemma", offer.dilemma}});
    }
    document["mapDragged"] = mapDragged;
    document["requirementsCompleted"] = requirementsCompleted;
    document["tutorialsLeft"] = tutorialsLeft;
    document["infoTutorialsShown"] = infoTutorialsShown;
    // Set even when there are no session keys: FromJson requires "session", and the loop alone
    // would write nothing for an empty map.
    document["session"] = ordered_json::object();
    for (const auto& [key, value] : session) document["session"][key] = value;
    ordered_json records = ordered_json::array();
    for (const QuestionDAO& record : questionnaire.records) records.push_back(RecordJson(record));
    document["questionnaire"] = {
        {"questions", questionnaire.questions}, {"preAnswered", questionnaire.preAnswered}, {"records", records}};
    // dump throws on text that is not valid UTF-8, so the strings of the state have to be UTF-8.
    return document.dump(2) + "\n";
}

SavedGameState SavedGameState::FromJson(const std::string& text) {
    if (const std::optional<std::string> deep = engine::JsonLimits::TooDeep(text)) {
        throw engine::ArgumentError("the saved game is not valid JSON: " + *deep);
    }
    json document;
    try {
        document = json::parse(text);
    } catch (const json::exception& error) {
        std::string reason = error.what();
        // The library's messages begin with a tag such as "[json.exception.parse_error.101] ";
        // everything up to and including "] " is cut, and a message without such a tag is kept
        // whole.
        if (const std::size_t close = reason.find("] "); !reason.empty() && reason.front() == '[' && close != std::string::npos) {
            reason.erase(0, close + 2);
        }
        throw engine::ArgumentError("the saved game is not valid JSON: " + reason);
    }
    // A lone number or list is valid JSON too. It is caught here because the top Reader has an
    // empty path, so its message could name nothing.
    if (!document.is_object()) throw engine::ArgumentError("the saved game is not a JSON object");
    const Reader top(document, "");
    // Read before the other fields, so a file with a different layout is reported by its version
    // and not by the first field it lacks.
    const int version = top.Int("version");
    if (version > VERSION) {
        throw engine::ArgumentError("the saved game was written by a newer version of the game (file version " +
                                    std::to_string(version) + "; this game reads version " + std::to_string(VERSION) +
                                    ")");
    }
    if (version != VERSION) {
        throw engine::ArgumentError("the saved game has the unknown file version " + std::to_string(version) +
                                    "; this game reads version " + std::to_string(VERSION));
    }

    SavedGameState state;
    state.chapter = top.String("chapter");
    const Reader character = top.Object("character");
    state.character.sex = character.Enum<Sex>("sex");
    state.character.name = character.String("name");
    // The indices only have to fit an int here; -1 and numbers past the end of a list get through,
    // and it is Apply that holds them against the running chapter.
    state.character.boyHead = character.Int("boyHead");
    state.character.boyUpperbody = character.Int("boyUpperbody");
    state.character.boyLowerbody = character.Int("boyLowerbody");
    state.character.girlHead = character.Int("girlHead");
    state.character.girlUpperbody = character.Int("girlUpperbody");
    state.character.girlLowerbody = character.Int("girlLowerbody");
    state.character.uniqueEnabled = character.Bool("uniqueEnabled");
    state.character.sprite = character.String("sprite");
    state.guide = top.Int("guide");
    const Reader values = top.Object("values");
    state.values = {values.Int("Friends"), values.Int("Family"), values.Int("Education")};
    for (const int value : state.values) {
        // Both ends count: 0 and 100 pass, -1 and 101 refuse the whole file.
        if (value < 0 || value > 100) {
            throw engine::ArgumentError("the saved game's values must be 0 to 100, not " + std::to_string(value));
        }
    }
    state.pool = top.Strings("pool");
    state.shown = top.Strings("shown");
    state.mustHappen = top.Strings("mustHappen");
    state.learningFlow = top.String("learningFlow");
    state.location = top.Enum<LocationType>("location");
    // The one key that may be absent; the list then stays empty. Present with another type, null
    // included, it is refused.
    if (document.contains("offers")) {
        const json& offers = top.At("offers");
        if (!offers.is_array()) top.Fail("offers", "a list of offered dilemmas");
        for (size_t i = 0; i < offers.size(); ++i) {
            const Reader entry(offers[i], "offers/" + std::to_string(i));
            state.offers.push_back({entry.Enum<LocationType>("location"), entry.String("dilemma")});
        }
    }
    state.mapDragged = top.Bool("mapDragged");
    state.requirementsCompleted = top.Strings("requirementsCompleted");
    state.tutorialsLeft = top.Strings("tutorialsLeft");
    state.infoTutorialsShown = top.Strings("infoTutorialsShown");
    const json& session = top.At("session");
    if (!session.is_object()) top.Fail("session", "an object of texts");
    for (const auto& [key, value] : session.items()) {
        if (!value.is_string()) top.Fail("session", "an object of texts");
        state.session.emplace(key, value.get<std::string>());
    }
    const Reader questionnaire = top.Object("questionnaire");
    state.questionnaire.questions = questionnaire.Strings("questions");
    state.questionnaire.preAnswered = questionnaire.Bool("preAnswered");
    const json& records = questionnaire.At("records");
    if (!records.is_array()) questionnaire.Fail("records", "a list of answer records");
    for (size_t i = 0; i < records.size(); ++i) {
        const Reader entry(records[i], "questionnaire/records/" + std::to_string(i));
        // The reference is used only within this pass: the next emplace_back may move the records
        // and leave it dangling.
        QuestionDAO& record = state.questionnaire.records.emplace_back(QuestionDAO::Restored());
        record.date = entry.String("date");
        record.timePlayed = entry.String("timePlayed");
        record.sessionId = entry.String("sessionId");
        record.chapter = entry.String("chapter");
        record.userId = entry.String("userId");
        record.questionIdentifier = entry.String("question");
        record.preAnswer = entry.String("preAnswer");
        record.postAnswer = entry.String("postAnswer");
    }
    return state;
}

}  // namespace Crossway
