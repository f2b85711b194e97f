// The authored colours of the demo's texts and controls against what they sit on, by the WCAG
// contrast ratio: 4.5 for text, 3 for the edge of a control. Colours are read from the template
// files; a see-through colour counts at its worst, over black and over white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/Json.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/core/ContrastRatio.h"

namespace contenttest {
namespace {

struct Rgba {
    double r, g, b, a;
};

Rgba FromHex(const std::string& hex) {
    const auto channel = [&](size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
    return {channel(1), channel(3), channel(5), hex.size() >= 9 ? channel(7) : 1.0};
}

double Luminance(const Rgba& c) { return contenttest::Luminance(c.r, c.g, c.b); }

Rgba Over(const Rgba& top, const Rgba& under) {
    const auto mix = [&](double t, double u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

double Ratio(const Rgba& a, const Rgba& b) {
    return LuminanceRatio(Luminance(a), Luminance(b));
}

// The lowest ratio of front over back, each see-through part taken over black and over white.
double WorstRatio(const Rgba& front, const Rgba& back) {
    double worst = INFINITY;
    for (const Rgba& ground : {Rgba{0, 0, 0, 1}, Rgba{1, 1, 1, 1}}) {
        const Rgba behind = Over(back, ground);
        worst = std::min(worst, Ratio(Over(front, behind), behind));
    }
    return worst;
}

nlohmann::json LoadTemplate(const std::string& name) {
    std::ifstream file(gametest::ContentSubset::BundledContent() / "templates" / (name + ".json"));
    std::stringstream text;
    text << file.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, true, true);
}

// A field of a component on the object at path ("Holder/NameField") inside the template.
std::string Field(const nlohmann::json& root, const std::string& path, const std::string& type, const std::string& field) {
    const nlohmann::json* at = &root;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        const nlohmann::json* next = nullptr;
        if (const auto children = at->find("children"); children != at->end()) {
            for (const nlohmann::json& child : *children) {
                if (child.value("name", "") == name) next = &child;
            }
        }
        if (!next) throw std::runtime_error("no object " + path);
        at = next;
    }
    if (const auto components = at->find("components"); components != at->end()) {
        for (const nlohmann::json& component : *components) {
            if (component.value("type", "") == type && component.contains(field)) return component[field].get<std::string>();
        }
    }
    throw std::runtime_error(path + " has no " + type + " with " + field);
}

struct Pair {
    const char* screen;
    const char* front;  // object path, its component type and colour field
    const char* frontType;
    const char* frontField;
    const char* back;   // the object it sits on, by its Image colour
    double least;
};

const Pair PAIRS[] = {
    // The answers on their plates, at rest and while the card chooses them.
    {"screens/dilemma_screen", "Holder/LeftOption/Select/Label", "Text", "_color", "Holder/LeftOption/Select/Fill", 4.5},
    {"screens/dilemma_screen", "Holder/LeftOption/Select/Label", "DilemmaChoiceUI", "ActiveColor", "Holder/LeftOption/Select/Fill", 4.5},
    {"screens/dilemma_screen", "Holder/RightOption/Select/Label", "DilemmaChoiceUI", "ActiveColor", "Holder/RightOption/Select/Fill", 4.5},
    {"screens/dilemma_screen", "Holder/Question/Text", "Text", "_color", "Holder/Question", 4.5},
    {"screens/dilemma_screen", "Holder/InfoButton/Label", "Text", "_color", "Holder/InfoButton", 4.5},
    // Character creation: the lines on the page, the fields' edges and what is typed in them.
    {"screens/character_creation", "Holder/Title", "Text", "_color", "Holder/Background", 4.5},
    {"screens/character_creation", "Holder/SelectGender", "Text", "_color", "Holder/Background", 4.5},
    {"screens/character_creation", "Holder/Missing", "Text", "_color", "Holder/Background", 4.5},
    {"screens/character_creation", "Holder/NameField", "Image", "_color", "Holder/Background", 3},
    {"screens/character_creation", "Holder/NameField/Text", "Text", "_color", "Holder/NameField/Fill", 4.5},
    {"screens/character_creation", "Holder/NameField/Placeholder", "Text", "_color", "Holder/NameField/Fill", 4.5},
    {"screens/character_creation", "Holder/SelectCharacter/Label", "Text", "_color", "Holder/Background", 4.5},
    {"screens/character_creation", "Holder/SelectCharacter/Guides", "Image", "_color", "Holder/Background", 3},
    {"screens/character_creation", "Holder/SelectCharacter/Guides/Label", "Text", "_color", "Holder/SelectCharacter/Guides/Fill", 4.5},
    {"screens/character_creation", "Holder/Consent/Toggle/Box", "Image", "_color", "Holder/Background", 3},
    {"screens/character_creation", "Holder/Consent/Toggle/Box/Check", "Image", "_color", "Holder/Consent/Toggle/Box/Fill", 3},
    {"screens/character_creation", "Holder/Consent/Toggle/Terms", "Text", "_color", "Holder/Background", 4.5},
};

TEST(AuthoredContrast, EveryListedTextAndControlStandsOutFromWhatItSitsOn) {
    for (const Pair& pair : PAIRS) {
        SCOPED_TRACE(std::string(pair.screen) + ": " + pair.front + " (" + pair.frontField + ") on " + pair.back);
        const nlohmann::json screen = LoadTemplate(pair.screen);
        const Rgba front = FromHex(Field(screen, pair.front, pair.frontType, pair.frontField));
        const Rgba back = FromHex(Field(screen, pair.back, "Image", "_color"));
        EXPECT_GE(WorstRatio(front, back), pair.least);
    }
}

// The measure itself, on pairs with known ratios: it must be able to fail.
TEST(AuthoredContrast, TheRatioMatchesKnownPairs) {
    EXPECT_NEAR(Ratio(FromHex("#000000"), FromHex("#FFFFFF")), 21.0, 1e-6);
    EXPECT_NEAR(Ratio(FromHex("#FFFFFF"), FromHex("#FFFFFF")), 1.0, 1e-6);
    EXPECT_NEAR(Ratio(FromHex("#777777"), FromHex("#FFFFFF")), 4.48, 0.01);
    // The yellow answer on its cream plate that this check was written against.
    EXPECT_LT(WorstRatio(FromHex("#FFEB04FF"), FromHex("#FFF8E1F2")), 1.3);
    // A see-through plate counts at its worst: white text on half-clear black is fine on black only.
    EXPECT_LT(WorstRatio(FromHex("#FFFFFFFF"), FromHex("#00000080")), 4.5);
}

}  // namespace
}  // namespace contenttest
