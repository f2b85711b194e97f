// Every screen fits the landscape windows a player may have: the e2e plays run headless on the real
// content in windows of 800x480, 1280x720 and 1920x1080, and each scene of the pack is opened on
// its own, and at each screenshot every visible text and control is measured in screen pixels:
// a text is at least 24 px tall at 1280x720 and its laid-out lines (the renderer's own fonts and
// wrapping) fit its rectangle; a control (a selectable or a draggable card) is at least 48 px in
// its smaller side; no two controls overlap, nor two texts (unless one lies on the other); nothing
// runs off the screen, and nothing lies under an opaque picture drawn later that takes no pointer
// (the guide's bubble over a button). Elements under a graphic drawn later (a dimmer or a window over them) are
// not measured, nor a text in the middle of a fade; in a scroll view only the part inside its
// viewport counts as shown, so a map place scrolled away is not off the screen, and an element
// wholly outside the screen (a questionnaire page slid away) is not shown; one partly outside is.
// Colours are measured by ScreenContrastTest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/host/EngineSystems.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "game/screens/Dragable.h"
#include "tests/game/ScreenBox.h"
#include "tests/game/core/ScreenPlay.h"

namespace contenttest {
namespace {

using gametest::ScreenBox;

constexpr float LEAST_TEXT_PIXELS = 24;     // at 1280x720
constexpr float LEAST_CONTROL_PIXELS = 48;  // at every size
constexpr float SLACK = 1;                  // pixels a box may pass an edge by (rounding)

// Where a rule does not apply, and why: a finding of that kind (any kind when empty) on an element
// whose path contains `path`, at a screenshot of that name (any when empty).
struct Allowed {
    const char* screenshot;
    const char* path;
    const char* check;
    const char* reason;
};
const Allowed ALLOWED[] = {
    {"pre_slide.png", "Questionnaire/Panel/Holder/Question", "off screen",
     "taken while one page slides out and the next slides in; each page at rest is measured on the other screenshots"},
    {"post_slide.png", "Questionnaire/Panel/Holder/Question", "off screen", "as pre_slide.png"},
    {"post_logout_slide.png", "Questionnaire/Panel/Holder/Question", "off screen", "as pre_slide.png"},
    {"mid_drag.png", "Canvas/Dilemma/Holder/", "", "taken while the player drags the card over an option"},
    {"after_drag.png", "Canvas/Dilemma/Holder/", "", "taken while the options fold away under the card after the answer"},
    {"words_sliding.png", "Canvas/HelpWindow/Words/", "",
     "taken while the words sheet slides up past the guide's last words; at rest (words.png) nothing overlaps"},
    {"", "Canvas/Map/Holder/Village/", "under",
     "the village scrolls under the guide, the edge hints and the player's marker; the player drags a place clear"},
    {"", "Canvas/HelpWindow/Words/Sheet/List/Content/", "under", "the word list scrolls; the player drags a word clear of the guide"},
    {"", "Canvas/TopBar/Popup", "under", "a value popup flies from the answer to the top bar over what lies between, for a moment"},
};

bool IsAllowed(const std::string& screenshot, const std::string& path, const std::string& check) {
    for (const Allowed& allowed : ALLOWED) {
        if ((!*allowed.screenshot || screenshot == allowed.screenshot) && path.find(allowed.path) != std::string::npos &&
            (!*allowed.check || check == allowed.check)) {
            return true;
        }
    }
    return false;
}

struct Finding {
    std::string screenshot, element, check, what;
    double amount;  // how far off; the worst is kept per element and check
};

bool Empty(const ScreenBox& box) { return box.right - box.left < 0.5f || box.top - box.bottom < 0.5f; }

ScreenBox Intersect(ScreenBox a, const ScreenBox& b) {
    a.left = std::max(a.left, b.left), a.right = std::min(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom), a.top = std::min(a.top, b.top);
    return a;
}

bool Within(const engine::SceneObject& object, const engine::SceneObject& ancestor) {
    for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
        if (at == &ancestor) return true;
    }
    return false;
}

// The part of the object a scroll view lets show: its box cut to each viewport it is scrolled in.
ScreenBox Shown(const engine::SceneObject& object, ScreenBox box) {
    for (const engine::SceneObject* at = object.Parent(); at; at = at->Parent()) {
        const auto* scroll = at->GetComponent<engine::ScrollRect>();
        if (!scroll || !scroll->IsActiveAndEnabled() || !scroll->Content() || !scroll->Viewport()) continue;
        if (!Within(object, scroll->Content()->Owner())) continue;
        box = Intersect(box, gametest::BoxOf(scroll->Viewport()->Owner()));
    }
    return box;
}

class ScreenLayout {
public:
    ScreenLayout(engine::UiSystem& ui, const std::string& screenshot, float width, float height)
        : ui_(ui), screenshot_(screenshot), width_(width), height_(height) {
        for (engine::Canvas* canvas : ui.CanvasesInDrawOrder()) {
            for (engine::Graphic* graphic : engine::UiSystem::GraphicsInDrawOrder(*canvas)) {
                order_.emplace(graphic, int(order_.size()));
            }
        }
    }

