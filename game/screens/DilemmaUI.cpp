/*
 * Fills and opens the screen for one dilemma, takes the answer and decides what comes next.
 * OpenDilemma checks the required references, dresses the screen, starts two timed routines
 * (speech and answer options) and sets Current, which the speech routine and InfoClick read later.
 * SubmitAnswer is static and goes through Instance, so Start must have run first; it shows the
 * reaction and passes the click to the chosen option. Choice then waits, hides the reaction and
 * opens follow-up content, another dilemma or the map. Closing comes back through OnClose, which
 * Start connects to CloseDilemmaEvent.
 */
#include "game/screens/DilemmaUI.h"

#include <exception>
#include <string>

#include "engine/base/Errors.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/Instantiate.h"
#include "engine/math/Random.h"
#include "game/character/CharacterAnimation.h"
#include "game/character/MainCharacterController.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaChoice.h"
#include "game/core/GameManager.h"
#include "game/core/IOpenableContent.h"
#include "game/core/LearningFlow.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/guide/InformationScreenUI.h"
#include "game/guide/UIInfoWindow.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/GameValueChangeNotify.h"
#include "game/speech/AudioController.h"
#include "game/speech/TextWithSpeech.h"
#include "game/speech/Util.h"

namespace Crossway::UI {

engine::Ref<DilemmaUI> DilemmaUI::Instance;
DilemmaUI::DilemmaEvent DilemmaUI::OnDilemmaOpened;

namespace {

constexpr double DESCRIPTION_SPEECH_DELAY = 0.3;
// Counted from OpenDilemma, not from the speech: an info window that holds the speech back does
// not hold back the answers.
constexpr double ANSWERS_DELAY = 4.0;
constexpr double FOLLOW_UP_DELAY = 3.0;

// Map and COUNT break out of the switch and get the map's track, as does a value outside the
// enumeration. With no default label, a compiler that checks switches can point out a location
// added later without a track.
BackgroundMusic MusicFor(LocationType location) {
    switch (location) {
        case LocationType::Home: return BackgroundMusic::Location_Home;
        case LocationType::School: return BackgroundMusic::Location_School;
        case LocationType::Hospital: return BackgroundMusic::Location_HealthClinic;
        case LocationType::Neighbourhood: return BackgroundMusic::Location_Neighborhood;
        case LocationType::Market: return BackgroundMusic::Location_Market;
        case LocationType::Church: return BackgroundMusic::Location_Church;
        case LocationType::Mosque: return BackgroundMusic::Location_Mosque;
        case LocationType::CommunityCenter: return BackgroundMusic::Location_CommunityCenter;
        case LocationType::Map:
        case LocationType::COUNT: break;
    }
    return BackgroundMusic::Map;
}

// Turns an unset reference into an error that names the object's path and the field, so the layout
// can be corrected. The name is passed by hand and has to be changed along with the field.
template <class T>
T& Required(const DilemmaUI& screen, const engine::Ref<T>& field, const char* name) {
    T* target = field.Get();
    if (!target) {
        throw engine::MissingReferenceError("the DilemmaUI on '" + screen.Path() + "' has no " + name + ": set " +
                                            name + " in the dilemma screen's layout");
    }
    return *target;
}

}  // namespace

void DilemmaUI::AskingImage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("AskingCharacter", AskingCharacter);
    visitor.Field("Sprite", Sprite);
}

void DilemmaUI::BackgroundImage::Fields(engine::FieldVisitor& visitor) {
    visitor.Field("Location", Location);
    visitor.Field("Sprite", Sprite);
}

void DilemmaUI::Start() {
    if (!Instance) Instance.Reset(this);
    OnClose.AddListener(*this, [this] { CloseDilemmaEvent(); });
}

