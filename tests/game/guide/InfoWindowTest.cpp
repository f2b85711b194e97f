// The info window on a small window of the tests' own: tutorials page by page with their buttons,
// text, picture and speech; which event opens which tutorial and how often; the slide and the pause
// on real time; topic information; closing twice.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "game/core/GameManager.h"
#include "game/speech/Localization.h"
#include "tests/game/guide/InfoWindowRig.h"

namespace {

using Crossway::GameEvent;
using Crossway::GameManager;
using guidetest::InfoWindowRig;
using W = UIInfoWindowAccess;

// --- Pages ---

// What one page shows after a button press.
struct PageState {
    const char* press;  // "", "next" or "prev"
    // Expected UIInfoWindow::pageIndex after the press, counted from 0. The test also uses it to
    // pick the tutorial line whose content must be on screen.
    int page;
    // Expected visibility of the three buttons. With three pages, page 0 offers next, page 1
    // offers prev and next, and page 2 offers prev and exit, so the reader has to reach the last
    // page to get the exit button.
    bool prev, next, exit;
};

// Drives one open window through a table of presses and compares the whole page after each row, so
// a button, text, picture or clip left over from the previous page shows up at the row where it
// went stale.
TEST(InfoWindowPages, ThreePagesWalkWithTheRightButtonsTextPictureAndSpeech) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& tutorial = rig.Tutorial("intro", 3, GameEvent::MapOpened);
    // Set before the window opens, because the clip for page 0 is chosen on entry and is compared
    // below with the female recording.
    GameManager::GuidingCharacterChosen.Gender = Sex::Female;
    window.EnterWindow(&tutorial);

    // The rows build on each other and cannot be reordered: the page goes 0, 1, 2, stays at 2 on a
    // further next, then goes 1, 0 and stays at 0 on a further prev. The two repeated rows are the
    // edge cases at either end.
    const std::vector<PageState> walk = {
        {"", 0, false, true, false},      {"next", 1, true, true, false}, {"next", 2, true, false, true},
        {"next", 2, true, false, true},   // the last page has no next
        {"prev", 1, true, true, false},   {"prev", 0, false, true, false},
        {"prev", 0, false, true, false},  // the first page has no previous
    };
    for (const PageState& state : walk) {
        const std::string step = std::string("after '") + state.press + "' on page " + std::to_string(state.page);
        // The press is turned into a std::string because comparing two const char pointers would
        // compare addresses. The first row has an empty press, so it checks the page that
        // EnterWindow itself left.
        if (std::string(state.press) == "next") window.NextPage();
        if (std::string(state.press) == "prev") window.PrevPage();
        // Fatal on purpose: state.page picks the line compared below, and once the window is on
        // another page the remaining checks and rows would fail for that one reason.
        ASSERT_EQ(UIInfoWindow::pageIndex, state.page) << step;
        EXPECT_EQ(InfoWindowRig::Shown(W::Prev(window)), state.prev) << step;
        EXPECT_EQ(InfoWindowRig::Shown(W::Next(window)), state.next) << step;
        EXPECT_EQ(InfoWindowRig::Shown(W::Exit(window)), state.exit) << step;

        const Crossway::TutorialMessage::TutorialLine& line = tutorial.Lines[static_cast<size_t>(state.page)];
        EXPECT_EQ(W::Header(window)->GetText(), "Tutorial") << "an empty headline reads Tutorial";
        EXPECT_EQ(W::Content(window)->GetText(), line.Line->Text) << "the line's own Text, not a translation";
        // A line without an image must switch the picture's object off, and the next check wants
        // the sprite to be null as well, so the previous page's picture cannot linger.
        EXPECT_EQ(W::Picture(window)->Owner().ActiveSelf(), line._image != nullptr) << step;
        EXPECT_EQ(W::Picture(window)->GetSprite(), line._image) << step;
        EXPECT_EQ(W::Voice(window)->Clip(), line.Line->GetAudioClip(Language::English, Sex::Female)) << step;
        EXPECT_TRUE(W::Voice(window)->IsPlaying()) << step;
    }
    // Turning pages leaves the current tutorial alone; it is cleared by ExitWindow, as the slide
    // test shows.
    EXPECT_EQ(UIInfoWindow::currentTutorial, &tutorial);
}