    void Measure(std::vector<Finding>& out, bool atReferenceSize) {
        std::vector<std::pair<ScreenBox, const engine::SceneObject*>> texts, controls;
        for (engine::Canvas* canvas : ui_.CanvasesInDrawOrder()) {
            for (engine::Graphic* graphic : engine::UiSystem::GraphicsInDrawOrder(*canvas)) {
                auto* text = dynamic_cast<engine::Text*>(graphic);
                if (!text || !Visible(*text) || text->GetText().empty() || text->Color().a < 0.99f) continue;
                std::optional<ScreenBox> ink = MeasureText(*text, out, atReferenceSize);
                if (!ink) continue;
                texts.emplace_back(*ink, &text->Owner());
                Under(*ink, *text, out);
            }
            for (engine::Selectable* selectable : canvas->Owner().GetComponentsInChildren<engine::Selectable>()) {
                engine::Graphic* graphic = selectable->TargetGraphic();
                if (!graphic) graphic = selectable->GetComponent<engine::Graphic>();
                if (!graphic || !selectable->IsInteractable() || !Visible(*graphic)) continue;
                if (auto box = MeasureControl(selectable->Owner(), out)) {
                    controls.emplace_back(*box, &selectable->Owner());
                    Under(*box, *graphic, out);
                }
            }
            for (Crossway::UI::Dragable* card : canvas->Owner().GetComponentsInChildren<Crossway::UI::Dragable>()) {
                auto* graphic = card->GetComponent<engine::Graphic>();
                if (!graphic || !card->IsActiveAndEnabled() || !Visible(*graphic)) continue;
                if (auto box = MeasureControl(card->Owner(), out)) {
                    controls.emplace_back(*box, &card->Owner());
                    Under(*box, *graphic, out);
                }
            }
        }
        Overlaps(texts, "text overlap", "overlaps the text", out);
        Overlaps(controls, "control overlap", "overlaps the control", out);
    }

private:
    // Active, not see-through and not under a graphic drawn later that takes the pointer at its
    // centre (a window or dimmer over it). A control over it does not hide it: the two overlap.
    bool Visible(const engine::Graphic& graphic) const {
        if (!graphic.IsActiveAndEnabled() || graphic.Color().a < 0.05f || !graphic.GetRectTransform()) return false;
        const ScreenBox box = Shown(graphic.Owner(), gametest::BoxOf(graphic.Owner()));
        if (Empty(box) || Empty(Intersect(box, ScreenBox{0, 0, width_, height_, ""}))) return false;
        const auto own = order_.find(&graphic);
        if (own == order_.end()) return false;
        const engine::Vector2 centre{(box.left + box.right) / 2, (box.bottom + box.top) / 2};
        for (const engine::Graphic* hit : ui_.RaycastAll(centre)) {
            const auto at = order_.find(hit);
            if (at == order_.end() || at->second <= own->second) continue;
            if (Within(hit->Owner(), graphic.Owner())) continue;
            // A clear control over everything (a dropdown's blocker) hides what is under it.
            if (hit->Color().a < 0.05f || !IsControl(hit->Owner())) return false;
        }
        return true;
    }