void DilemmaUI::OpenDilemma(Dilemma* d) {
    if (!d) throw engine::ArgumentError("DilemmaUI.OpenDilemma needs a dilemma to show, not null");
    engine::Text& description = Required(*this, DescriptionText, "DescriptionText");
    DilemmaChoiceUI& left = Required(*this, LeftOption, "LeftOption");
    DilemmaChoiceUI& right = Required(*this, RightOption, "RightOption");
    // The results of these two calls are dropped: they guard ShowBackground and
    // ShowAskingCharacter, which dereference the fields without a test of their own.
    Required(*this, Background, "Background");
    Required(*this, AskingCharacterImage, "AskingCharacterImage");

    if (d->customCharacter) PlaceCustomCharacter(*d);

    // The flag belongs to the object and is not among its Fields, so a newly created screen raises
    // FirstDilemmaOpen again.
    if (_firstDilemma) {
        GameManager::OnGameEvent.Invoke(GameEvent::FirstDilemmaOpen);
        _firstDilemma = false;
    }

    // Decided once, from the gender known at the first opening. The other puppet is destroyed, not
    // hidden, so a later change of gender cannot bring it back.
    if (!CharacterSetup) {
        CharacterSetup = true;
        // Other sees the boy.
        const engine::Ref<::CharacterAnimation>& unused =
            MainCharacterController::Gender == Sex::Female ? BoyMain : GirlMain;
        if (::CharacterAnimation* puppet = unused.Get()) engine::Destroy(puppet->Owner());
    }

    Description = d->DilemmaDescriptionText();
    // Both options stay deactivated while they are refilled; OpenAnswersAfterDescription opens
    // them when its delay has passed.
    left.DeactivateChoice();
    right.DeactivateChoice();
    // Both routines begin with a wait, which is why they can start before Current is set below. A
    // read of Current ahead of that first wait would still find the previous dilemma, or null on
    // the first opening.
    StartRoutine(StartDescriptionSpeechAfterWindow());
    StartRoutine(OpenAnswersAfterDescription());
    description.SetText(Util::ParseText(d->DilemmaDescription));

    // The first choice is shown on the right.
    right.SetDilemmaChoice(&d->FirstChoice);
    // The options receive pointers into *d, and Current keeps d itself even after closing, so the
    // dilemma must outlive their use here.
    left.SetDilemmaChoice(&d->SecondChoice);

    ShowBackground(*d);
    ShowAskingCharacter(*d);

    if (engine::SceneObject* info = InfoButton.Get()) info->SetActive(d->TopicInformation != nullptr);
    if (d->TopicInformation) GameManager::OnGameEvent.Invoke(GameEvent::GuidingCharacterHelp);
    AudioController::ChangeBackgroundMusic(MusicFor(d->Location));

    HideReaction();

    // Set before Open and the event, so that whatever they run already finds the new dilemma in
    // Current.
    Current = d;
    Open();
    OnDilemmaOpened.Invoke(d);
}

void DilemmaUI::PlaceCustomCharacter(Dilemma& d) {
    // One demonstration at a time: the one placed for an earlier dilemma goes.
    if (engine::SceneObject* earlier = customCharacter.Get()) engine::Destroy(*earlier);
    engine::SceneObject& placed = engine::Instantiate(d.customCharacter, &Owner());
    placed.GetTransform().SetPosition(engine::Vector3::zero);
    placed.GetTransform().SetRotation(0);
    customCharacter.Reset(&placed);
    useCustomCharacterAnimation = true;
    // The first child is the screen's own root (its Holder in the layout), so the demonstration shows
    // and hides with the screen.
    engine::SceneObject& first = Owner().Child(0);
    // Child(0) exists in any case, because the demonstration was just created under Owner. On a
    // screen without other children it is the demonstration itself, which cannot become its own
    // parent.
    if (&first != &placed) placed.SetParent(&first, true);
}

// The first entry for the location wins. Without one the image loses its sprite and becomes a
// plain area in BackgroundColor.
void DilemmaUI::ShowBackground(const Dilemma& d) {
    engine::Image& background = *Background;
    for (const BackgroundImage& entry : BackgroundImages) {
        if (entry.Location == d.Location) {
            background.SetSprite(entry.Sprite);
            // Reset on each match, since an earlier dilemma without a picture may have left
            // BackgroundColor on the image.
            background.SetColor(engine::Color::white);
            return;
        }
    }
    background.SetColor(BackgroundColor);
    background.SetSprite(nullptr);
}

void DilemmaUI::ShowAskingCharacter(const Dilemma& d) {
    engine::Image& picture = *AskingCharacterImage;
    if (d.WhoIsAsking == AskingCharacter::Self || d.WhoIsAsking == AskingCharacter::custom) {
        picture.SetEnabled(false);
        return;
    }
    // An earlier dilemma asked by Self or custom may have switched the picture off.
    picture.SetEnabled(true);
    engine::Sprite* sprite = nullptr;
    for (const AskingImage& entry : AskingCharacterImages) {
        if (entry.AskingCharacter == d.WhoIsAsking) {
            sprite = entry.Sprite;
            break;
        }
    }
    // Still null when no entry matches, which clears the previous asker's portrait.
    picture.SetSprite(sprite);
}

