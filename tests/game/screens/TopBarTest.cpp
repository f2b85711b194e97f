#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Time.h"
#include "game/core/Dilemma.h"
#include "game/core/TopicInformation.h"
#include "game/screens/DilemmaUI.h"
#include "tests/game/screens/TopBarRig.h"

namespace topbartest {
namespace {

using engine::Vector2;

bool Near(Vector2 a, Vector2 b, float tolerance = 1e-4f) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

// The bar answers a change 2.1 s later: not at 2.05 s, and at 2.1 s the quiz event, the fill, the
// gradient colour; meanwhile the low value wiggles and unlocks its quiz button from the next frame.
TEST_F(TopBarTest, AFallToTheThresholdShowsAfterTwoPointOneSeconds) {
    SetQuietly(GameValueType::Family, 40);
    Build();
    const Vector2 rest = Root(GameValueType::Family).Pivot();
    EXPECT_FALSE(QuizButton(GameValueType::Family).Interactable());

    GameManager::UpdateGameValue(-10, GameValueType::Family);
    runner.Step();
    EXPECT_TRUE(QuizButton(GameValueType::Family).Interactable()) << "unlocked from the next frame";
    EXPECT_FALSE(QuizButton(GameValueType::Friends).Interactable());
    EXPECT_FALSE(QuizButton(GameValueType::Education).Interactable());

    bool moved = false;
    while (runner.RealTime() < 2.05) {
        runner.Step();
        moved |= !Near(Root(GameValueType::Family).Pivot(), rest);
    }
    EXPECT_TRUE(moved) << "the low icon wiggles about its rest pivot";
    EXPECT_FLOAT_EQ(Fill(GameValueType::Family).FillAmount(), 0.5f) << "nothing shows before 2.1 s";
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 0);

    runner.RunFor(0.07);
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 1);
    EXPECT_FLOAT_EQ(Fill(GameValueType::Family).FillAmount(), 0.3f);
    const engine::Color colour = Fill(GameValueType::Family).Color();
    EXPECT_NEAR(colour.r, 0.7f, 1e-4);
    EXPECT_NEAR(colour.g, 0.0f, 1e-4);
    EXPECT_NEAR(colour.b, 0.3f, 1e-4);
    EXPECT_FLOAT_EQ(Fill(GameValueType::Friends).FillAmount(), 0.5f) << "other icons keep theirs";
}

// Each value raises its own event exactly when the new value is at or below the threshold; the
// button follows the stored value; the fill follows the requested value (clamped by the image).
struct ThresholdCase {
    GameValueType type;
    int from;
    int change;
    GameEvent quizEvent;
    bool raised;
    float fill;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << engine::EnumName(c.type) << " " << c.from << (c.change < 0 ? "" : "+") << c.change;
}

class TopBarThresholdTest : public TopBarTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(TopBarThresholdTest, QuizEventAndLockFollowTheThreshold) {
    const ThresholdCase& c = GetParam();
    SetQuietly(c.type, c.from);
    Build();
    GameManager::UpdateGameValue(c.change, c.type);
    runner.RunFor(2.2);
    EXPECT_EQ(CountEvents(c.quizEvent), c.raised ? 1 : 0);
    EXPECT_NEAR(Fill(c.type).FillAmount(), c.fill, 1e-5);
    EXPECT_EQ(QuizButton(c.type).Interactable(), GameManager::GetValue(c.type).CurrentValue() <= 30);
}

INSTANTIATE_TEST_SUITE_P(Values, TopBarThresholdTest,
                         ::testing::Values(ThresholdCase{GameValueType::Friends, 35, -5, GameEvent::QuizFriends, true, 0.30f},
                                           ThresholdCase{GameValueType::Family, 40, -9, GameEvent::QuizFam, false, 0.31f},
                                           ThresholdCase{GameValueType::Education, 45, -16, GameEvent::QuizEducation, true, 0.29f},
                                           ThresholdCase{GameValueType::Family, 30, 5, GameEvent::QuizFam, false, 0.35f},
                                           ThresholdCase{GameValueType::Friends, 5, -10, GameEvent::QuizFriends, true, 0.0f}));

// A low icon that rises above the threshold goes back to its rest pivot at once and stays there;
// its button locks again.
TEST_F(TopBarTest, ARiseAboveTheThresholdStopsTheWiggleAtRest) {
    SetQuietly(GameValueType::Education, 30);
    Build();
    const Vector2 rest{0.5f, 0.5f};
    runner.RunFor(1.0);
    EXPECT_TRUE(QuizButton(GameValueType::Education).Interactable());
    EXPECT_FALSE(Near(Root(GameValueType::Education).Pivot(), rest, 1e-3f));

    GameManager::UpdateGameValue(5, GameValueType::Education);
    runner.Step();
    EXPECT_FALSE(QuizButton(GameValueType::Education).Interactable());
    EXPECT_TRUE(Near(Root(GameValueType::Education).Pivot(), rest));
    runner.RunFor(0.5);
    EXPECT_TRUE(Near(Root(GameValueType::Education).Pivot(), rest));
    EXPECT_EQ(CountEvents(GameEvent::QuizEducation), 0);
}