    // An opaque picture or fill drawn later over part of the element, that takes no pointer (so
    // Visible does not see it) and is no control (those are overlaps): the guide's bubble over a
    // screen's words, say.
    void Under(const ScreenBox& box, const engine::Graphic& element, std::vector<Finding>& out) const {
        const int own = order_.at(&element);
        const ScreenBox screen{0, 0, width_, height_, ""};
        for (const auto& [graphic, at] : order_) {
            if (at <= own || dynamic_cast<const engine::Text*>(graphic) || !graphic->IsActiveAndEnabled() ||
                graphic->Color().a < 0.9f || !graphic->GetRectTransform()) {
                continue;
            }
            if (Within(graphic->Owner(), element.Owner()) || Within(element.Owner(), graphic->Owner()) ||
                IsControl(graphic->Owner())) {
                continue;
            }
            const ScreenBox over = Intersect(Shown(graphic->Owner(), gametest::BoxOf(graphic->Owner())), screen);
            const ScreenBox shared = Intersect(box, over);
            const float w = shared.right - shared.left, h = shared.top - shared.bottom;
            if (w <= SLACK || h <= SLACK || IsAllowed(screenshot_, graphic->Owner().Path(), "under")) continue;
            char what[80];
            std::snprintf(what, sizeof what, " by %.0f x %.0f px", w, h);
            Add(out, element.Owner(), "under", "lies under " + graphic->Owner().Path() + what, w * h);
        }
    }

    static bool IsControl(const engine::SceneObject& object) {
        for (const engine::SceneObject* at = &object; at; at = at->Parent()) {
            const auto* selectable = at->GetComponent<engine::Selectable>();
            if ((selectable && selectable->IsInteractable()) || at->GetComponent<Crossway::UI::Dragable>()) return true;
        }
        return false;
    }

    void Add(std::vector<Finding>& out, const engine::SceneObject& object, const std::string& check,
             const std::string& what, double amount) const {
        if (!IsAllowed(screenshot_, object.Path(), check)) out.push_back({screenshot_, object.Path(), check, what, amount});
    }

    void OffScreen(const ScreenBox& box, const engine::SceneObject& object, std::vector<Finding>& out) const {
        const float past = std::max({-box.left, box.right - width_, -box.bottom, box.top - height_});
        if (past > SLACK) {
            char what[160];
            std::snprintf(what, sizeof what, "runs %.0f px off the screen (box %.0f,%.0f to %.0f,%.0f, y up)", past,
                          box.left, box.bottom, box.right, box.top);
            Add(out, object, "off screen", what, past);
        }
    }

    // Checks the text's size and fit; returns the box its glyphs cover on the screen.
    std::optional<ScreenBox> MeasureText(engine::Text& text, std::vector<Finding>& out, bool atReferenceSize) const {
        const engine::SceneObject& object = text.Owner();
        const engine::Canvas* canvas = text.GetRectTransform()->GetCanvas();
        const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
        if (atReferenceSize) {
            float least = INFINITY;
            const std::vector<engine::TextRun> runs =
                text.SupportsRichText() ? engine::RichText::Parse(text.GetText()) : std::vector<engine::TextRun>{};
            if (runs.empty()) least = float(text.FontSize());
            for (const engine::TextRun& run : runs) {
                if (run.text.find_first_not_of(" \n\t") == std::string::npos) continue;
                least = std::min(least, run.size.value_or(float(text.FontSize())));
            }
            if (least * scale < LEAST_TEXT_PIXELS - 0.01f) {
                char what[120];
                std::snprintf(what, sizeof what, "its font is %.0f px, below %.0f", least * scale, LEAST_TEXT_PIXELS);
                Add(out, object, "font size", what, LEAST_TEXT_PIXELS - least * scale);
            }
        }
        const engine::TextLayout& layout = text.Layout();
        const engine::Vector2 size = text.GetRectTransform()->Size();
        const float boxWidth = size.x * scale, boxHeight = size.y * scale;
        if (layout.Height() > boxHeight + SLACK) {
            char what[160];
            std::snprintf(what, sizeof what, "its %d line(s) need %.0f px, its box is %.0f px tall", layout.LineCount(),
                          layout.Height(), boxHeight);
            Add(out, object, "clipped", what, layout.Height() - boxHeight);
        }
        if (layout.Width() > boxWidth + SLACK) {
            char what[160];
            std::snprintf(what, sizeof what, "a line needs %.0f px, its box is %.0f px wide", layout.Width(), boxWidth);
            Add(out, object, "clipped", what, layout.Width() - boxWidth);
        }
        // The glyph boxes, from the rectangle's top-left (pixels, y down) to the screen (y up).
        const ScreenBox rect = gametest::BoxOf(object);
        const float sx = boxWidth > 0 ? (rect.right - rect.left) / boxWidth : 1;
        const float sy = boxHeight > 0 ? (rect.top - rect.bottom) / boxHeight : 1;
        std::optional<ScreenBox> ink;
        for (const engine::TextPiece& piece : layout.Pieces()) {
            if (!piece.visible) continue;
            const ScreenBox glyphs{rect.left + piece.x * sx, rect.top - (piece.y + piece.height) * sy,
                                   rect.left + (piece.x + piece.width) * sx, rect.top - piece.y * sy, object.Path()};
            if (!ink) {
                ink = glyphs;
            } else {
                ink->left = std::min(ink->left, glyphs.left), ink->right = std::max(ink->right, glyphs.right);
                ink->bottom = std::min(ink->bottom, glyphs.bottom), ink->top = std::max(ink->top, glyphs.top);
            }
        }
        if (!ink) return std::nullopt;
        const ScreenBox shown = Shown(object, *ink);
        if (Empty(shown)) return std::nullopt;
        OffScreen(shown, object, out);
        return shown;
    }

