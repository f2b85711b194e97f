/*
 * Runs the character creation screen as a few flags behind one gate. Start checks the required
 * fields, binds the widgets and hides what depends on a choice; the handlers store an answer and
 * call CheckAndSetPlayReady, which decides whether the confirm button shows. Confirm runs as a
 * routine: it hides the controls, copies the answers into MainCharacterController's statics and
 * starts the game after a delay. The helpers at the top skip layout references that are unset.
 */
#include "game/character/CharacterCreationUI.h"

#include <filesystem>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/RectTransform.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/UiPosition.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/core/GameAnalytics.h"
#include "game/core/GameManager.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"

namespace {

// A null object is skipped, so callers can pass an optional reference or a missing parent without
// a test.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the component's whole owner object, so everything under it goes too.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->Owner().SetActive(shown);
}

// Start runs this on the fields that are later used without a test, so a layout mistake is
// reported by field name instead of surfacing as a null reference in a handler.
template <class T>
void Require(const engine::Ref<T>& field, const char* name, const CharacterCreationUI& screen) {
    if (!field) {
        throw engine::MissingReferenceError("The character creation screen on '" + screen.Path() + "' has no " + name +
                                            "; set the field " + name + " in its layout");
    }
}

engine::Image* ImageOf(engine::Button* button) { return button ? button->GetComponent<engine::Image>() : nullptr; }

// Null when the button or its Image is missing, or when the Image's transform is not a rectangle;
// AnimateImage then does nothing.
engine::RectTransform* RectOf(engine::Button* button) {
    engine::Image* image = ImageOf(button);
    return image ? dynamic_cast<engine::RectTransform*>(&image->GetTransform()) : nullptr;
}

// Scales (and optionally moves) a select button's image; without the animation system the image
// takes its end state at once, so confirming still completes.
void AnimateImage(engine::Button* button, float scale, float seconds, std::optional<engine::Vector3> endPos) {
    engine::RectTransform* rect = RectOf(button);
    if (!rect) return;
    // Only the flat picture scales, so z stays 1: a scale of 1.3 gives (1.3, 1.3, 1), and 0
    // shrinks the picture to nothing.
    const engine::Vector3 endScale(scale, scale, 1);
    if (!AnimationSystem::Instance) {
        engine::Log::Warning("The character creation screen found no AnimationSystem; the picture on '" +
                             button->Path() + "' is set to its end state without moving");
        rect->SetLocalScale(endScale);
        // endPos is a world position, so UiPosition has to turn it into an anchored position for
        // the rectangle.
        if (endPos) UiPosition::SetWorld(*rect, *endPos);
        return;
    }
    AnimationSystem::RectAnimation(*rect, endScale, seconds, endPos);
}

}  // namespace

// The checks come before the first binding, so a throw leaves no listener attached.
void CharacterCreationUI::Start() {
    Require(NameField, "NameField", *this);
    Require(GuidingCharacterSelect, "GuidingCharacterSelect", *this);
    Require(GuidingCharacterImage, "GuidingCharacterImage", *this);
    Require(ConfirmButton, "ConfirmButton", *this);
    Require(MaleSelectButton, "MaleSelectButton", *this);
    Require(FemaleSelectButton, "FemaleSelectButton", *this);

    // Confirm is a coroutine, so it goes through StartRoutine, which lets its closing wait be
    // resumed.
    ConfirmButton->onClick.AddListener(*this, [this] { StartRoutine(Confirm()); });
    MaleSelectButton->onClick.AddListener(*this, [this] { SelectGender(false); });
    FemaleSelectButton->onClick.AddListener(*this, [this] { SelectGender(true); });

    NameField->onEndEdit.AddListener(*this, [this](const std::string& text) { OnNameEdited(text); });
    NameField->onValueChanged.AddListener(*this,
                                          [](const std::string&) { AudioController::PlaySound(UISound::CharacterTap, 1); });
    if (AcceptGdprCheckBox) {
        // This listener only makes the click; the agreement itself is recorded by AgreeToGdpr.
        AcceptGdprCheckBox->onValueChanged.AddListener(*this,
                                                       [](bool) { AudioController::PlaySound(UISound::ButtonClick, 1); });
    }

    // These return step by step: SelectGender shows the name field, CheckName shows
    // SelectCharacter and CheckAndSetPlayReady shows the confirm button.
    SetShown(NameField, false);
    SetShown(SelectCharacter.Get(), false);
    SetShown(ConfirmButton, false);
    GuidingCharacterSelect->ClearOptions();
    CheckAndSetPlayReady();

    std::vector<engine::OptionData> options;
    // The prompt takes entry 0, so a guide sits one place later in the dropdown than in the guide
    // list.
    options.push_back({CHOOSE_OPTION, nullptr});
    for (const Crossway::GameManager::GuidingCharacterImage& guide : Crossway::GameManager::GetGuidingCharacters()) {
        options.push_back({guide.name, guide.Sprite});
    }
    GuidingCharacterSelect->SetOptions(std::move(options));
    // Bound after the options are filled, so filling them cannot reach OnGuideChosen.
    GuidingCharacterSelect->onValueChanged.AddListener(*this, [this](int index) { OnGuideChosen(index); });

    AudioController::PlaySound(SfxSound::GameStart, 1);
    AudioController::ChangeBackgroundMusic(BackgroundMusic::Menu_CharacterCreation);
}