// The bounce follows the curve over game time from the moment the icon takes its new value, and
// ends on the curve's end (0 here, so the pivot is back at the centre).
TEST_F(TopBarTest, TheBounceFollowsTheCurve) {
    Build();
    GameManager::UpdateGameValue(10, GameValueType::Friends);
    ASSERT_TRUE(runner.RunUntil([&] { return Fill(GameValueType::Friends).FillAmount() > 0.55f; }, 3.0));
    const double start = engine::Time::GameTime();
    float highest = 0;
    while (engine::Time::GameTime() - start < 1.0 - 1e-6) {
        const double elapsed = engine::Time::GameTime() - start;
        const Vector2 pivot = Root(GameValueType::Friends).Pivot();
        EXPECT_FLOAT_EQ(pivot.x, 0.5f);
        EXPECT_NEAR(pivot.y, 0.5f + BOUNCE_HEIGHT * ExpectedBounce(elapsed), 1e-4) << "at " << elapsed << " s";
        highest = std::max(highest, pivot.y);
        runner.Step();
    }
    EXPECT_NEAR(highest, 0.5f + BOUNCE_HEIGHT, 1e-3);
    runner.Step(3);
    EXPECT_TRUE(Near(Root(GameValueType::Friends).Pivot(), {0.5f, 0.5f}));
}

// The 2.1 s delay is game time: a pause holds it, and it goes on after the pause.
TEST_F(TopBarTest, TheDelayStandsStillWhileTheGameIsPaused) {
    Build();
    GameManager::UpdateGameValue(-25, GameValueType::Family);
    runner.RunFor(1.0);
    engine::Time::SetTimeScale(0);
    runner.RunFor(3.0);
    EXPECT_FLOAT_EQ(Fill(GameValueType::Family).FillAmount(), 0.5f);
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 0);
    engine::Time::SetTimeScale(1);
    runner.RunFor(1.0);
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 0);
    runner.RunFor(0.2);
    EXPECT_FLOAT_EQ(Fill(GameValueType::Family).FillAmount(), 0.25f);
    EXPECT_EQ(CountEvents(GameEvent::QuizFam), 1);
}

TEST_F(TopBarTest, TheBackgroundHidesWhileAMinigameRuns) {
    Build();
    engine::SceneObject& background = Find("TopBar/Background");
    GameManager::MiniGameRunning = true;
    runner.Step(2);  // two frames hold at least one physics step
    EXPECT_FALSE(background.ActiveSelf());
    EXPECT_TRUE(Find("TopBar").ActiveInHierarchy());
    GameManager::MiniGameRunning = false;
    runner.Step(2);
    EXPECT_TRUE(background.ActiveSelf());
}

// The guide button: a dilemma with topic information unlocks it and shows the hand; a click opens
// that topic (only the latest one); a dilemma without, or the dilemma closing, locks it again.
TEST_F(TopBarTest, TheGuideButtonFollowsTheOpenDilemma) {
    Build();
    TopicInformation first, second;
    first.SetIdentity("topics/first", "TopicInformation");
    first.headline = "First topic";
    second.SetIdentity("topics/second", "TopicInformation");
    second.headline = "Second topic";
    Dilemma withFirst, withSecond, without;
    withFirst.TopicInformation = &first;
    withSecond.TopicInformation = &second;
    engine::Text& header = *Find("InfoWindow/Header").GetComponent<engine::Text>();

    UI::DilemmaUI::OnDilemmaOpened.Invoke(&withFirst);
    EXPECT_TRUE(GuideButton().Interactable());
    EXPECT_TRUE(Hand().ActiveSelf());
    UI::DilemmaUI::OnDilemmaOpened.Invoke(&withSecond);
    EXPECT_EQ(GuideButton().onClick.ListenerCount(), 1u);
    GuideButton().Press();
    EXPECT_TRUE(UIInfoWindow::isOpened);
    EXPECT_EQ(header.GetText(), "Second topic");

    UI::DilemmaUI::OnDilemmaOpened.Invoke(&without);
    EXPECT_FALSE(GuideButton().Interactable());
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_EQ(GuideButton().onClick.ListenerCount(), 0u);

    UI::DilemmaUI::OnDilemmaOpened.Invoke(&withFirst);
    GameManager::OnGameEvent.Invoke(GameEvent::CloseDilemma);
    EXPECT_FALSE(GuideButton().Interactable());
    EXPECT_FALSE(Hand().ActiveSelf());
    EXPECT_EQ(GuideButton().onClick.ListenerCount(), 0u);
}

TEST_F(TopBarTest, ChoosingAGuideShowsItsPicture) {
    engine::Sprite mom, dad;
    mom.SetIdentity("art/mom.png", "Sprite");
    dad.SetIdentity("art/dad.png", "Sprite");
    manager->GuidingCharacterImages = {{GameManager::GuidingCharacter::Mom, &mom, Sex::Female, "Mom"},
                                       {GameManager::GuidingCharacter::Dad, &dad, Sex::Male, "Dad"}};
    Build();
    GameManager::SelectGuidingCharacter(1);
    EXPECT_EQ(Find("TopBar/Background/Guide").GetComponent<engine::Image>()->GetSprite(), &dad);
}

// An unlocked quiz button starts the database's quiz through the screen manager (none runs here,
// so the request ends at the missing manager); without a quiz the button starts nothing.
TEST_F(TopBarTest, TheQuizButtonStartsTheQuiz) {
    SetQuietly(GameValueType::Family, 20);
    Build();
    try {
        QuizButton(GameValueType::Family).Press();
        ADD_FAILURE() << "the click did not reach the screen manager";
    } catch (const engine::MissingReferenceError& error) {
        EXPECT_NE(std::string(error.what()).find("no screen manager is running"), std::string::npos) << error.what();
    }
}

TEST_F(TopBarTest, WithoutAQuizTheButtonsStartNothing) {
    database.AllQuizzes.clear();
    Build();
    EXPECT_EQ(runner.Log().Count(engine::LogLevel::Warning, "has no quiz to open"), 3);
    EXPECT_NO_THROW(QuizButton(GameValueType::Family).Press());
    EXPECT_EQ(QuizButton(GameValueType::Family).onClick.ListenerCount(), 0u);
}

}  // namespace
}  // namespace topbartest