// With one line, page 0 is both the first and the last page, so neither arrow applies and exit is
// there from the start. The headline given here also shows that the fallback title is used just
// for an empty one.
TEST(InfoWindowPages, AOneLineTutorialShowsOnlyTheExitButton) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& tutorial = rig.Tutorial("single", 1, GameEvent::MapOpened, "Welcome");
    window.EnterWindow(&tutorial);
    EXPECT_FALSE(InfoWindowRig::Shown(W::Prev(window)));
    EXPECT_FALSE(InfoWindowRig::Shown(W::Next(window)));
    EXPECT_TRUE(InfoWindowRig::Shown(W::Exit(window)));
    EXPECT_EQ(W::Header(window)->GetText(), "Welcome");
}

TEST(InfoWindowPages, ARandomTutorialShowsOneRandomPageAndOnlyTheExitButton) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& tutorial = rig.Tutorial("tips", 4, GameEvent::MapOpened);
    tutorial.SelectOneAtRandom = true;
    std::set<int> pages;
    // Fixed seeds keep the draw repeatable from run to run. The window is entered again without
    // being closed, so each entry has to draw a new page and set the buttons while already open.
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        engine::Random::InitState(seed);
        window.EnterWindow(&tutorial);
        // Both bounds are fatal because the index is used on tutorial.Lines a few lines down, and
        // a page outside 0 to 3 would read past the four lines.
        ASSERT_GE(UIInfoWindow::pageIndex, 0);
        ASSERT_LT(UIInfoWindow::pageIndex, 4);
        pages.insert(UIInfoWindow::pageIndex);
        EXPECT_EQ(W::Content(window)->GetText(), tutorial.Lines[static_cast<size_t>(UIInfoWindow::pageIndex)].Line->Text);
        EXPECT_FALSE(InfoWindowRig::Shown(W::Prev(window)));
        EXPECT_FALSE(InfoWindowRig::Shown(W::Next(window)));
        EXPECT_TRUE(InfoWindowRig::Shown(W::Exit(window)));
    }
    // Asks for at least three different pages out of four over the 24 draws. Seeing all four is
    // not required, so the test does not depend on how the generator spreads these seeds.
    EXPECT_GT(pages.size(), 2u) << "the page is drawn at random, not always the same";
}