void CharacterCreationUI::OnNameEdited(const std::string& text) {
    // Stored first because CheckName judges the member, not the text passed in.
    CharacterName = text;
    CheckName();
}

void CharacterCreationUI::OnGuideChosen(int index) {
    AudioController::PlaySound(UISound::ButtonClick, 1);
    // Undoes the shift made by the prompt: dropdown index 3 is guide 2, and going back to the
    // prompt passes -1. The picture must be set before the check below, which reads it.
    GuidingCharacterImage->SetSprite(Crossway::GameManager::SelectGuidingCharacter(index - 1).Sprite);
    CheckAndSetPlayReady();
}

void CharacterCreationUI::CheckAndSetPlayReady() {
    // There is no flag for the guide; it counts as chosen while its picture has a sprite, so a
    // guide without one does not pass.
    const bool guideSet = GuidingCharacterImage && GuidingCharacterImage->GetSprite();
    const bool ready = AgreedToGdpr && guideSet && GenderSet && NameSet;
    SetShown(ConfirmButton, ready);
    engine::Text* missing = MissingText.Get();
    if (!missing) return;
    // With a name but neither guide nor agreement this picks MissingGuide, and the terms line
    // waits until the guide is set. When nothing is missing it still lands on MissingTerms, which
    // is why shown also tests ready.
    const TextWithSpeech* line = !NameSet ? MissingName : !guideSet ? MissingGuide : MissingTerms;
    const bool shown = GenderSet && !ready && line;
    missing->Owner().SetActive(shown);
    if (shown) missing->SetText(line->GetText());
}

void CharacterCreationUI::SelectGender(bool female) {
    // The first choice holds: the other sex's button is switched off, and a call for it is refused.
    if (GenderSet && female != (Sex == ::Sex::Female)) return;

    GenderSet = true;
    // GenderSet must be true by now, or the missing line would stay hidden until the next input.
    CheckAndSetPlayReady();
    SetShown(SelectGenderText, false);

    SetShown(NameField, true);
    MoveControlsInto(female ? LftHolder.Get() : RgtHolder.Get());
    AudioController::PlaySound(UISound::CharacterSelect, 1);
    // Sex is the member here; ::Sex is the enum that the member's name hides.
    Sex = female ? ::Sex::Female : ::Sex::Male;
    for (const engine::Ref<engine::Button>& button : female ? FemaleCustomizeButtons : MaleCustomizeButtons) {
        SetShown(button, true);
    }

    engine::Button* chosen = female ? FemaleSelectButton.Get() : MaleSelectButton.Get();
    engine::Button* other = female ? MaleSelectButton.Get() : FemaleSelectButton.Get();
    // Nothing in this class makes the button interactable again, so the choice is final.
    if (other) other->SetInteractable(false);
    // The chosen picture grows to 1.3 times over 0.7 s while the other shrinks away; Confirm later
    // takes the chosen one on to 1.5.
    AnimateImage(chosen, 1.3f, 0.7f, std::nullopt);
    AnimateImage(other, 0.0f, 0.7f, std::nullopt);
}

// Without a panel the controls stay under their present parents. Choosing the same sex again moves
// them into the same panel.
void CharacterCreationUI::MoveControlsInto(engine::SceneObject* panel) {
    if (!panel) return;
    if (NameField) NameField->Owner().SetParent(panel, true);
    if (SelectCharacter) SelectCharacter->SetParent(panel, true);
    if (ConfirmButton) ConfirmButton->Owner().SetParent(panel, true);
    if (MissingText) MissingText->Owner().SetParent(panel, true);
}

// Works on the stored CharacterName, and a single space counts as a name. Clearing the name later
// drops NameSet, but SelectCharacter stays shown.
void CharacterCreationUI::CheckName() {
    SetShown(SelectCharacter.Get(), true);
    NameSet = !CharacterName.empty();
    CheckAndSetPlayReady();
}

// Withdrawing the agreement takes the confirm button away again, since the check works everything
// out afresh.
void CharacterCreationUI::AgreeToGdpr(bool agree) {
    AgreedToGdpr = agree;
    CheckAndSetPlayReady();
}

