/*
 * Runs the top bar that ships with the game through the fixture's lookups, in place of the
 * hand-written scene. LoadBundled loads the template and art as a small pack, instantiates the bar
 * under a new canvas and runs one frame. One test then checks wiring, sizes and overlaps at rest;
 * the other lowers a value and follows the popup, the quiz button and the icon's fill over time.
 */
#include <filesystem>
#include <set>

#include "engine/data/ContentPack.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "game/anim/AnimationSystem.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/screens/TopBarRig.h"
#include "tests/game/ScreenBox.h"

namespace topbartest {

using gametest::BoxOf;
using gametest::Overlap;
using gametest::ScreenBox;

namespace {

namespace fs = std::filesystem;

// The bundled top bar, loaded from a pack of its own with the bundled art and placed on a 1280 x 720
// canvas: it starts cleanly, is laid out readably, and reacts to a change with its own pictures.
class TopBarTemplateTest : public TopBarTest {
protected:
    // Stands in for Build and must come first in each test: it sets the inherited canvas, bar and
    // popup, without which Find has no root.
    void LoadBundled() {
        const fs::path content = gametest::ContentSubset::BundledContent();
        ASSERT_TRUE(fs::exists(content / "templates/screens/top_bar.json")) << content;
        ASSERT_TRUE(fs::exists(content / "art/topbar/family.png")) << "run tools/make_art.sh";
        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "TopBar")
                     .Template("screens/top_bar")
                     .Media("art")
                     .Load(report);
        ASSERT_TRUE(loaded && report.Empty()) << report.Format();
        // The unlocked quiz buttons wiggle through the animation service.
        runner.CreateObject("AnimationSystem").AddComponent<AnimationSystem>();
        // The unlocked quiz buttons wiggle through the animation service.
        runner.CreateObject("AnimationSystem").AddComponent<AnimationSystem>();
        engine::SceneObject& root = runner.CreateObject("Canvas");
        // The template's rectangle is laid out against its parent, so the root needs a
        // RectTransform of its own.
        root.ReplaceTransform<engine::RectTransform>();
        root.AddComponent<engine::Canvas>();
        canvas = &root;
        engine::Instantiate(*loaded->FindTemplate("screens/top_bar"), &root);
        bar = Find("TopBar").GetComponent<UITopBar>();
        popup = Find("TopBar/Popup").GetComponent<GameValueChangeNotify>();
        runner.Step();
    }

    // A member, so that the pack stays loaded while the test uses the bar made from its template
    // and art.
    std::unique_ptr<engine::ContentPack> loaded;
};

TEST_F(TopBarTemplateTest, StartsCleanlyAndIsLaidOutReadably) {
    LoadBundled();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Error), 0);

    // A set, so an icon list that names one value twice in place of another comes out too small
    // and fails the comparison below.
    std::set<GameValueType> types;
    std::vector<ScreenBox> boxes;
    for (const UIGameValue& icon : bar->Icons()) {
        types.insert(icon.type);
        ASSERT_TRUE(icon.rootRect && icon.button && icon.typeIcon) << engine::EnumName(icon.type);
        EXPECT_EQ(icon.typeIcon->GetType(), engine::Image::Type::Filled);
        EXPECT_NE(icon.typeIcon->GetSprite(), nullptr);
        EXPECT_FALSE(icon.button->Interactable()) << "locked while the value is 50";
        boxes.push_back(BoxOf(icon.rootRect->Owner()));
        boxes.push_back(BoxOf(icon.button->Owner()));
    }
    EXPECT_EQ(types, (std::set<GameValueType>{GameValueType::Friends, GameValueType::Family, GameValueType::Education}));
    boxes.push_back(BoxOf(Find("TopBar/Background/Guide")));
    // The hand is inactive at this point, but its box is checked too, so that it has room when it
    // is shown.
    boxes.push_back(BoxOf(Find("TopBar/Background/Hand")));
    EXPECT_FALSE(GuideButton().Interactable());
    EXPECT_FALSE(Hand().ActiveSelf());

    // Boxes are in screen pixels while the minimum size is in units of the 1280-wide canvas. On a
    // screen 1920 wide the factor is 1.5, so 48 units are 72 pixels; the 0.01 allows for rounding.
    const float pixelsPerUnit = engine::Canvas::ScreenSize().x / 1280.0f;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ScreenBox& box = boxes[i];
        EXPECT_GE(box.left, 0) << box.name;
        EXPECT_LE(box.right, engine::Canvas::ScreenSize().x) << box.name;
        EXPECT_LE(box.top, engine::Canvas::ScreenSize().y) << box.name;
        EXPECT_GE((box.right - box.left) / pixelsPerUnit, 48 - 0.01f) << box.name;
        EXPECT_GE((box.top - box.bottom) / pixelsPerUnit, 48 - 0.01f) << box.name;
        // Starting at i + 1 compares each pair once and no box with itself.
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(box, boxes[j])) << box.name << " / " << boxes[j].name;
    }
    for (const engine::Text* text : Find("TopBar").GetComponentsInChildren<engine::Text>(true)) {
        EXPECT_GE(text->FontSize(), 24) << text->Path();
    }
}

TEST_F(TopBarTemplateTest, AFallShowsTheValuesPictureAndUnlocksItsQuiz) {
    LoadBundled();
    // Family goes from 50 to 25.
    GameManager::UpdateGameValue(-25, GameValueType::Family);
    runner.RunFor(0.3);
    engine::Image& picture = *Find("TopBar/Popup").GetComponent<engine::Image>();
    ASSERT_NE(picture.GetSprite(), nullptr);
    EXPECT_EQ(picture.GetSprite()->Name(), "art/topbar/family.png");
    EXPECT_GT(picture.Color().r, picture.Color().g) << "the fall colour";
    // The quiz unlocks already at 0.3 s, well before the icon's fill changes.
    EXPECT_TRUE(QuizButton(GameValueType::Family).Interactable());
    // Brings the time to 2.2 s, just past the 2.1 s at which the icon takes its new fill, here 25
    // / 100 = 0.25.
    runner.RunFor(1.9);
    EXPECT_FLOAT_EQ(Fill(GameValueType::Family).FillAmount(), 0.25f);
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 1);
    // Friends is still at 50, so its colour serves as the one Family had before the fall.
    EXPECT_NE(Fill(GameValueType::Family).Color(), Fill(GameValueType::Friends).Color()) << "the gradient moved";
}

}  // namespace
}  // namespace topbartest