    std::optional<ScreenBox> MeasureControl(const engine::SceneObject& object, std::vector<Finding>& out) const {
        if (!dynamic_cast<const engine::RectTransform*>(&object.GetTransform())) return std::nullopt;
        const ScreenBox box = gametest::BoxOf(object);
        const ScreenBox shown = Shown(object, box);
        if (Empty(shown)) return std::nullopt;
        const float side = std::min(box.right - box.left, box.top - box.bottom);
        if (side < LEAST_CONTROL_PIXELS - 0.5f) {
            char what[160];
            std::snprintf(what, sizeof what, "%.0f x %.0f px, its smaller side below %.0f", box.right - box.left,
                          box.top - box.bottom, LEAST_CONTROL_PIXELS);
            Add(out, object, "control size", what, LEAST_CONTROL_PIXELS - side);
        }
        OffScreen(shown, object, out);
        return shown;
    }

    // Pairs that share more than a pixel each way, unless one lies on the other.
    void Overlaps(const std::vector<std::pair<ScreenBox, const engine::SceneObject*>>& boxes, const std::string& check,
                  const std::string& verb, std::vector<Finding>& out) const {
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const auto& [a, first] = boxes[i];
                const auto& [b, second] = boxes[j];
                if (Within(*first, *second) || Within(*second, *first)) continue;
                const ScreenBox shared = Intersect(a, b);
                const float w = shared.right - shared.left, h = shared.top - shared.bottom;
                if (w <= SLACK || h <= SLACK) continue;
                char what[80];
                std::snprintf(what, sizeof what, " by %.0f x %.0f px", w, h);
                if (!IsAllowed(screenshot_, second->Path(), check)) Add(out, *first, check, verb + " " + second->Path() + what, w * h);
            }
        }
    }

    engine::UiSystem& ui_;
    std::string screenshot_;
    float width_, height_;
    std::unordered_map<const engine::Graphic*, int> order_;
};

struct WindowSize {
    int width, height;
};
const WindowSize SIZES[] = {{800, 480}, {1280, 720}, {1920, 1080}};

// An e2e play from its first scene, or (no play) a scene of the pack as it opens.
struct Screens {
    const char* play;
    const char* scene;
};
const Screens SCREENS[] = {
    {"intro_to_chapter", ""},  // login, intro, character creation, pre questionnaire, map
    {"first_dilemmas", ""},    // dilemma and its options, cards, info window, community centre
    {"guide", ""},             // the guide and its messages
    {"help", ""},              // help window and its panels, log out
    {"playthrough", ""},       // dilemmas, video, quiz, win and end
    {"settings", ""},          // pause menu, settings panel, quit question
    {"sti_stories", ""},       // STI stories
    {"touching", ""},          // touching quiz
    {"running", ""},           // running game
    {"uterus", ""},            // uterus game
    {"demonstration", ""},     // demonstrations
    {"first_screen", "Main"},  // first-screen layout demo
    {"media", "Media"},        // media demo
    {"", "Login"},
    {"", "Sync"},
};

class Layout : public testing::TestWithParam<std::tuple<Screens, WindowSize>> {};