// Nothing before the final wait suspends, so the model is written and the event sent well before
// the game starts.
engine::Routine CharacterCreationUI::Confirm() {
    // For the name Ana the title reads "Welcome Ana!".
    if (TitleText) TitleText->SetText(std::string(WELCOME_PREFIX) + CharacterName + WELCOME_SUFFIX);

    Crossway::GameManager::OnGameEvent.Invoke(Crossway::GameEvent::CharacterCreated);
    AudioController::PlaySound(SfxSound::CelebrateCharacter, 1);

    // Without this, a press during the delay would run SelectGender again and bring back the name
    // field, the customize buttons and the confirm button.
    MaleSelectButton->onClick.RemoveAllListeners();
    FemaleSelectButton->onClick.RemoveAllListeners();

    // Hidden before the wait, so that the button cannot be pressed for a second Confirm.
    SetShown(ConfirmButton, false);
    SetShown(MissingText, false);
    SetShown(NameField, false);
    // The checkbox's parent is hidden, so whatever sits beside it under that parent goes too.
    if (AcceptGdprCheckBox) SetShown(AcceptGdprCheckBox->Owner().Parent(), false);
    SetShown(SelectCharacter.Get(), false);
    for (const engine::Ref<engine::Button>& button : MaleCustomizeButtons) SetShown(button, false);
    for (const engine::Ref<engine::Button>& button : FemaleCustomizeButtons) SetShown(button, false);

    const bool female = Sex == ::Sex::Female;
    if (::CharacterAnimation* puppet = female ? FemaleAnimation.Get() : MaleAnimation.Get()) puppet->Cheer();

    engine::Button* chosen = female ? FemaleSelectButton.Get() : MaleSelectButton.Get();
    engine::Button* other = female ? MaleSelectButton.Get() : FemaleSelectButton.Get();
    // Stays empty when no end position is set; the chosen picture then grows in place.
    std::optional<engine::Vector3> endPos;
    if (EndCharImagePos) endPos = UiPosition::World(*EndCharImagePos);
    AnimateImage(chosen, 1.5f, 1.5f, endPos);
    AnimateImage(other, 0.0f, 1.5f, std::nullopt);

    // These statics outlive the screen and are written before the wait, so they are in place when
    // StartGame runs.
    MainCharacterController::CharacterName = CharacterName;
    MainCharacterController::Gender = Sex;
    engine::Image* chosenImage = ImageOf(chosen);
    // The select button's own picture becomes the character's sprite, or null if that button has
    // no Image.
    MainCharacterController::CharacterSprite = chosenImage ? chosenImage->GetSprite() : nullptr;

    if (CelebrateParticleSystem) CelebrateParticleSystem->Play();

    // The guide is sent as its picture's own name ("art/guides/mom.png" is "mom").
    const engine::Sprite* guide = Crossway::GameManager::GuidingCharacterChosen.Sprite;
    // Without a guide sprite the event carries an empty guide name.
    const std::string guideName = guide ? std::filesystem::path(guide->Name()).stem().string() : std::string();
    Crossway::GameAnalytics::Send(PLAYER_CREATED_EVENT,
                                  {{"player_sex", engine::EnumName(Sex)}, {"player_guiding_characer", guideName}});

    co_await engine::WaitForSeconds(START_GAME_DELAY);
    Crossway::GameManager::StartGame();
}

// The fields marked Required are the same six that Start checks; keep the two lists in step.
void CharacterCreationUI::Fields(engine::FieldVisitor& visitor) {
    GameScreen::Fields(visitor);
    visitor.Field("TitleText", TitleText);
    visitor.Field("SelectGenderText", SelectGenderText);
    visitor.Field("NameField", NameField, engine::Required);
    visitor.Field("SelectCharacter", SelectCharacter);
    visitor.Field("GuidingCharacterSelect", GuidingCharacterSelect, engine::Required);
    visitor.Field("GuidingCharacterImage", GuidingCharacterImage, engine::Required);
    visitor.Field("ConfirmButton", ConfirmButton, engine::Required);
    visitor.Field("MaleSelectButton", MaleSelectButton, engine::Required);
    visitor.Field("FemaleSelectButton", FemaleSelectButton, engine::Required);
    visitor.Field("MaleCustomizeButtons", MaleCustomizeButtons);
    visitor.Field("FemaleCustomizeButtons", FemaleCustomizeButtons);
    visitor.Field("MaleAnimation", MaleAnimation);
    visitor.Field("FemaleAnimation", FemaleAnimation);
    visitor.Field("EndCharImagePos", EndCharImagePos);
    visitor.Field("AcceptGdprCheckBox", AcceptGdprCheckBox);
    visitor.Field("CelebrateParticleSystem", CelebrateParticleSystem);
    visitor.Field("RgtHolder", RgtHolder);
    visitor.Field("LftHolder", LftHolder);
    visitor.Field("MissingText", MissingText);
    visitor.Field("MissingName", MissingName);
    visitor.Field("MissingGuide", MissingGuide);
    visitor.Field("MissingTerms", MissingTerms);
}
