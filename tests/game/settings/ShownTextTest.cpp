// A text already on screen when the player picks another language for the words: the guide's speech
// bubble shows the new language's words from the next frame on (the pause menu's labels: PauseMenuTest).
#include <gtest/gtest.h>

#include "game/settings/Settings.h"
#include "game/speech/Localization.h"
#include "tests/game/guide/GuidingCharacterRig.h"

namespace {

using Crossway::GameEvent;
using guidetest::GuideRig;

TEST(ShownText, TheGuidesBubbleFollowsTheWordsLanguageWhileItShows) {
    GuideRig rig;
    Crossway::TutorialMessage& map = rig.Message("map", GameEvent::MapOpened, {3});
    GuidingCharacter& guide = rig.AddGuide({&map});
    rig.runner.Step();
    GuideRig::Raise(GameEvent::MapOpened);
    ASSERT_EQ(GuideRig::Bubble(guide), "map (Krio)");

    Crossway::Settings(rig.runner.Platform().Prefs()).SetTextLanguage(Language::English);
    rig.runner.Step();
    EXPECT_EQ(GuideRig::Bubble(guide), "map (English)");
    Crossway::Settings(rig.runner.Platform().Prefs()).SetTextLanguage(Language::Krio);
    rig.runner.Step();
    EXPECT_EQ(GuideRig::Bubble(guide), "map (Krio)");
}

}  // namespace