TEST_P(Layout, EveryTextAndControlFitsTheScreen) {
    const auto& [screens, size] = GetParam();
    const std::string name = std::string(*screens.play ? screens.play : screens.scene) + " at " +
                             std::to_string(size.width) + "x" + std::to_string(size.height);
    const bool reference = size.width == 1280 && size.height == 720;
    std::vector<Finding> findings;
    int visited = 0;
    PlayScreens(screens.play, screens.scene, size.width, size.height,
                [&](engine::EngineSystems& systems, engine::Renderer&, const std::string& screenshot) {
                    ++visited;
                    ScreenLayout(systems.Ui(), screenshot, float(size.width), float(size.height)).Measure(findings, reference);
                });
    ASSERT_GT(visited, 0) << name << ": no screen was shown";
    std::map<std::pair<std::string, std::string>, Finding> worst;
    for (const Finding& finding : findings) {
        const auto key = std::make_pair(finding.element, finding.check);
        if (!worst.count(key) || finding.amount > worst.at(key).amount) worst[key] = finding;
    }
    for (const auto& [key, finding] : worst) {
        ADD_FAILURE() << finding.element << " at " << size.width << "x" << size.height << " (" << finding.screenshot
                      << " of " << (*screens.play ? screens.play : screens.scene) << "): " << finding.what;
    }
}

// Faults put into a real screen (the first-screen demo at 1280x720) are each found and named.
TEST(LayoutFaults, AreNamedWithTheElementAndWhatIsWrong) {
    std::vector<Finding> findings;
    PlayScreens("", "Main", 1280, 720, [&](engine::EngineSystems& systems, engine::Renderer&, const std::string& screenshot) {
        engine::SceneObject* canvas = nullptr;
        for (engine::Canvas* each : systems.Ui().CanvasesInDrawOrder()) {
            if (each->Owner().Find("StartButton")) canvas = &each->Owner();
        }
        ASSERT_NE(canvas, nullptr);
        const auto rect = [&](const char* path) -> engine::RectTransform& {
            return dynamic_cast<engine::RectTransform&>(canvas->Find(path)->GetTransform());
        };
        rect("StartButton").SetSizeDelta({280, 40});             // too thin to tap
        rect("HelpButton").SetAnchoredPosition({-100, -170});    // onto the start button
        rect("NameField").SetAnchoredPosition({600, 90});        // half off the right edge
        canvas->Find("Subtitle")->GetComponent<engine::Text>()->SetFontSize(18);
        canvas->Find("Consent/Label")->GetComponent<engine::Text>()->SetText(
            "I agree to take part in the study, and I have read every line of what it asks and keeps");
        ScreenLayout(systems.Ui(), screenshot, 1280, 720).Measure(findings, true);
    });
    std::map<std::string, std::string> found;  // "path: check" -> what
    for (const Finding& finding : findings) found[finding.element + ": " + finding.check] = finding.what;
    for (const char* expected : {"Canvas/StartButton: control size", "Canvas/StartButton: control overlap",
                                 "Canvas/StartButton/Label: text overlap", "Canvas/NameField: off screen",
                                 "Canvas/Subtitle: font size", "Canvas/Consent/Label: clipped"}) {
        EXPECT_TRUE(found.count(expected)) << expected << " is not reported";
    }
    EXPECT_EQ(found["Canvas/StartButton: control size"], "280 x 40 px, its smaller side below 48");
    EXPECT_EQ(found["Canvas/StartButton: control overlap"], "overlaps the control Canvas/HelpButton by 220 x 40 px");
    EXPECT_EQ(found["Canvas/Subtitle: font size"], "its font is 18 px, below 24");
    EXPECT_EQ(found["Canvas/Consent/Label: clipped"], "its 3 line(s) need 93 px, its box is 76 px tall");
    EXPECT_EQ(found.size(), 6u) << "nothing else on the screen was changed";
}

std::string CaseName(const testing::TestParamInfo<Layout::ParamType>& info) {
    const auto& [screens, size] = info.param;
    return std::string(*screens.play ? screens.play : screens.scene) + "_" + std::to_string(size.width) + "x" +
           std::to_string(size.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout, testing::Combine(testing::ValuesIn(SCREENS), testing::ValuesIn(SIZES)), CaseName);

}  // namespace
}  // namespace contenttest
