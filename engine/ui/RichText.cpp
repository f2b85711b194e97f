/*
 * Parses tagged text in three passes: cut it into tokens, pair closing tags with opening ones,
 * then walk the tokens while tracking the current style. Tokens hold views into the caller's text,
 * so that text must stay alive and unchanged until Parse returns; the runs own copies. A tag
 * rejected by the first or second pass still has its raw characters, which go out as plain text.
 * Strip goes through the same passes, so it drops exactly the tags that Parse applies.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Longer candidates are not tags; bounds the search for '>' so stray '<' stay linear.
constexpr size_t MAX_TAG_LENGTH = 256;

enum class TagKind { Bold, Italic, Color, Size, Link, COUNT };

// A plain token uses only raw. For a tag, the value fields are filled on opening tags only, and
// matched stays false until MatchTags finds a partner; an unmatched tag is written out from raw.
struct Token {
    std::string_view raw;
    bool isTag = false;
    TagKind kind = TagKind::Bold;
    bool closing = false;
    Color color;
    float size = 0;
    std::string link;
    bool matched = false;
};

// Folds ASCII letters only, independent of the locale; bytes of UTF-8 sequences pass through
// unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::optional<TagKind> KindOf(std::string_view name) {
    const std::string lower = Lower(name);
    if (lower == "b") return TagKind::Bold;
    if (lower == "i") return TagKind::Italic;
    if (lower == "color") return TagKind::Color;
    if (lower == "size") return TagKind::Size;
    if (lower == "link") return TagKind::Link;
    return std::nullopt;
}

// A value that opens with a quote must close with the same one: "red" in quotes gives red, while
// mixed quotes give nullopt. The size check stops a lone quote from serving as both ends.
std::optional<std::string_view> Unquote(std::string_view value) {
    if (value.empty() || (value.front() != '"' && value.front() != '\'')) return value;
    if (value.size() < 2 || value.back() != value.front()) return std::nullopt;
    return value.substr(1, value.size() - 2);
}

// Fills the tag fields of a token whose raw text is "<...>"; false when it is no tag we apply.
bool ReadTag(Token& token) {
    std::string_view inner = token.raw.substr(1, token.raw.size() - 2);
    if (!inner.empty() && inner.front() == '/') {
        // The name must follow the slash exactly; a space before '>' makes it an unknown name and
        // so plain text.
        auto kind = KindOf(inner.substr(1));
        if (!kind) return false;
        token.kind = *kind;
        token.closing = true;
        return true;
    }
    const size_t equals = inner.find('=');
    // Without '=' the position is npos, and substr then takes the whole inner text as the name.
    auto kind = KindOf(inner.substr(0, equals));
    if (!kind) return false;
    token.kind = *kind;
    if (*kind == TagKind::Bold || *kind == TagKind::Italic) return equals == std::string_view::npos;
    if (equals == std::string_view::npos) return false;
    auto value = Unquote(inner.substr(equals + 1));
    if (!value || value->empty()) return false;
    switch (*kind) {
        case TagKind::Color: {
            auto color = Color::FromHtml(*value);
            if (!color) return false;
            token.color = *color;
            return true;
        }
        case TagKind::Size: {
            float size = 0;
            const char* end = value->data() + value->size();
            auto [stop, error] = std::from_chars(value->data(), end, size);
            // The whole value must be a number: "30px" stops before the end and is rejected.
            // from_chars also accepts "inf" and "nan", hence the finite check.
            if (error != std::errc() || stop != end || !std::isfinite(size) || size <= 0) return false;
            token.size = size;
            return true;
        }
        case TagKind::Link:
            token.link = std::string(*value);
            return true;
        default:
            return false;
    }
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t plainStart = 0;
    size_t position = 0;
    auto flushPlain = [&](size_t end) {
        if (end <= plainStart) return;
        Token plain;
        plain.raw = text.substr(plainStart, end - plainStart);
        tokens.push_back(std::move(plain));
    };
    while ((position = text.find('<', position)) != std::string_view::npos) {
        // The window starts at '<', so the limit counts both brackets.
        const size_t close = text.substr(position, MAX_TAG_LENGTH).find('>');
        if (close != std::string_view::npos) {
            Token tag;
            tag.raw = text.substr(position, close + 1);
            tag.isTag = true;
            // Plain text is flushed only once a tag is accepted. A rejected candidate leaves
            // plainStart alone, so its characters stay in one token with the text around them.
            if (ReadTag(tag)) {
                flushPlain(position);
                tokens.push_back(std::move(tag));
                position += close + 1;
                plainStart = position;
                continue;
            }
        }
        // Moves one character, not past the '>', so a real tag inside a rejected candidate is
        // still found: in "<x<b>" the search resumes at 1 and reads <b> at 2.
        ++position;  // this '<' is plain text
    }
    flushPlain(text.size());
    return tokens;
}

// Pairs each closing tag with the innermost open tag of its kind; the rest stay plain text.
void MatchTags(std::vector<Token>& tokens) {
    // One stack of token indexes per kind, so a closing tag looks past open tags of other kinds.
    // In "<b><b>x</b>" the second <b> is paired and the first stays text.
    std::array<std::vector<size_t>, static_cast<size_t>(TagKind::COUNT)> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& token = tokens[i];
        if (!token.isTag) continue;
        auto& stack = open[static_cast<size_t>(token.kind)];
        if (!token.closing) {
            stack.push_back(i);
        } else if (!stack.empty()) {
            tokens[stack.back()].matched = true;
            token.matched = true;
            stack.pop_back();
        }
    }
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    MatchTags(tokens);

    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<std::string> links;
    std::vector<TextRun> runs;
    auto append = [&](std::string_view piece) {
        TextRun style;
        style.bold = bold > 0;
        style.italic = italic > 0;
        if (!colors.empty()) style.color = colors.back();
        if (!sizes.empty()) style.size = sizes.back();
        if (!links.empty()) style.link = links.back();
        // SameStyle ignores the text, so a piece in an unchanged style joins the previous run:
        // "a<b></b>c" gives the single run "ac".
        if (runs.empty() || !runs.back().SameStyle(style)) runs.push_back(std::move(style));
        runs.back().text += piece;
    };
    for (const Token& token : tokens) {
        if (!token.isTag || !token.matched) {
            append(token.raw);
            continue;
        }
        // Depth counts rather than flags: in nested bold tags, the inner </b> takes 2 to 1 and the
        // text stays bold.
        const int step = token.closing ? -1 : 1;
        switch (token.kind) {
            case TagKind::Bold: bold += step; break;
            case TagKind::Italic: italic += step; break;
            // The stack can't be empty on a pop, because a matched closing tag has its matched
            // opening tag earlier in the list. Popping brings the enclosing value back.
            case TagKind::Color: token.closing ? colors.pop_back() : colors.push_back(token.color); break;
            case TagKind::Size: token.closing ? sizes.pop_back() : sizes.push_back(token.size); break;
            case TagKind::Link: token.closing ? links.pop_back() : links.push_back(token.link); break;
            case TagKind::COUNT: break;
        }
    }
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string plain;
    for (const TextRun& run : Parse(text)) plain += run.text;
    return plain;
}

}  // namespace engine