// The order inside EnterWindow matters here: the line count has to be checked before any state
// changes. Throwing after the pause would leave the time scale at 0 with no open window through
// which to restore it.
TEST(InfoWindowPages, ATutorialWithoutLinesIsRefusedBeforeTheGamePauses) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& tutorial = rig.Tutorial("empty", 0, GameEvent::MapOpened);
    EXPECT_THROW(window.EnterWindow(&tutorial), engine::ArgumentError);
    EXPECT_FALSE(UIInfoWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST(InfoWindowPages, ANewPageStopsTheAudioServiceSpeech) {
    InfoWindowRig rig;
    AudioController& service = rig.AddAudioService();
    UIInfoWindow& window = rig.AddWindow();
    rig.runner.Step();
    // Precondition: the service has to be speaking after the first frame, otherwise finding it
    // silent after EnterWindow would prove nothing.
    ASSERT_TRUE(service.SpeakingAudio->IsPlaying());
    window.EnterWindow(&rig.Tutorial("intro", 2, GameEvent::MapOpened));
    EXPECT_FALSE(service.SpeakingAudio->IsPlaying());
    EXPECT_FALSE(service.MainCharacterSpeakingAudio->IsPlaying());
    EXPECT_TRUE(W::Voice(window)->IsPlaying());
}

// --- Which event opens what ---

// Raises the event and reports whether the window opened on message; closes it again fully.
bool OpensOn(InfoWindowRig& rig, UIInfoWindow& window, GameEvent event, Crossway::TutorialMessage* message) {
    // The result is read straight after the event, with no frame in between, so the listener has
    // to open the window within Invoke itself.
    GameManager::OnGameEvent.Invoke(event);
    const bool opened = UIInfoWindow::isOpened && UIInfoWindow::currentTutorial == message;
    if (UIInfoWindow::isOpened) {
        // ExitWindow only starts the closing slide and isOpened stays true until it ends. The
        // default slide takes 1 s, so 1.2 s gets past it; with a shorter run the next call would
        // find the window still open from this one.
        window.ExitWindow();
        rig.runner.RunFor(1.2);
    }
    return opened;
}

TEST(InfoWindowTriggers, OnlyTheLaterOfTwoMessagesWithTheSameTriggerIsShown) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& earlier = rig.Tutorial("earlier", 1, GameEvent::QuizFam);
    Crossway::TutorialMessage& later = rig.Tutorial("later", 1, GameEvent::QuizFam);
    // Both messages recur, so having been shown cannot be what decides between them. The second
    // round of the loop would catch a window that falls back to the earlier message once the later
    // one has had its turn.
    earlier.Recurring = later.Recurring = true;
    W::Messages(window) = {&earlier, &later, &rig.Tutorial("other", 1, GameEvent::MapOpened)};
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(OpensOn(rig, window, GameEvent::QuizFam, &later)) << i;
    EXPECT_FALSE(earlier.HasBeenShown);
    EXPECT_TRUE(later.HasBeenShown);
    EXPECT_FALSE(OpensOn(rig, window, GameEvent::CloseDilemma, nullptr)) << "an event without a message opens nothing";
}

struct OccurrenceCase {
    const char* name;
    bool recurring;
    std::vector<bool> opens;  // per raise; the last two come after a new game with a fresh window
};
// GoogleTest finds this function by argument-dependent lookup and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const OccurrenceCase& c, std::ostream* os) { *os << c.name; }

class InfoWindowOccurrence : public ::testing::TestWithParam<OccurrenceCase> {};

