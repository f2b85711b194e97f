#pragma once
// The dilemma screen: the location's background, the asking character, the question (read aloud
// 0.3 s in, once the info window is shut) and, 4 s of game time after it opens, the two answer
// options. After an answer its Choice routine decides what follows. One instance per main scene.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/MediaAsset.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AskingCharacter.h"
#include "game/core/LocationType.h"
#include "game/screens/GameScreen.h"

class CharacterAnimation;
class InformationScreenUI;
class TextWithSpeech;

namespace Crossway {
class Dilemma;
class DilemmaChoice;
}

namespace Crossway::UI {

class DilemmaChoiceUI;

class DilemmaUI : public GameScreen {
public:
    struct AskingImage {
        Crossway::AskingCharacter AskingCharacter = Crossway::AskingCharacter::Self;
        engine::Sprite* Sprite = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };
    struct BackgroundImage {
        LocationType Location = LocationType::Home;
        engine::Sprite* Sprite = nullptr;
        void Fields(engine::FieldVisitor& visitor);
    };
    using DilemmaEvent = engine::Event<Dilemma*>;

    // The first screen that starts while no live one is set.
    static engine::Ref<DilemmaUI> Instance;
    engine::Ref<engine::Text> DescriptionText;
    // Run state: the open dilemma's description record.
    ::TextWithSpeech* Description = nullptr;
    engine::Ref<DilemmaChoiceUI> LeftOption;
    engine::Ref<DilemmaChoiceUI> RightOption;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> AskingCharacterImage;
    engine::Ref<::CharacterAnimation> BoyMain;
    engine::Ref<::CharacterAnimation> GirlMain;
    engine::Ref<::InformationScreenUI> InformationScreenUI;
    // The button that opens the topic ("i"); shown only on dilemmas that have a topic.
    engine::Ref<engine::SceneObject> InfoButton;
    engine::Ref<engine::Text> ReactionText;
    engine::Ref<engine::Image> ReactionUnderlay;
    // Run state: the last opened dilemma; kept after the screen closes.
    Dilemma* Current = nullptr;
    std::vector<AskingImage> AskingCharacterImages;
    std::vector<BackgroundImage> BackgroundImages;
    engine::Color BackgroundColor = engine::Color::white;
    // Run state: set at the first opening, when the puppet that does not match the player goes.
    bool CharacterSetup = false;
    // Raised with the dilemma at the end of every OpenDilemma.
    static DilemmaEvent OnDilemmaOpened;
    // Run state: a demonstration character has been placed on the screen.
    bool useCustomCharacterAnimation = false;
    // Run state: the demonstration placed for the last dilemma that had one (its root object); it
    // removes itself when it has played, and goes when the screen closes or another one is placed.
    engine::Ref<engine::SceneObject> customCharacter;
    // 0..1: after an answer with no follow-up content, the chance of another dilemma at the same
    // location instead of the map.
    float ChanceForAnotherDilemma = 0;

    // Throws ArgumentError for null and MissingReferenceError, before changing anything, when
    // DescriptionText, an option, Background or AskingCharacterImage is not set.
    void OpenDilemma(Dilemma* d);
    // Left (true) submits LeftOption, which holds the dilemma's SecondChoice, after showing its
    // reaction (ShowReaction). Throws InvalidOperationError while no dilemma screen has started.
    static void SubmitAnswer(bool left);
    // The reaction card: the choice's comment on ReactionText over ReactionUnderlay, spoken in the
    // asking character's voice (the player's own answer line stops). Run as an answer is submitted,
    // before it is applied, so the guide's lines about the answer wait for the comment. A choice
    // without a comment, or one that starts a minigame (whose screen speaks at once), shows nothing.
    // The card is not part of the screen's Holder, so it stays if the screen closes; it goes when
    // the follow-up opens (Choice) or a dilemma opens.
    void ShowReaction(DilemmaChoice& choice);
    void HideReaction();
    // What follows an answer; run by the screen manager on its own object, so it outlives the
    // screen. The choice's fields are read when it starts; waits 3 s of game time, then until the
    // answer's value popups have vanished.
    engine::Routine Choice(DilemmaChoice* dilemmaChoice);
    // Listener of OnClose: unless the screen manager still has this screen open, removes the
    // demonstration placed on it and raises CloseDilemma.
    void CloseDilemmaEvent();
    // Opens the information screen on Current's topic; a dilemma without one is warned about.
    void InfoClick();

    void Fields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    engine::Routine StartDescriptionSpeechAfterWindow();
    engine::Routine OpenAnswersAfterDescription();
    void PlaceCustomCharacter(Dilemma& d);
    void ShowBackground(const Dilemma& d);
    void ShowAskingCharacter(const Dilemma& d);

    bool _firstDilemma = true;
};

}  // namespace Crossway::UI
