/*
 * Plays through the character creation screen with its real widgets, in a scene built from the
 * bundled templates, and checks what is shown, heard and recorded at each stage. CreationRig loads
 * the content, builds the scene and offers the player's steps: choosing a sex, typing a name,
 * picking a guide and agreeing to the terms. The choice of sex moves the name field, guide group
 * and confirm button from the holder into one of two side panels, so their paths differ before and
 * after it. The outcome lands in static members of GameManager and MainCharacterController, which
 * the tests read directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Time.h"
#include "engine/data/ContentPack.h"
#include "engine/data/SceneBuilder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerEventData.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/platform/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"
#include "engine/widgets/WidgetTypes.h"
#include "game/GameTypes.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/UiPosition.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/CharacterCreationUI.h"
#include "game/character/MainCharacterController.h"
#include "game/speech/Localization.h"
#include "game/core/DilemmaDatabase.h"
#include "tests/game/ContentSubset.h"
#include "tests/game/character/CreationRig.h"
#include "tests/game/ScreenBox.h"

namespace creationtest {

using gametest::BoxOf;
using gametest::Overlap;
using gametest::ScreenBox;

namespace {

using Crossway::GameEvent;
using Crossway::GameManager;

// How the chapter scene places the screen: the character model from its template, and the
// creation screen on a 1280 x 720 canvas with each customise button bound to its Next operation.
const char* SCENE = R"({"objects": [
  {"name": "Managers", "components": [
    {"type": "GameManager", "Database": "dilemmas/empty", "GuidingCharacterImages": [
      {"GuidingCharacter": "Mom", "Sprite": "art/guides/mom.png", "Gender": "Female", "name": "mom"},
      {"GuidingCharacter": "Nurse_Female", "Sprite": "art/guides/nurse_female.png", "Gender": "Female", "name": "nurse_female"},
      {"GuidingCharacter": "Teacher_Male", "Sprite": "art/guides/teacher_male.png", "Gender": "Male", "name": "teacher_male"}]},
    {"type": "AnimationSystem"}]},
  {"template": "managers/main_character"},
  {"name": "UI", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "_referenceResolution": [1280, 720], "_matchWidthOrHeight": 0.5}],
   "children": [{"template": "screens/character_creation", "overrides": {"children": {"Holder": {"children": {
     "MaleHeadButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextBoyHead"}]}]},
     "MaleUpperButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextBoyUpperBody"}]}]},
     "MaleLowerButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextBoyLowerBody"}]}]},
     "FemaleHeadButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextGirlHead"}]}]},
     "FemaleUpperButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextGirlUpperBody"}]}]},
     "FemaleLowerButton": {"components": [{"type": "ButtonWithAudio", "_onClick": [{"target": "MainCharacter", "method": "NextGirlLowerBody"}]}]}
   }}}}}]}
]})";

// In the order of the guides in SCENE, with the names of their art files. The dropdown puts
// "Choose" first, so GUIDES[i] is option i + 1.
const std::array<const char*, 3> GUIDES = {"mom", "nurse_female", "teacher_male"};

// The bundled creation screen, puppets, character model and art in a pack of their own, with the
// real screen manager, map, audio service, animation system and a game manager offering three guides.
class CreationRig : public Rig {
public:
    // The order matters: types are registered before any content that names them is loaded, and
    // the pack is there before the scene is built from its templates. Failures are thrown because
    // a constructor can't use the ASSERT macros.
    CreationRig() {
        engine::RegisterUiTypes();
        engine::RegisterWidgetTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        RegisterGameTypes();

        loaded = gametest::ContentSubset(runner.Platform().AppDataPath() / "pack", "Creation")
                     .Template("screens/character_creation")
                     .Template("characters/boy")
                     .Template("characters/girl")
                     .Template("managers/main_character")
                     .Template("ui/button")
                     .Assets("puppets")
                     .Assets("anim/puppets")
                     .Assets("texts/creation")
                     .Write("assets/dilemmas/empty.json", R"({"type": "DilemmaDatabase"})")
                     .Media("art")
                     .Load(report);
        if (!loaded || !report.Empty()) throw std::runtime_error(report.Format());

        canvas->SetActive(true);

        // The steps build on each other. All objects must exist before a reference such as a
        // button's target MainCharacter can be resolved, and references are in place before
        // anything is activated.
        engine::SceneBuilder builder(runner.GetWorld().ActiveScene(), loaded.get(), report);
        sceneJson = nlohmann::json::parse(SCENE);
        builder.AddScene(sceneJson, "scenes/Test.json");
        builder.Build();
        builder.ResolveReferences();
        builder.Activate();
        // The builder writes into the same report as the pack load, so a missing template or
        // reference stops the rig here instead of showing up as an odd failure in a test.
        if (!report.Empty()) throw std::runtime_error(report.Format());
        screen = Find("UI/CharacterCreation").GetComponent<CharacterCreationUI>();
        // The chapter opens the creation screen first.
        screens->WindowOpened.Reset(screen);
        runner.Step(2);
    }

    // The tests compare this pointer with the sprite an image holds, so they depend on the pack
    // giving the same object for the same path.
    engine::Sprite* Art(const std::string& name) const { return loaded->Assets().Get<engine::Sprite>(name); }

    // Looks in the active scene first, then among the objects that persist across scenes. A wrong
    // path throws with its name, so callers can use the result without a null check.
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* found = runner.GetWorld().ActiveScene().Find(path);
        if (!found) found = runner.GetWorld().PersistentScene().Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        return *found;
    }
    // Paths here start below the holder. After the choice of sex, the moved controls need the
    // panel in front: NameField becomes LeftPanel/NameField or RightPanel/NameField.
    engine::SceneObject& Part(const std::string& path) { return Find("UI/CharacterCreation/Holder/" + path); }
    template <class T>
    T& Widget(const std::string& path) {
        // The object must have the component, since the pointer is used unchecked.
        return *Part(path).GetComponent<T>();
    }
    // Also false when the part itself is active but one of its parents is hidden.
    bool Shown(const std::string& path) { return Part(path).ActiveInHierarchy(); }
    // Goes through the screen's own reference, not a path, so it works both before and after the
    // button moves into a panel.
    bool ConfirmShown() { return screen->ConfirmButton->Owner().ActiveInHierarchy(); }

    // The player's steps, through the real widgets.
    void ChooseSex(bool female) { Widget<engine::Button>(female ? "FemaleSelect" : "MaleSelect").Press(); }
    // Leaves the field in editing, so a test can look at the state between typing and taking the
    // name. The step hands the injected text to the field.
    void Type(const std::string& text) {
        screen->NameField->ActivateInputField();
        input.InjectText(text);
        runner.Step();
    }
    // Press and release each get a step of their own, so the key is up again and the next call
    // counts as a new press.
    void EndEdit() {
        input.InjectKey(engine::Key::Return, true);
        runner.Step();
        input.InjectKey(engine::Key::Return, false);
        runner.Step();
    }
    // Clears the field first, so the new text replaces the old instead of joining it. With an
    // empty string this takes the name away again, which is how the tests undo that step.
    void EnterName(const std::string& text) {
        screen->NameField->SetText("");
        Type(text);
        EndEdit();
    }
    // Index 0 is the "Choose" entry and means no guide; 1 to 3 are the guides.
    void ChooseGuide(int index) { screen->GuidingCharacterSelect->SetValue(index); }
    // The consent box stays directly under the holder whichever sex is chosen, so this path is
    // good at any time.
    void Agree(bool on) { Widget<engine::Toggle>("Consent/Toggle").SetIsOn(on); }

    engine::Sprite* PictureAt(const std::string& path) { return Widget<engine::Image>(path).GetSprite(); }

    engine::ContentReport report;
    std::unique_ptr<engine::ContentPack> loaded;
    nlohmann::json sceneJson;
    CharacterCreationUI* screen = nullptr;
};

// Checks each pair once, with j always above i: four boxes give six checks. A failure names both
// boxes.
void ExpectApart(const std::vector<ScreenBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].name << " / " << boxes[j].name;
    }
}

// Starting up must log no errors or warnings, and that includes what the rig's constructor did.
// The error messages are printed one by one, so a failure shows what went wrong.
TEST(CharacterCreationStartTest, StartsWithOnlyTheSexChoiceAndTheGuidesListed) {
    CreationRig rig;
    for (const auto& line : rig.runner.Log().Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
    EXPECT_EQ(rig.runner.Log().Count(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(rig.Shown("NameField"));
    EXPECT_FALSE(rig.Shown("SelectCharacter"));
    EXPECT_FALSE(rig.ConfirmShown());
    for (const char* button : {"MaleHeadButton", "MaleUpperButton", "MaleLowerButton", "FemaleHeadButton",
                               "FemaleUpperButton", "FemaleLowerButton"}) {
        EXPECT_FALSE(rig.Shown(button)) << button;
    }
    const auto& options = rig.Widget<engine::Dropdown>("SelectCharacter/Guides").Options();
    // One more than the guides, for the "Choose" entry, which has no picture.
    ASSERT_EQ(options.size(), GUIDES.size() + 1);
    EXPECT_EQ(options[0].text, "Choose");
    EXPECT_EQ(options[0].image, nullptr);
    for (size_t i = 0; i < GUIDES.size(); ++i) {
        EXPECT_EQ(options[i + 1].text, GUIDES[i]);
        EXPECT_EQ(options[i + 1].image, rig.Art(std::string("art/guides/") + GUIDES[i] + ".png"));
    }
    EXPECT_TRUE(rig.Sounding("sfx_GameStart"));
    EXPECT_EQ(rig.sounds->BackgroundAudio->Clip(), rig.named.at("music_Menu_CharacterCreation"));
}

TEST(CharacterCreationStartTest, IsLaidOutReadablyAndThePuppetsWearTheFirstOutfit) {
    CreationRig rig;
    // Screen pixels per unit of the 1280 wide layout. On a screen 2560 pixels wide it would be 2,
    // and a button 96 pixels high would count as 48 units.
    const float unit = engine::Canvas::ScreenSize().x / 1280.0f;
    std::vector<ScreenBox> boxes;
    for (const char* path : {"Title", "SelectGender", "MaleSelect", "FemaleSelect", "MaleHeadButton", "MaleUpperButton",
                             "MaleLowerButton", "FemaleHeadButton", "FemaleUpperButton", "FemaleLowerButton", "NameField",
                             "SelectCharacter/Label", "SelectCharacter/Guides", "SelectCharacter/GuidePicture", "Confirm",
                             "Consent"}) {
        // Parts that are still hidden are measured too, such as the name field, so a clash is
        // found even where the parts are not yet on screen together.
        boxes.push_back(BoxOf(rig.Part(path)));
        const ScreenBox& box = boxes.back();
        EXPECT_GE(box.left, 0) << path;
        EXPECT_GE(box.bottom, 0) << path;
        EXPECT_LE(box.right, engine::Canvas::ScreenSize().x) << path;
        EXPECT_LE(box.top, engine::Canvas::ScreenSize().y) << path;
        // Only what the player can press needs the minimum size of 48 units; titles and pictures
        // may be smaller. The 0.01 allows for rounding.
        if (rig.Part(path).GetComponent<engine::Selectable>()) {
            EXPECT_GE((box.right - box.left) / unit, 48 - 0.01f) << path;
            EXPECT_GE((box.top - box.bottom) / unit, 48 - 0.01f) << path;
        }
    }
    // All sixteen boxes against each other, which makes 120 pairs.
    ExpectApart(boxes);
    const ScreenBox box = BoxOf(rig.Part("Consent/Toggle/Box"));
    EXPECT_GE((box.top - box.bottom) / unit, 48 - 0.01f) << "the consent box is a touch target";
    // The argument includes texts on inactive objects, so hidden labels have to be readable as
    // well.
    for (const engine::Text* text : rig.Find("UI/CharacterCreation").GetComponentsInChildren<engine::Text>(true)) {
        EXPECT_GE(text->FontSize(), 24) << text->Path();
    }

    // Both puppets show the first head and outfit of the model, the girl without her unique part.
    EXPECT_EQ(rig.PictureAt("MaleSelect/Puppet/Head"), rig.Art("art/puppets/boy_head_1.png"));
    EXPECT_EQ(rig.PictureAt("MaleSelect/Puppet/ThighRgt/LegRgt"), rig.Art("art/puppets/boy_lower_1_leg_right.png"));
    EXPECT_EQ(rig.PictureAt("FemaleSelect/Puppet/UpperLeftArm/LowerLftArm"), rig.Art("art/puppets/girl_upper_1_lowerarm_left.png"));
    EXPECT_FALSE(rig.Part("FemaleSelect/Puppet/Unique").ActiveSelf());
    auto& animation = *rig.Part("FemaleSelect/Puppet").GetComponent<engine::Animation>();
    for (const char* clip : {"Idle", "Runnning", "Jumping", "Cheer"}) EXPECT_NE(animation.Clip(clip), nullptr) << clip;
    EXPECT_TRUE(animation.IsPlaying("Idle"));
}

// Each press moves one part of one puppet to its next look and wraps at the end. There are two
// lower outfits, so the second press is back at the first, and three heads, so the third press is.
TEST(CharacterCreationStartTest, TheCustomiseButtonsDressTheirPuppet) {
    CreationRig rig;
    rig.ChooseSex(true);
    rig.Widget<engine::Button>("FemaleLowerButton").Press();
    EXPECT_EQ(rig.PictureAt("FemaleSelect/Puppet/Waist"), rig.Art("art/puppets/girl_lower_2_waist.png"));
    // This part follows the lower outfit: on with the second one, off again with the first.
    EXPECT_TRUE(rig.Part("FemaleSelect/Puppet/Unique").ActiveSelf()) << "the dress bodice comes with the second outfit";
    rig.Widget<engine::Button>("FemaleLowerButton").Press();
    EXPECT_EQ(rig.PictureAt("FemaleSelect/Puppet/ThighLft"), rig.Art("art/puppets/girl_lower_1_thigh_left.png"));
    EXPECT_FALSE(rig.Part("FemaleSelect/Puppet/Unique").ActiveSelf());
    for (int i = 0; i < 3; ++i) rig.Widget<engine::Button>("FemaleHeadButton").Press();
    EXPECT_EQ(rig.PictureAt("FemaleSelect/Puppet/Head"), rig.Art("art/puppets/girl_head_1.png")) << "three heads wrap";
    rig.Widget<engine::Button>("FemaleUpperButton").Press();
    EXPECT_EQ(rig.PictureAt("FemaleSelect/Puppet/Torso"), rig.Art("art/puppets/girl_upper_2_torso.png"));
    EXPECT_EQ(rig.PictureAt("MaleSelect/Puppet/Torso"), rig.Art("art/puppets/boy_upper_1_torso.png")) << "the boy is untouched";
}

// The sex choice, for either sex: which panel takes the controls, which buttons show.
struct SexCase {
    // Shared by the tests for choosing and for confirming. The panel is where the controls move
    // for that sex, while chosen and other are the cards of the picked and the refused puppet.
    const char* name;
    bool female;
    const char* panel;
    const char* chosen;
    const char* other;
};

class CharacterCreationSexTest : public ::testing::TestWithParam<SexCase> {};

TEST_P(CharacterCreationSexTest, ChoosingShowsTheNameAndThatSexsButtonsAndLocksTheOther) {
    const SexCase& c = GetParam();
    CreationRig rig;
    const std::string sex = c.female ? "Female" : "Male";
    const std::string otherSex = c.female ? "Male" : "Female";
    // Read before the choice, while the field is still directly under the holder. This path is
    // gone once the field has moved.
    const engine::Vector3 nameAt = UiPosition::World(rig.Part("NameField").GetTransform());
    rig.ChooseSex(c.female);
    EXPECT_TRUE(rig.screen->GenderSet);
    EXPECT_EQ(rig.screen->Sex, c.female ? Sex::Female : Sex::Male);
    const std::string panel = std::string(c.panel) + "/";
    EXPECT_FALSE(rig.Shown("SelectGender"));
    EXPECT_TRUE(rig.Shown(panel + "NameField"));
    EXPECT_FALSE(rig.Shown(panel + "SelectCharacter"));
    EXPECT_FALSE(rig.Shown(panel + "Confirm"));
    // Compares addresses, so the screen must refer to the very object now in the panel, not to a
    // copy with the same name.
    EXPECT_EQ(&rig.screen->NameField->Owner(), &rig.Part(panel + "NameField"));
    EXPECT_EQ(rig.screen->SelectCharacter.Get(), &rig.Part(panel + "SelectCharacter"));
    EXPECT_EQ(&rig.screen->ConfirmButton->Owner(), &rig.Part(panel + "Confirm"));
    // The field has a new parent but must not jump on screen, so its world position has to match
    // the one from before the choice.
    const engine::Vector3 nameNow = UiPosition::World(rig.Part(std::string(c.panel) + "/NameField").GetTransform());
    EXPECT_NEAR(nameNow.x, nameAt.x, 0.01f);
    EXPECT_NEAR(nameNow.y, nameAt.y, 0.01f);
    for (const char* part : {"HeadButton", "UpperButton", "LowerButton"}) {
        EXPECT_TRUE(rig.Shown(sex + part)) << part;
        EXPECT_FALSE(rig.Shown(otherSex + part)) << part;
    }
    EXPECT_TRUE(rig.Sounding("ui_CharacterSelect"));
    EXPECT_FALSE(rig.Widget<engine::Button>(c.other).Interactable());
    EXPECT_TRUE(rig.Widget<engine::Button>(c.chosen).Interactable());

    // Gives the cards time to finish scaling, the chosen one up to 1.3 and the other down to
    // nothing. The boxes below are measured after that, when the card takes up the most room.
    rig.runner.RunFor(0.75);
    EXPECT_NEAR(rig.Part(c.chosen).GetTransform().LocalScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(rig.Part(c.other).GetTransform().LocalScale().x, 0.0f, 1e-4f);
    // The grown card keeps clear of the centre column and of its own buttons.
    std::vector<ScreenBox> boxes{BoxOf(rig.Part(c.chosen))};
    for (const char* part : {"NameField", "SelectCharacter/Guides", "SelectCharacter/GuidePicture", "Confirm"}) {
        boxes.push_back(BoxOf(rig.Part(std::string(c.panel) + "/" + part)));
    }
    for (const char* part : {"HeadButton", "UpperButton", "LowerButton"}) boxes.push_back(BoxOf(rig.Part(sex + part)));
    ExpectApart(boxes);

    // The other sex can no longer be chosen, neither by its locked button nor by a call.
    engine::PointerEventData click;
    // The click goes straight to the button's handler, so it is the locked state that has to
    // refuse it. The direct call after it skips the button, so there the screen itself has to hold
    // to the first choice.
    rig.Widget<engine::Button>(c.other).OnPointerClick(click);
    rig.screen->SelectGender(!c.female);
    EXPECT_EQ(rig.screen->Sex, c.female ? Sex::Female : Sex::Male);
    EXPECT_NE(rig.Part(c.panel).Find("NameField"), nullptr) << "the controls stay in the first panel";
    EXPECT_FALSE(rig.Shown(otherSex + "HeadButton"));
}

INSTANTIATE_TEST_SUITE_P(Sexes, CharacterCreationSexTest,
                         ::testing::Values(SexCase{"Female", true, "LeftPanel", "FemaleSelect", "MaleSelect"},
                                           SexCase{"Male", false, "RightPanel", "MaleSelect", "FemaleSelect"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterCreationNameTest, TheNameIsTakenWhenEditingEndsAndEachKeystrokeSounds) {
    CreationRig rig;
    rig.ChooseSex(true);
    // The choice made a sound of its own. After a second of quiet, the tap sound heard below can
    // only come from typing.
    rig.runner.RunFor(1);
    ASSERT_FALSE(rig.Sounding("ui_CharacterTap"));
    rig.Type("Am");
    EXPECT_TRUE(rig.Sounding("ui_CharacterTap"));
    // The field already holds the text, but the screen takes it over only when editing ends. Until
    // then the guide group stays hidden too.
    EXPECT_EQ(rig.screen->CharacterName, "") << "not taken while typing";
    EXPECT_FALSE(rig.Shown("LeftPanel/SelectCharacter"));
    rig.EndEdit();
    EXPECT_EQ(rig.screen->CharacterName, "Am");
    EXPECT_TRUE(rig.screen->NameSet);
    EXPECT_TRUE(rig.Shown("LeftPanel/SelectCharacter"));

    rig.EnterName("   ");
    EXPECT_TRUE(rig.screen->NameSet) << "spaces count as a name";
    // Clears the name through the field in the panel, to show that the moved field still reports
    // to the screen.
    rig.Widget<engine::InputField>("LeftPanel/NameField").ActivateInputField();
    rig.Widget<engine::InputField>("LeftPanel/NameField").SetText("");
    rig.EndEdit();
    EXPECT_FALSE(rig.screen->NameSet);
    // Losing the name unsets NameSet but doesn't step back: the guide group appears with the first
    // name and is not hidden again by an empty one.
    EXPECT_TRUE(rig.Shown("LeftPanel/SelectCharacter")) << "the guide group stays once shown";
}

// The confirm button shows after the last of name, guide and terms (in any order after the sex),
// and one undo hides it again.
enum class Step { Name, Guide, Terms };

struct ReadyCase {
    // The order in which the three steps are done after the choice of sex, and the one that is
    // then taken back and done again.
    const char* name;
    std::array<Step, 3> order;
    Step undo;
};

class CharacterCreationReadyTest : public ::testing::TestWithParam<ReadyCase> {};

// The fourth condition is the sex. The guide and the terms are first set without it, which must
// not be enough, then cleared, and then all three steps are done in the order of the case.
TEST_P(CharacterCreationReadyTest, ConfirmShowsOnlyWhileAllFourAreSet) {
    const ReadyCase& c = GetParam();
    CreationRig rig;
    // With set false, each step is put back: an empty name, the "Choose" entry, or an unticked
    // box.
    auto apply = [&](Step step, bool set) {
        switch (step) {
            case Step::Name: rig.EnterName(set ? "Ama" : ""); break;
            case Step::Guide: rig.ChooseGuide(set ? 1 : 0); break;
            case Step::Terms: rig.Agree(set); break;
        }
    };
    // In the confirm button's place, the first thing still missing: the name, the guide, the terms.
    std::set<Step> done;
    // The text language is static and decides the wording of the line, so it is fixed before any
    // English text is compared.
    Localization::TextLanguage = Language::English;
    // The line asks for the first missing item in the fixed order name, guide, terms, whatever
    // order the player works in. In the TermsGuideName case it asks for the name until the last
    // step. With nothing missing the line must be hidden.
    auto expectMissingLine = [&](const std::string& when) {
        engine::Text& line = *rig.screen->MissingText;
        const char* expected = !done.count(Step::Name)    ? "Type your name to go on"
                               : !done.count(Step::Guide) ? "Choose your guide to go on"
                               : !done.count(Step::Terms) ? "Tick the box below to agree and go on"
                                                          : nullptr;
        EXPECT_EQ(line.Owner().ActiveInHierarchy(), expected != nullptr) << when;
        if (expected) {
            EXPECT_EQ(line.GetText(), expected) << when;
        }
    };
    for (Step step : c.order) {
        if (step == Step::Name) continue;  // the name field shows only once a sex is chosen
        apply(step, true);
        EXPECT_FALSE(rig.ConfirmShown());
        EXPECT_FALSE(rig.screen->MissingText->Owner().ActiveInHierarchy()) << "the sex prompt speaks first";
    }
    rig.ChooseSex(true);
    rig.runner.Step();
    // Clears what the loop above has set, so that the main loop starts with nothing done and its
    // first check expects the line about the name.
    for (Step step : c.order) apply(step, false);
    ASSERT_FALSE(rig.ConfirmShown());
    for (size_t i = 0; i < c.order.size(); ++i) {
        // Checked before each step, so the button is seen hidden with none, one and two of the
        // three done.
        EXPECT_FALSE(rig.ConfirmShown()) << "before step " << i;
        expectMissingLine("before step " + std::to_string(i));
        apply(c.order[i], true);
        done.insert(c.order[i]);
    }
    EXPECT_TRUE(rig.ConfirmShown());
    expectMissingLine("all set");
    EXPECT_TRUE(rig.Sounding("ui_ButtonClick")) << "the toggle clicks";
    apply(c.undo, false);
    done.erase(c.undo);
    EXPECT_FALSE(rig.ConfirmShown());
    expectMissingLine("undone");
    // The line is one of the game's texts: it follows the text language.
    Localization::TextLanguage = Language::Krio;
    // The line gets its text when readiness is worked out, so the screen is asked to do that again
    // after the language has changed.
    rig.screen->CheckAndSetPlayReady();
    // None of the three English lines contains these letters, so finding them shows that the text
    // was really swapped, whichever line is up.
    EXPECT_NE(rig.screen->MissingText->GetText().find("fɔ"), std::string::npos) << rig.screen->MissingText->GetText();
    // Put back because the language is static and would otherwise stay changed beyond this test.
    Localization::TextLanguage = Language::English;
    if (c.undo == Step::Guide) {
        // Going back to "Choose" also empties the picture beside the list.
        EXPECT_EQ(rig.PictureAt("LeftPanel/SelectCharacter/GuidePicture"), nullptr);
    }
    apply(c.undo, true);
    EXPECT_TRUE(rig.ConfirmShown());
}

// All six orders of the three steps. Each step is the one undone in two of them.
INSTANTIATE_TEST_SUITE_P(
    Orders, CharacterCreationReadyTest,
    ::testing::Values(ReadyCase{"NameGuideTerms", {Step::Name, Step::Guide, Step::Terms}, Step::Name},
                      ReadyCase{"NameTermsGuide", {Step::Name, Step::Terms, Step::Guide}, Step::Guide},
                      ReadyCase{"GuideNameTerms", {Step::Guide, Step::Name, Step::Terms}, Step::Terms},
                      ReadyCase{"GuideTermsName", {Step::Guide, Step::Terms, Step::Name}, Step::Name},
                      ReadyCase{"TermsNameGuide", {Step::Terms, Step::Name, Step::Guide}, Step::Guide},
                      ReadyCase{"TermsGuideName", {Step::Terms, Step::Guide, Step::Name}, Step::Terms}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterCreationReadyTest, AGuidePickedSelectsItAndShowsItsPicture) {
    CreationRig rig;
    rig.ChooseSex(false);
    // Option 2 is the second guide, GUIDES[1], because "Choose" takes option 0.
    rig.ChooseGuide(2);
    EXPECT_EQ(GameManager::GuidingCharacterChosen.name, GUIDES[1]);
    EXPECT_EQ(rig.PictureAt("RightPanel/SelectCharacter/GuidePicture"), rig.Art("art/guides/nurse_female.png"));
    EXPECT_EQ(rig.Count(GameEvent::SelectGuardian), 1);
    // Going back to "Choose" is not a selection: the guide picked before stays and no second event
    // is sent. This is why the confirm button needs its own check that a guide is set.
    rig.ChooseGuide(0);
    EXPECT_EQ(GameManager::GuidingCharacterChosen.name, GUIDES[1]) << "Choose leaves the guide as it was";
    EXPECT_EQ(rig.Count(GameEvent::SelectGuardian), 1);
}

// Confirming, for either sex: greeting, celebration, the character written, the analytics event,
// and the game starting 3 s of game time later.
class CharacterCreationConfirmTest : public ::testing::TestWithParam<SexCase> {};

TEST_P(CharacterCreationConfirmTest, GreetsCelebratesRecordsAndStartsTheGame) {
    const SexCase& c = GetParam();
    CreationRig rig;
    const std::string sex = c.female ? "Female" : "Male";
    rig.ChooseSex(c.female);
    rig.EnterName("Ama");
    rig.ChooseGuide(3);
    rig.Agree(true);
    // Lets the sounds and movements of the earlier steps run out, so that what is heard after the
    // press comes from confirming.
    rig.runner.RunFor(1);
    ASSERT_TRUE(rig.ConfirmShown());
    ASSERT_FALSE(rig.Sounding("sfx_CelebrateCharacter"));

    // Holds what was true at the moment the event fired. The defaults are values the checks
    // reject, so an event that never comes fails the test instead of passing unseen.
    struct AtEvent {
        std::string title;
        bool celebrating = true;
        std::string modelName = "unset";
    } atEvent;
    // The listener runs inside the button press, between the steps of confirming. That is the only
    // place where their order can be seen, since all of them are done when Press returns.
    GameManager::OnGameEvent.AddListener(*rig.canvas, [&](GameEvent e) {
        if (e != GameEvent::CharacterCreated) return;
        atEvent.title = rig.Widget<engine::Text>("Title").GetText();
        atEvent.celebrating = rig.Sounding("sfx_CelebrateCharacter");
        atEvent.modelName = MainCharacterController::CharacterName;
    });
    // The target of the card's move, read before the press starts it.
    const engine::Vector3 endAt = UiPosition::World(rig.Part("EndPosition").GetTransform());
    rig.Widget<engine::Button>(std::string(c.panel) + "/Confirm").Press();

    EXPECT_EQ(atEvent.title, "Welcome Ama!") << "the greeting comes first";
    EXPECT_FALSE(atEvent.celebrating) << "the cheer sound follows the event";
    // A listener on this event can't yet read the new name from MainCharacterController. Whoever
    // needs it has to wait until the press has been handled.
    EXPECT_EQ(atEvent.modelName, "") << "the character is written after the event";
    EXPECT_TRUE(rig.Sounding("sfx_CelebrateCharacter"));
    EXPECT_EQ(rig.Count(GameEvent::CharacterCreated), 1);
    for (const std::string& path : {std::string(c.panel) + "/Confirm", std::string(c.panel) + "/NameField",
                                   std::string(c.panel) + "/SelectCharacter", std::string("Consent")}) {
        EXPECT_FALSE(rig.Shown(path)) << path;
    }
    for (const char* part : {"HeadButton", "UpperButton", "LowerButton"}) {
        EXPECT_FALSE(rig.Shown(std::string("Male") + part));
        EXPECT_FALSE(rig.Shown(std::string("Female") + part));
    }
    // Both cards lose their click handlers, so pressing one during the celebration can't choose a
    // sex again.
    EXPECT_EQ(rig.Widget<engine::Button>("MaleSelect").onClick.ListenerCount(), 0u);
    EXPECT_EQ(rig.Widget<engine::Button>("FemaleSelect").onClick.ListenerCount(), 0u);
    EXPECT_TRUE(rig.Part(std::string(c.chosen) + "/Puppet").GetComponent<engine::Animation>()->IsPlaying("Cheer"));
    EXPECT_TRUE(rig.Widget<engine::ParticleSystem>("Celebrate").IsPlaying());

    EXPECT_EQ(MainCharacterController::CharacterName, "Ama");
    EXPECT_EQ(MainCharacterController::Gender, c.female ? Sex::Female : Sex::Male);
    // The sprite recorded for the character is the one on the chosen card itself, not a part of
    // the puppet on it.
    EXPECT_EQ(MainCharacterController::CharacterSprite, rig.PictureAt(c.chosen));
    ASSERT_EQ(rig.runner.Analytics().Count("player_created"), 1);
    const auto& sent = rig.runner.Analytics().Last();
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("player_sex")), sex);
    // Option 3 of the list is the third guide, sent under its name.
    EXPECT_EQ(std::get<std::string>(sent.parameters.at("player_guiding_characer")), "teacher_male");
    EXPECT_EQ(sent.parameters.size(), 2u);
    EXPECT_TRUE(rig.runner.Log().Contains(engine::LogLevel::Info, "(Analytics) player_created: <i>Ok</i>"));

    // The start waits in game time; the card's move runs in real time.
    engine::Time::SetTimeScale(0);
    // Longer than the wait of three seconds, but at scale 0 none of it counts towards the start.
    // The card, which moves in real time, has long arrived and reached its scale of 1.5.
    rig.runner.RunFor(4);
    EXPECT_FALSE(GameManager::GameStarted);
    const engine::Vector3 cardAt = UiPosition::World(rig.Part(c.chosen).GetTransform());
    EXPECT_NEAR(cardAt.x, endAt.x, 0.01f);
    EXPECT_NEAR(cardAt.y, endAt.y, 0.01f);
    EXPECT_NEAR(rig.Part(c.chosen).GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_NEAR(rig.Part(c.other).GetTransform().LocalScale().x, 0.0f, 1e-4f);
    engine::Time::SetTimeScale(1);
    // With 2.9 seconds of game time nothing may have started. RunUntil then allows 0.2 more, so
    // the start has to fall between 2.9 and 3.1 seconds.
    rig.runner.RunFor(2.9);
    EXPECT_FALSE(GameManager::GameStarted);
    EXPECT_FALSE(rig.map->IsOpen());
    ASSERT_TRUE(rig.runner.RunUntil([] { return GameManager::GameStarted; }, 0.2));
    // Starting the game opens the map, sends the questionnaire event and changes the music, all of
    // it by the step in which GameStarted turns true.
    EXPECT_TRUE(rig.map->IsOpen());
    EXPECT_EQ(rig.Count(GameEvent::PreQuestionnaire) >= 1, true);
    EXPECT_EQ(rig.sounds->BackgroundAudio->Clip(), rig.named.at("music_Map"));
}

// The same two rows as for the choice of sex, so both panels are taken through to the start of the
// game.
INSTANTIATE_TEST_SUITE_P(Sexes, CharacterCreationConfirmTest,
                         ::testing::Values(SexCase{"Female", true, "LeftPanel", "FemaleSelect", "MaleSelect"},
                                           SexCase{"Male", false, "RightPanel", "MaleSelect", "FemaleSelect"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace creationtest
