#pragma once
// A real dilemma screen on a 1280 x 720 canvas (one canvas unit per pixel, centre at 640, 360) under
// the real screen manager and game manager, with the answer card, both options with their select
// and confirm buttons, and the tap selection. Frames are 1/64 s and the card's MoveFactor is 64, so
// a pointer movement of n pixels moves the card n units exactly (DragCurve is the identity at whole
// units). Pointer input goes through the GameRig's input and the real EventSystem; the rig opens no
// sound device (tests that want sound open it).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/ImageFade.h"
#include "game/anim/UiPosition.h"
#include "game/core/CanvasController.h"
#include "game/core/Dilemma.h"
#include "game/core/DilemmaDatabase.h"
#include "game/core/GameManager.h"
#include "game/screens/DilemmaChoiceUI.h"
#include "game/screens/DilemmaSelection.h"
#include "game/screens/DilemmaSelectionDrag.h"
#include "game/screens/DilemmaUI.h"
#include "game/screens/ScalesOnDilemmaDrag.h"
#include "tests/game/GameRig.h"

namespace choosingtest {

using namespace Crossway;
using namespace Crossway::UI;

constexpr double FRAME = 1.0 / 64.0;
constexpr engine::Vector2 CENTRE{640, 360};

// The identity at every whole unit in -range..range, so whole movements map without rounding.
inline engine::AnimationCurve WholeUnitIdentity(int range) {
    std::vector<engine::Keyframe> keys;
    for (int i = -range; i <= range; ++i) keys.push_back({static_cast<float>(i), static_cast<float>(i), 1, 1});
    return engine::AnimationCurve(std::move(keys));
}

inline engine::Vector3 LocalOf(const engine::Behaviour& behaviour) {
    return UiPosition::Local(behaviour.Owner().GetTransform());
}

class PointerWorld : public gametest::GameRig {
public:
    PointerWorld() : GameRig({.frameSeconds = FRAME, .sound = false}) {
        engine::Canvas::SetScreenSize({1280, 720});
        input.SetViewport(engine::Viewport::ForOutput(1280, 720));
        runner.CreateWith<engine::EventSystem>("EventSystem");
        canvasObject = &runner.CreateObject("Canvas");
        canvasObject->ReplaceTransform<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>().SetReferenceResolution({1280, 720});
    }

    // An object with a rectangle of the given size whose pivot sits at `at` in the parent's space
    // (the parent's centre is 0, 0).
    engine::SceneObject& Box(const std::string& name, engine::SceneObject& parent, engine::Vector2 at,
                             engine::Vector2 size) {
        engine::SceneObject& object = runner.CreateObject(name, &parent);
        auto& rect = object.ReplaceTransform<engine::RectTransform>();
        rect.SetAnchoredPosition(at);
        rect.SetSizeDelta(size);
        return object;
    }
    engine::Image& ImageBox(const std::string& name, engine::SceneObject& parent, engine::Vector2 at,
                            engine::Vector2 size) {
        return Box(name, parent, at, size).AddComponent<engine::Image>();
    }

    void Press(engine::Vector2 at) {
        input.InjectPointer(at, true);
        runner.Step();
    }
    void MoveTo(engine::Vector2 at) {
        input.InjectPointerMove(at);
        runner.Step();
    }
    void Release(engine::Vector2 at) {
        input.InjectPointer(at, false);
        runner.Step();
    }
    void Click(engine::Vector2 at) {
        Press(at);
        Release(at);
    }
    // Presses at `from`, moves 20 px right to begin the drag (the card does not move on that
    // first event), then moves by `offset` in one frame and holds there.
    void DragBy(engine::Vector2 from, engine::Vector2 offset) {
        Press(from);
        MoveTo(from + engine::Vector2{20, 0});
        MoveTo(from + engine::Vector2{20, 0} + offset);
    }

    engine::SceneObject* canvasObject = nullptr;
};

// One option: the option object (label, widget, scaler) with its select button above and its
// confirm button below it.
struct OptionRig {
    DilemmaChoiceUI* widget = nullptr;
    ScalesOnDilemmaDrag* scaler = nullptr;
    engine::Button* select = nullptr;
    engine::Button* confirm = nullptr;
    ImageFade* fade = nullptr;
    engine::Vector2 selectAt;   // screen points of the buttons' centres
    engine::Vector2 confirmAt;
};

class DilemmaRig : public PointerWorld {
public:
    static constexpr int PARENT_WIDTH = 1100;
    static constexpr int BORDER = 50;  // the card travels -500..500
    static constexpr int THRESHOLD = 25;
    static constexpr int MIN_Y = -61;  // the middle height is (-61 + 20) / 2 = -20
    static constexpr int MAX_Y = 20;