engine::Routine DilemmaUI::StartDescriptionSpeechAfterWindow() {
    co_await engine::WaitForSeconds(DESCRIPTION_SPEECH_DELAY);
    if (UIInfoWindow::isOpened) co_await engine::WaitUntil([] { return !UIInfoWindow::isOpened; });
    // Read after the waits, so the speech belongs to the dilemma that is open by now, not
    // necessarily to the one that started this routine.
    if (!Current) throw engine::InvalidOperationError("No Dilemma Set");
    if (Current->WhoIsAsking == AskingCharacter::COUNT) {
        throw engine::InvalidOperationError("Can not set Asking Character to COUNT");
    }
    AudioController::PlaySpeech(Current->DilemmaDescriptionText(), 1.0f, Util::CharacterToGender(Current->WhoIsAsking));
}

engine::Routine DilemmaUI::OpenAnswersAfterDescription() {
    co_await engine::WaitForSeconds(ANSWERS_DELAY);
    // The options are looked up again because the references checked in OpenDilemma may have been
    // cleared during the wait; Required then throws from this routine.
    StartRoutine(Required(*this, LeftOption, "LeftOption").OpenChoice(0));
    StartRoutine(Required(*this, RightOption, "RightOption").OpenChoice(0));
}

void DilemmaUI::SubmitAnswer(bool left) {
    DilemmaUI* screen = Instance.Get();
    if (!screen) {
        throw engine::InvalidOperationError(
            "DilemmaUI.SubmitAnswer: no dilemma screen has started; the scene needs a DilemmaUI before answers come");
    }
    DilemmaChoiceUI& option = left ? Required(*screen, screen->LeftOption, "LeftOption")
                                   : Required(*screen, screen->RightOption, "RightOption");
    // The reaction needs a choice on the option and a GameManager with a CurrentDilemma.
    // ClickedOption runs without them too.
    if (Crossway::DilemmaChoice* choice = option.DilemmaChoice(); choice && GameManager::Instance &&
                                                                 GameManager::Instance->CurrentDilemma) {
        screen->ShowReaction(*choice);
    }
    option.ClickedOption();
}

void DilemmaUI::ShowReaction(DilemmaChoice& choice) {
    // Hidden before the early return, so a choice that shows nothing also clears the card of an
    // earlier answer.
    HideReaction();
    if (choice.ReactionComment.empty() || choice.StartMinigame != MiniGame::None) return;
    ::TextWithSpeech* comment = nullptr;
    // A missing speech record must not cost the player the text: comment stays null, the card
    // shows ReactionComment itself and the method ends before the audio part. Errors not derived
    // from engine::Error pass through to SubmitAnswer's caller.
    try {
        comment = choice.ReactionCommentWithSpeech();
    } catch (const engine::Error& error) {
        engine::Log::Warning("the reaction \"" + choice.ReactionComment + "\" shows without speech: " + error.what());
    }
    const std::string shown = Util::ParseText(comment ? comment->GetText() : choice.ReactionComment);
    if (engine::Text* text = ReactionText.Get()) {
        text->SetText(shown);
        text->Owner().SetActive(true);
    }
    if (engine::Image* underlay = ReactionUnderlay.Get()) underlay->Owner().SetActive(true);
    if (!comment || !AudioController::Instance) return;
    // Reached only when the comment can be spoken, so a silent reaction leaves the running speech
    // alone.
    AudioController::StopMainSpeech();
    const AskingCharacter who = Current ? Current->WhoIsAsking : AskingCharacter::Self;
    // COUNT gets a neutral voice here, while the description speech throws for it. An answer that
    // is being submitted should not fail over its voice.
    AudioController::PlaySpeech(comment, 1.0f, who == AskingCharacter::COUNT ? Sex::Other : Util::CharacterToGender(who));
}

void DilemmaUI::HideReaction() {
    if (engine::Text* reaction = ReactionText.Get()) reaction->Owner().SetActive(false);
    if (engine::Image* underlay = ReactionUnderlay.Get()) underlay->Owner().SetActive(false);
}

