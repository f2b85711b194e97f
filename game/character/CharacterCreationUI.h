#pragma once
// The character creation screen: the player picks a sex, dresses that puppet, types a name, picks a
// guide and agrees to the terms; the confirm button shows only while all four are set, and until
// then, once a sex is chosen, MissingText says (in the text language) the first thing still
// missing: the name, the guide, then the agreement. Confirming
// greets, celebrates, writes the character model, sends "player_created" and 3 s of game time later
// starts the game. Set up before its first frame; that set-up throws MissingReferenceError when
// NameField, the guide dropdown or picture, ConfirmButton or a select button is not set.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Dropdown.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "game/character/Sex.h"
#include "game/screens/GameScreen.h"

class CharacterAnimation;
class TextWithSpeech;

class CharacterCreationUI : public Crossway::UI::GameScreen {
public:
    // Welcome line: WELCOME_PREFIX + name + WELCOME_SUFFIX.
    static constexpr const char* WELCOME_PREFIX = "Welcome ";
    static constexpr const char* WELCOME_SUFFIX = "!";
    static constexpr const char* CHOOSE_OPTION = "Choose";
    static constexpr const char* PLAYER_CREATED_EVENT = "player_created";
    static constexpr float START_GAME_DELAY = 3.0f;

    engine::Ref<engine::Text> TitleText;
    engine::Ref<engine::Text> SelectGenderText;
    engine::Ref<engine::InputField> NameField;
    engine::Ref<engine::SceneObject> SelectCharacter;
    engine::Ref<engine::Dropdown> GuidingCharacterSelect;
    engine::Ref<engine::Image> GuidingCharacterImage;
    engine::Ref<engine::Button> ConfirmButton;
    engine::Ref<engine::Button> MaleSelectButton;
    engine::Ref<engine::Button> FemaleSelectButton;
    std::vector<engine::Ref<engine::Button>> MaleCustomizeButtons;
    std::vector<engine::Ref<engine::Button>> FemaleCustomizeButtons;
    engine::Ref<::CharacterAnimation> MaleAnimation;
    engine::Ref<::CharacterAnimation> FemaleAnimation;
    engine::Ref<engine::Transform> EndCharImagePos;
    engine::Ref<engine::Toggle> AcceptGdprCheckBox;
    engine::Ref<engine::ParticleSystem> CelebrateParticleSystem;
    engine::Ref<engine::SceneObject> RgtHolder;
    engine::Ref<engine::SceneObject> LftHolder;
    // Where the confirm button will show, and the lines for what is missing.
    engine::Ref<engine::Text> MissingText;
    TextWithSpeech* MissingName = nullptr;
    TextWithSpeech* MissingGuide = nullptr;
    TextWithSpeech* MissingTerms = nullptr;
    // Run state.
    bool AgreedToGdpr = false;
    bool GenderSet = false;
    bool NameSet = false;
    std::string CharacterName;
    ::Sex Sex = ::Sex::Male;

    // Bound to the select buttons at start (male: false, female: true). Once a sex is chosen the
    // other select button is not interactable; the chosen one calls this again with no effect but
    // the sound and the same steps.
    void SelectGender(bool female);
    void AgreeToGdpr(bool agree);
    // After the name edit ended: shows the guide group and decides NameSet (any non-empty text).
    void CheckName();
    // Shows the confirm button exactly when terms, guide picture, sex and name are all set, else
    // the line for the first missing one (none before a sex is chosen).
    void CheckAndSetPlayReady();
    // Started by the confirm button (bound at start).
    engine::Routine Confirm();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    void OnGuideChosen(int index);
    void OnNameEdited(const std::string& text);
    // Moves the name field, the guide group, the confirm button and the missing line into panel, keeping their
    // on-screen positions.
    void MoveControlsInto(engine::SceneObject* panel);
    void ScaleImageOf(engine::Button* button, float scale, float seconds);
};