    DilemmaRig() {
        canvasObject->SetActive(false);
        canvas = &canvasObject->AddComponent<CanvasController>();
        engine::SceneObject& screenObject = Box("Dilemma", *canvasObject, {0, 0}, {1280, 720});
        screen = &screenObject.AddComponent<DilemmaUI>();
        engine::SceneObject& holder = Box("Holder", screenObject, {0, 0}, {1280, 720});
        screen->Holder.Reset(&holder);
        canvas->DilemmaUI.Reset(screen);

        engine::Image& background = ImageBox("Background", holder, {0, 0}, {1280, 720});
        background.SetRaycastTarget(false);
        screen->Background.Reset(&background);
        engine::Image& asking = ImageBox("Asking", holder, {-500, 0}, {100, 200});
        asking.SetRaycastTarget(false);
        screen->AskingCharacterImage.Reset(&asking);
        screen->DescriptionText.Reset(&Box("Description", holder, {0, 300}, {800, 60}).AddComponent<engine::Text>());
        character = &Box("Character", holder, {0, -250}, {100, 150});

        engine::SceneObject& area = Box("CardArea", holder, {0, 0}, {PARENT_WIDTH, 300});
        engine::Image& cardImage = ImageBox("Card", area, {0, 0}, {200, 200});
        card = &cardImage.Owner().AddComponent<DilemmaSelectionDrag>();
        card->ParentRect.Reset(dynamic_cast<engine::RectTransform*>(&area.GetTransform()));
        card->BorderDistance = BORDER;
        card->SelectOptionThreshold = THRESHOLD;
        card->MinY = MIN_Y;
        card->MaxY = MAX_Y;
        card->MoveFactor = 64;
        card->DragCurve = WholeUnitIdentity(700);

        left = MakeOption("LeftOption", holder, -450, true);
        right = MakeOption("RightOption", holder, 450, false);
        screen->LeftOption.Reset(left.widget);
        screen->RightOption.Reset(right.widget);

        selection = &screenObject.AddComponent<DilemmaSelection>();
        selection->SetOptions(Record(left), Record(right));
        selection->SetCharacter(dynamic_cast<engine::RectTransform*>(&character->GetTransform()));
        selection->SetSelectionAnimation(0.8f, engine::AnimationCurve::Linear(0, 0, 1, 1));
        // What content binds by name ("SelectAnswer" with the side).
        left.select->onClick.AddListener([this] { selection->SelectAnswer(true); });
        right.select->onClick.AddListener([this] { selection->SelectAnswer(false); });

        engine::SceneObject& animation = runner.CreateObject("Animation");
        animation.AddComponent<AnimationSystem>();

        dilemma.SetIdentity("market_01", "Dilemma");
        dilemma.DilemmaDescription = "Your friend asks to copy your homework.";
        dilemma.FirstChoice.ChoiceText = "Say no";
        dilemma.SecondChoice.ChoiceText = "Let them copy";
        database.SetIdentity("dilemmas", "DilemmaDatabase");
        database.AllDilemmas.push_back(&dilemma);
        manager = &AddGameManager(database, "Managers");

        DilemmaSelectionDrag::OnOptionSelect.AddListener(*canvasObject, [this](bool chosenLeft) {
            selections.push_back({chosenLeft, !manager->ChosenActions.empty()});
        });
    }

    // Starts the screens and opens the dilemma; the card rests at 0, 0 from the next frame on.
    void Open() {
        canvasObject->SetActive(true);
        runner.Step();
        manager->CurrentDilemma = &dilemma;
        dilemma.Open();
        runner.Step();
    }

    // The answer the game manager was handed, or nullptr.
    const DilemmaChoice* Answered() {
        auto found = manager->ChosenActions.find(&dilemma);
        return found == manager->ChosenActions.end() ? nullptr : found->second;
    }

    CanvasController* canvas = nullptr;
    DilemmaUI* screen = nullptr;
    DilemmaSelectionDrag* card = nullptr;
    DilemmaSelection* selection = nullptr;
    engine::SceneObject* character = nullptr;
    OptionRig left;
    OptionRig right;
    Dilemma dilemma;
    GameManager* manager = nullptr;
    struct Selected {
        bool left;
        bool alreadySubmitted;
    };
    std::vector<Selected> selections;

private:
    static UIDilemmaOption Record(const OptionRig& option) {
        UIDilemmaOption record;
        record.rootRect.Reset(dynamic_cast<engine::RectTransform*>(&option.widget->Owner().GetTransform()));
        record.selectButton.Reset(option.select);
        record.confirmButtton.Reset(option.confirm);
        record.confirmButttonFade.Reset(option.fade);
        record.text.Reset(option.widget->Owner().GetComponent<engine::Text>());
        record.choiceUI.Reset(option.widget);
        return record;
    }

    OptionRig MakeOption(const std::string& name, engine::SceneObject& holder, float x, bool isLeft) {
        OptionRig option;
        engine::SceneObject& object = Box(name, holder, {x, 150}, {300, 100});
        object.AddComponent<engine::Text>();
        option.widget = &object.AddComponent<DilemmaChoiceUI>();
        option.widget->LeftAnswer = isLeft;
        option.scaler = &object.AddComponent<ScalesOnDilemmaDrag>();
        option.widget->ScalesOnDilemmaDrag.Reset(option.scaler);

        option.select = &ImageBox("Select", object, {0, 100}, {300, 80}).Owner().AddComponent<engine::Button>();
        option.selectAt = CENTRE + engine::Vector2{x, 250};
        // The faded picture is a child of the button, not its tinted target graphic: the button's
        // colour transitions would write over the fade.
        engine::SceneObject& confirm = Box("Confirm", object, {0, -100}, {200, 60});
        option.confirm = &confirm.AddComponent<engine::Button>();
        engine::Image& face = ImageBox("Face", confirm, {0, 0}, {200, 60});
        face.SetColor({1, 1, 1, 0});
        option.fade = &face.Owner().AddComponent<ImageFade>();
        option.confirmAt = CENTRE + engine::Vector2{x, 50};
        return option;
    }
};

}  // namespace choosingtest
