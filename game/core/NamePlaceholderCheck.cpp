#include "game/core/NamePlaceholderCheck.h"

#include <algorithm>
#include <cctype>

#include "engine/data/FieldPathVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/PackCheck.h"
#include "game/character/MainCharacterController.h"

namespace Crossway {
namespace {

// Signs a slip of the finger puts where the placeholder's first character belongs.
constexpr std::string_view WRONG_SIGNS = "$%#@*";

// A byte of a word: a letter, a digit or part of a letter outside ASCII (Krio's ɛ, ɔ, ŋ).
bool WordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || std::isalnum(byte);
}

bool Space(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string Lower(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return Lower(c); });
    return lowered;
}

size_t WordEnd(std::string_view text, size_t from) {
    while (from < text.size() && WordByte(text[from])) ++from;
    return from;
}

// One letter left out, added, changed, or two neighbours swapped.
bool OneEditAway(std::string_view a, std::string_view b) {
    if (a == b) return false;
    if (a.size() == b.size()) {
        size_t first = 0;
        while (a[first] == b[first]) ++first;
        if (a.substr(first + 1) == b.substr(first + 1)) return true;
        return first + 1 < a.size() && a[first] == b[first + 1] && a[first + 1] == b[first] &&
               a.substr(first + 2) == b.substr(first + 2);
    }
    if (a.size() + 1 == b.size()) std::swap(a, b);
    if (a.size() != b.size() + 1) return false;
    for (size_t skip = 0; skip < a.size(); ++skip) {
        if (std::string(a.substr(0, skip)) + std::string(a.substr(skip + 1)) == b) return true;
    }
    return false;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

class TextFields final : public engine::FieldPathVisitor {
public:
    TextFields(const engine::PackCheckContext& context, const engine::Asset& asset)
        : context_(context), asset_(asset) {}

protected:
    void Text(const std::string& value) override {
        const std::vector<NamePlaceholderCheck::Slip> slips = NamePlaceholderCheck::Find(value);
        if (slips.empty()) return;
        std::string message;
        for (const NamePlaceholderCheck::Slip& slip : slips) {
            if (!message.empty()) message += "; ";
            message += Quoted(slip.written) + " " + slip.why;
        }
        context_.Warn(asset_, Path(), message);
    }

private:
    const engine::PackCheckContext& context_;
    const engine::Asset& asset_;
};

}  // namespace

std::vector<NamePlaceholderCheck::Slip> NamePlaceholderCheck::Find(std::string_view text) {
    const std::string& word = MainCharacterController::MainCharacterEscapeWord;
    std::vector<Slip> slips;
    if (word.size() < 2) return slips;
    const char sign = word[0];
    const std::string_view letters = std::string_view(word).substr(1);
    const std::string right = "the game puts the player's name only where " + word + " is written exactly";

    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c != sign) {
            // "$ch": the placeholder's letters after a wrong sign, as a word of their own.
            if (WRONG_SIGNS.find(c) != std::string_view::npos && (at == 0 || !WordByte(text[at - 1])) &&
                text.substr(at + 1, letters.size()) == letters && WordEnd(text, at + 1) == at + 1 + letters.size()) {
                slips.push_back({at, std::string(text.substr(at, word.size())),
                                 "starts with " + std::string(1, c) + " instead of " + std::string(1, sign) + ": " +
                                     right + ", so the player reads it as written: write " + word});
            }
            continue;
        }
        const size_t runEnd = WordEnd(text, at + 1);
        if (runEnd < text.size() && text[runEnd] == ';') continue;  // a character entity such as &amp;
        if (text.compare(at, word.size(), word) == 0) {
            if (runEnd == at + word.size()) continue;  // the placeholder, used right
            const std::string_view extra = text.substr(at + word.size(), runEnd - at - word.size());
            slips.push_back({at, std::string(text.substr(at, runEnd - at)),
                             "glues the player's name to " + Quoted(extra) + " (the game replaces " + word +
                                 " even inside a word, so the player reads the name followed by " + Quoted(extra) +
                                 "): put a space or a mark after " + word + ", or remove " + Quoted(extra)});
            continue;
        }

        // The placeholder's letters in other case or with spaces before or between them.
        size_t end = at + 1;
        bool spaced = false;
        bool matched = true;
        for (const char letter : letters) {
            while (end < text.size() && Space(text[end])) {
                spaced = true;
                ++end;
            }
            if (end >= text.size() || Lower(text[end]) != Lower(letter)) {
                matched = false;
                break;
            }
            ++end;
        }
        // With a space, only a word of its own ("& ch,"): "& chips" is ordinary text.
        if (matched && (!spaced || end == text.size() || !WordByte(text[end]))) {
            const size_t shown = spaced ? end : runEnd;
            slips.push_back({at, std::string(text.substr(at, shown - at)),
                             std::string(spaced ? "has a space in it" : "is not in small letters") + ": " + right +
                                 " (small letters, no space), so the player reads it as written: write " + word});
            continue;
        }

        // A letter left out, added, changed or swapped ("&c", "&cch", "&hc").
        const std::string_view run = text.substr(at + 1, runEnd - at - 1);
        // Only at the start of a word: "R&D" and the like are not the placeholder.
        const bool wordStart = at == 0 || !WordByte(text[at - 1]);
        if (wordStart && !run.empty() && run.size() <= letters.size() + 1 && OneEditAway(Lower(run), Lower(letters))) {
            slips.push_back({at, std::string(text.substr(at, runEnd - at)),
                             "is one letter away from " + word + ": " + right +
                                 ", so the player reads it as written: write " + word});
        }
    }
    return slips;
}

void NamePlaceholderCheck::CheckPack(const engine::PackCheckContext& context) {
    for (engine::Asset* asset : context.Assets().All()) {
        if (dynamic_cast<const engine::MediaAsset*>(asset)) continue;
        TextFields fields(context, *asset);
        asset->Fields(fields);
    }
}

}  // namespace Crossway