engine::Routine DilemmaUI::Choice(DilemmaChoice* dilemmaChoice) {
    if (!dilemmaChoice) throw engine::ArgumentError("DilemmaUI.Choice needs the answered choice, not null");
    // The routine runs on the screen manager and may outlive both the screen and the caller's
    // choice object, so everything it needs later is taken now.
    const engine::Ref<DilemmaUI> self(this);
    engine::Asset* const followUp = dilemmaChoice->OpensContent;
    // Stands in for self->Current if the screen is destroyed during the waits.
    Dilemma* const answered = Current;
    const MiniGame minigame = dilemmaChoice->StartMinigame;

    // The map waits under a minigame that started; one that failed to start leaves the map to the
    // hand-over below, so it opens once.
    if (minigame != MiniGame::None && minigame != MiniGame::Touching && GameManager::MiniGameRunning) {
        CanvasController::OpenMapAfterMini();
    }

    co_await engine::WaitForSeconds(FOLLOW_UP_DELAY);
    // The answer's value popups finish over this screen, not over the next.
    if (GameValueChangeNotify::AnyShowing()) co_await engine::WaitWhile([] { return GameValueChangeNotify::AnyShowing(); });

    if (self) self->HideReaction();
    // The answered dilemma, noted before anything opens: another dilemma at the location opens at
    // once and becomes Current, and its requirement must not count as done for this answer.
    Dilemma* const current = self ? self->Current : answered;
    std::exception_ptr failure;
    try {
        // Once the game is over (EndScreen clears GameStarted) nothing more opens from here, and a
        // running minigame is not covered by another screen either. The requirement below is
        // completed in both cases.
        if (GameManager::GameStarted && !GameManager::MiniGameRunning) {
            if (IOpenableContent* content = IOpenableContent::From(followUp, "OpensContent")) {
                GameManager::OpenContent(content, 0);
            } else {
                // With a chance of 0.3, a draw of 0.25 opens another dilemma and a draw of 0.3
                // opens the map. If the screen is gone the chance is 0, which leads to the map.
                const float chance = self ? self->ChanceForAnotherDilemma : 0.0f;
                if (engine::Random::Decisions().Value() < chance) {
                    GameManager::OpenAnotherDilemmaAtLocation();
                } else {
                    CanvasController::OpenMap(static_cast<LearningFlow*>(nullptr));
                }
            }
        }
    } catch (...) {
        // The requirement is completed whatever opened or failed to open.
        failure = std::current_exception();
    }
    if (current && current->completesRequirement) current->completesRequirement->hasBeenCompleted = true;
    if (failure) CanvasController::ShowMapAfterFailure("what follows the answer", failure);
}

void DilemmaUI::CloseDilemmaEvent() {
    CanvasController* canvas = CanvasController::Instance.Get();
    // Reopened over itself (another dilemma at the same place): the screen is still the open one.
    if (canvas && canvas->WindowOpened.Get() == this) return;
    // A demonstration still running goes with the screen; hidden, it would stand still and come back
    // on the next dilemma.
    if (engine::SceneObject* placed = customCharacter.Get()) engine::Destroy(*placed);
    GameManager::OnGameEvent.Invoke(GameEvent::CloseDilemma);
}

// OpenDilemma does not check InformationScreenUI, so a layout without it fails here, on the click,
// and before the topic is looked at.
void DilemmaUI::InfoClick() {
    ::InformationScreenUI& info = Required(*this, InformationScreenUI, "InformationScreenUI");
    if (!Current || !Current->TopicInformation) {
        engine::Log::Warning("DilemmaUI.InfoClick on '" + Path() + "': " +
                             (Current ? "the dilemma " + Current->ToString() + " has no TopicInformation"
                                      : std::string("no dilemma has been opened")));
        return;
    }
    info.OpenInfoScreen(Current->TopicInformation);
}

// The fields marked engine::Required are the ones OpenDilemma insists on. Apart from
// InformationScreenUI, the other references are tested where they are used and may stay unset. Run
// state such as Current and CharacterSetup is left out.
void DilemmaUI::Fields(engine::FieldVisitor& visitor) {
    GameScreen::Fields(visitor);
    visitor.Field("DescriptionText", DescriptionText, engine::Required);
    visitor.Field("LeftOption", LeftOption, engine::Required);
    visitor.Field("RightOption", RightOption, engine::Required);
    visitor.Field("Background", Background, engine::Required);
    visitor.Field("AskingCharacterImage", AskingCharacterImage, engine::Required);
    visitor.Field("BoyMain", BoyMain);
    visitor.Field("GirlMain", GirlMain);
    visitor.Field("InformationScreenUI", InformationScreenUI);
    visitor.Field("InfoButton", InfoButton);
    visitor.Field("ReactionText", ReactionText);
    visitor.Field("ReactionUnderlay", ReactionUnderlay);
    visitor.Field("AskingCharacterImages", AskingCharacterImages);
    visitor.Field("BackgroundImages", BackgroundImages);
    visitor.Field("BackgroundColor", BackgroundColor);
    visitor.Field("ChanceForAnotherDilemma", ChanceForAnotherDilemma);
}

}  // namespace Crossway::UI