// Raises 0 and 1 go to the first window, raises 2 and 3 to its replacement. A message that does
// not recur opens at raise 0 and never again, so what is remembered has to outlive the window; a
// recurring one opens at all four raises.
TEST_P(InfoWindowOccurrence, OpensOnTheFirstOccurrenceInTheProcessUnlessRecurring) {
    const OccurrenceCase& c = GetParam();
    InfoWindowRig rig;
    Crossway::TutorialMessage& message = rig.Tutorial("first_dilemma", 2, GameEvent::FirstDilemmaOpen);
    message.Recurring = c.recurring;
    // A pointer rather than a reference, because the window is replaced half way through the
    // raises.
    UIInfoWindow* window = &rig.AddWindow();
    W::Messages(*window) = {&message};
    for (size_t i = 0; i < c.opens.size(); ++i) {
        if (i == 2) {
            // A new game: the window's object goes and the reloaded scene brings a new one.
            engine::Destroy(window->Owner());
            // Gives the destruction a frame to finish before the next window arrives. A window
            // added while another one still holds the instance removes itself, and the later
            // raises would then test nothing.
            rig.runner.Step();
            window = &rig.AddWindow("InfoWindowAgain");
            ASSERT_EQ(UIInfoWindow::instance.Get(), window);
            W::Messages(*window) = {&message};
        }
        EXPECT_EQ(OpensOn(rig, *window, GameEvent::FirstDilemmaOpen, &message), c.opens[i]) << "raise " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InfoWindowOccurrence,
                         ::testing::Values(OccurrenceCase{"OnceInTheWholeRun", false, {true, false, false, false}},
                                           OccurrenceCase{"Recurring", true, {true, true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InfoWindowTriggers, ALaterWindowRemovesItselfAndDoesNotListen) {
    InfoWindowRig rig;
    UIInfoWindow& first = rig.AddWindow("First");
    UIInfoWindow& second = rig.AddWindow("Second");
    engine::SceneObject* secondObject = &second.Owner();
    // The Ref turns false once its object is destroyed, which a plain pointer cannot tell. After
    // the step below, second and secondObject must no longer be used.
    engine::Ref<engine::SceneObject> secondRef(secondObject);
    EXPECT_EQ(UIInfoWindow::instance.Get(), &first);
    rig.runner.Step();
    EXPECT_FALSE(secondRef) << "the copy destroyed its own object";
    Crossway::TutorialMessage& message = rig.Tutorial("map", 1, GameEvent::MapOpened);
    W::Messages(first) = {&message};
    EXPECT_TRUE(OpensOn(rig, first, GameEvent::MapOpened, &message));
}

// --- Slide and pause ---

TEST(InfoWindowSlide, SlidesOnRealTimeWhileGameTimeStandsStill) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    rig.runner.Step();
    EXPECT_FALSE(W::Holder(window)->Owner().ActiveSelf()) << "the window starts closed";
    EXPECT_FALSE(W::Tint(window)->Enabled());
    guidetest::GameTimer& timer = rig.Timer();
    // A probe on game time: 0.25 s would pass early in the opening slide if the clock ran. It has
    // to stay unfinished for the 3.5 s the window is open and finish soon after closing begins.
    timer.Begin(0.25);
    Crossway::TutorialMessage& tutorial = rig.Tutorial("one", 1, GameEvent::MapOpened);

    window.EnterWindow(&tutorial);
    EXPECT_TRUE(UIInfoWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(W::Holder(window)->Owner().ActiveSelf());
    EXPECT_TRUE(W::Tint(window)->Enabled());
    // The panel's rest position is 0 and its closed position is one full height below, so the
    // slide starts at -HEIGHT.
    EXPECT_NEAR(InfoWindowRig::PanelY(window), -InfoWindowRig::HEIGHT, 1e-3);

    rig.runner.RunFor(0.5);
    EXPECT_NEAR(InfoWindowRig::PanelY(window), -InfoWindowRig::HEIGHT / 2, InfoWindowRig::HEIGHT * 0.03)
        << "half way up after half the slide, on real time with the game paused";
    // The tint fades in step with the panel: half of its final alpha of 0.8 is 0.4.
    EXPECT_NEAR(W::Tint(window)->Color().a, 0.4f, 0.03f);
    // Runs far beyond the 1 s slide, so the exact comparisons that follow also show that panel and
    // tint stay put after arriving.
    rig.runner.RunFor(3);
    EXPECT_FLOAT_EQ(InfoWindowRig::PanelY(window), 0);
    EXPECT_FLOAT_EQ(W::Tint(window)->Color().a, 0.8f);
    EXPECT_FALSE(timer.done) << "game time stands still while the window is open";

    // Closing has two stages. The call itself restarts game time, marks the tutorial as shown and
    // drops the tutorial and the clip; isOpened, the holder and the tint are released when the
    // slide ends.
    window.ExitWindow();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f) << "the game runs again as soon as closing starts";
    EXPECT_TRUE(UIInfoWindow::isOpened) << "open until the closing slide ends";
    EXPECT_TRUE(tutorial.HasBeenShown);
    EXPECT_EQ(UIInfoWindow::currentTutorial, nullptr);
    EXPECT_EQ(W::Voice(window)->Clip(), nullptr);
    rig.runner.RunFor(0.5);
    EXPECT_TRUE(timer.done);
    EXPECT_NEAR(InfoWindowRig::PanelY(window), -InfoWindowRig::HEIGHT / 2, InfoWindowRig::HEIGHT * 0.03);
    EXPECT_TRUE(UIInfoWindow::isOpened);
    // Together with the 0.5 s before, this makes 1.1 s, just past the end of the closing slide.
    rig.runner.RunFor(0.6);
    EXPECT_FALSE(UIInfoWindow::isOpened);
    EXPECT_FLOAT_EQ(InfoWindowRig::PanelY(window), -InfoWindowRig::HEIGHT);
    EXPECT_FALSE(W::Holder(window)->Owner().ActiveSelf());
    EXPECT_FALSE(W::Tint(window)->Enabled());
    EXPECT_FLOAT_EQ(W::Tint(window)->Color().a, 0);
}

struct CurveCase {
    const char* name;
    engine::AnimationCurve curve;
    float halfWay;  // panel travel (0 closed .. 1 open) half way through the opening slide
};
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class InfoWindowCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(InfoWindowCurve, ThePanelFollowsTheCurveUnclampedAndEndsExactlyOpen) {
    const CurveCase& c = GetParam();
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    W::Curve(window) = c.curve;
    // A 2 s slide makes the run of 1 s below its exact middle, and the further 1.1 s goes just
    // beyond its end. It also shows that the duration comes from this setting.
    W::AnimTime(window) = 2;
    window.EnterWindow(&rig.Tutorial("one", 1, GameEvent::MapOpened));
    rig.runner.RunFor(1);
    // Turns the panel's height into travel: -HEIGHT gives 0, 0 gives 1, and 0.4 of a height above
    // the open position gives 1.4.
    const float travel = 1 + InfoWindowRig::PanelY(window) / InfoWindowRig::HEIGHT;
    EXPECT_NEAR(travel, c.halfWay, 0.03f);
    rig.runner.RunFor(1.1);
    EXPECT_FLOAT_EQ(InfoWindowRig::PanelY(window), 0);
}

// The panel has to land on 0 whatever the curve says at the end. The empty curve yields 0
// throughout, so the panel jumps on finishing; the overshooting one reaches 1.4 at time 0.5, the
// moment measured, and is still brought back to exactly open.
INSTANTIATE_TEST_SUITE_P(
    Curves, InfoWindowCurve,
    ::testing::Values(CurveCase{"EmptyStaysClosedThenJumps", engine::AnimationCurve(), 0},
                      CurveCase{"Linear", engine::AnimationCurve::Linear(0, 0, 1, 1), 0.5f},
                      CurveCase{"Overshoots", engine::AnimationCurve::Linear(0, 0, 0.5f, 1.4f), 1.4f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoWindowSlide, OpeningDuringTheClosingSlideEndsOpen) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Crossway::TutorialMessage& first = rig.Tutorial("first", 1, GameEvent::MapOpened);
    Crossway::TutorialMessage& second = rig.Tutorial("second", 1, GameEvent::MapOpened);
    window.EnterWindow(&first);
    rig.runner.RunFor(1.1);
    window.ExitWindow();
    // Stops 0.4 s into the 1 s closing slide. If the old slide kept running beside the new one, it
    // would end 0.6 s later and switch the holder off, well within the 2 s that follow.
    rig.runner.RunFor(0.4);
    window.EnterWindow(&second);
    rig.runner.RunFor(2);
    EXPECT_TRUE(UIInfoWindow::isOpened);
    EXPECT_TRUE(W::Holder(window)->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(InfoWindowRig::PanelY(window), 0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(UIInfoWindow::currentTutorial, &second);
}

TEST(InfoWindowSlide, ClosingAClosedWindowFailsAndChangesNothing) {
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    // A scale that is neither 0 nor 1 reveals a failed close that still writes the time scale,
    // whether it pauses or resumes the game.
    engine::Time::SetTimeScale(0.5f);
    try {
        window.ExitWindow();
        FAIL() << "closing a closed window must fail";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Window already closed.");
    }
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_FALSE(UIInfoWindow::isOpened);
    EXPECT_FALSE(W::Holder(window)->Owner().ActiveSelf());

    // Also after a full open and close.
    engine::Time::SetTimeScale(1);
    window.EnterWindow(&rig.Tutorial("one", 1, GameEvent::MapOpened));
    window.ExitWindow();
    rig.runner.RunFor(1.2);
    EXPECT_THROW(window.ExitWindow(), engine::InvalidOperationError);
}

// --- Topic information ---

struct TopicCase {
    const char* name;
    const char* headline;
    bool withSpeech;
    // Selects the written text only. The expected clip is the English recording in each row, the
    // Krio one included.
    Language textLanguage;
    Sex guide;
    const char* header;
    const char* text;  // "" for none
};
void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }

class InfoWindowTopic : public ::testing::TestWithParam<TopicCase> {};

TEST_P(InfoWindowTopic, ShowsTheTopicInTheTextLanguageWithTheGuidesVoiceAndNoPageButtons) {
    const TopicCase& c = GetParam();
    InfoWindowRig rig;
    UIInfoWindow& window = rig.AddWindow();
    Localization::TextLanguage = c.textLanguage;
    GameManager::GuidingCharacterChosen.Gender = c.guide;
    TextWithSpeech* speech = c.withSpeech ? &rig.Text("periods") : nullptr;
    TopicInformation& topic = rig.Topic(c.headline, speech);

    // A tutorial on its middle page first: the topic replaces it but keeps it as the current one.
    Crossway::TutorialMessage& tutorial = rig.Tutorial("intro", 3, GameEvent::MapOpened);
    window.EnterWindow(&tutorial);
    window.NextPage();
    // The middle page hides the exit button, so it is switched on by hand. Finding it still on
    // afterwards shows that opening a topic does not touch it.
    W::Exit(window)->Owner().SetActive(true);
    window.EnterWindow(&topic);

    EXPECT_EQ(W::Header(window)->GetText(), c.header);
    EXPECT_EQ(W::Content(window)->GetText(), c.text);
    EXPECT_EQ(W::Voice(window)->Clip(), speech ? speech->GetAudioClip(Language::English, c.guide) : nullptr);
    EXPECT_EQ(W::Voice(window)->IsPlaying(), speech != nullptr);
    EXPECT_FALSE(W::Picture(window)->Owner().ActiveSelf());
    EXPECT_FALSE(InfoWindowRig::Shown(W::Next(window)));
    EXPECT_FALSE(InfoWindowRig::Shown(W::Prev(window)));
    EXPECT_TRUE(InfoWindowRig::Shown(W::Exit(window))) << "the exit button keeps its visibility";
    // The tutorial was on page 1, so 0 here means that opening the topic reset the index.
    EXPECT_EQ(UIInfoWindow::pageIndex, 0);
    EXPECT_EQ(UIInfoWindow::currentTutorial, &tutorial);
    EXPECT_TRUE(UIInfoWindow::isOpened);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // Compares two truths: a topic without speech must log a warning, and a topic with speech must
    // log none.
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning) > 0, !c.withSpeech)
        << "a topic without speech warns through its own lookup";
}

INSTANTIATE_TEST_SUITE_P(
    Topics, InfoWindowTopic,
    ::testing::Values(
        TopicCase{"KrioTextFemaleGuide", "Periods", true, Language::Krio, Sex::Female, "Periods", "periods (Krio)"},
        TopicCase{"EnglishTextMaleGuide", "Periods", true, Language::English, Sex::Male, "Periods", "periods (English)"},
        TopicCase{"EmptyHeadline", "", true, Language::English, Sex::Male, "Information", "periods (English)"},
        TopicCase{"NoSpeechAsset", "Washing", false, Language::English, Sex::Male, "Washing", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
