/*
 * Puts together a working questionnaire screen in code, so a test can answer pages, press buttons
 * and read back widgets and database rows. A test fills the shared question set first and then
 * calls Screen, which builds the object tree, wires it through UIQuestionnaireAccess and activates
 * it. The screen holds a pointer to that same set, so later changes to a requirement reach it too.
 * Stored answers are read through a separate QuestionTable on the database name the screen was
 * given.
 */
#pragma once
// The questionnaire screen's test world: the game rig over a fake platform whose assets folder is
// the content pack (so the prepared research database is the build's), a question widget template
// (question text, input field, a switch-off toggle group with three labelled choices), question
// sets and requirements built in code, and a screen under a root with its canvas, page holder,
// progress and message labels and the three paging buttons.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneTemplate.h"
#include "engine/data/TemplateRef.h"
#include "engine/platform/Json.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "game/core/QuestionnaireRequirement.h"
#include "game/research/CatelogQuestionnaireSet.h"
#include "game/research/QuestionTable.h"
#include "game/research/UIQuestion.h"
#include "game/research/UIQuestionnaireRandomized.h"
#include "tests/game/GameRig.h"

// The tests' view of the screen's authored fields (a friend of UIQuestionnaireRandomized).
struct UIQuestionnaireAccess {
    // Finds the parts by path and dereferences each result at once, so the whole tree under root
    // must exist before this runs. It also has to run before root is activated, or the screen
    // would start with these fields unset.
    static void Author(UIQuestionnaireRandomized& s, CatelogQuestionnaireSet& set, const engine::TemplateRef& question,
                       engine::SceneObject& root) {
        s._databaseName = "pellaro.sqlite";
        s._questionnaireSet = &set;
        s._questionTemplate = question;
        s._canvas.Reset(root.Find("Canvas"));
        // The cast is unchecked. It holds because RectObject replaced Holder's transform with a
        // RectTransform.
        s._questionsHolder.Reset(static_cast<engine::RectTransform*>(&root.Find("Canvas/Holder")->GetTransform()));
        s._progressText.Reset(root.Find("Canvas/Progress")->GetComponent<engine::Text>());
        s._messageText.Reset(root.Find("Canvas/Message")->GetComponent<engine::Text>());
        s._finishButton.Reset(root.Find("Canvas/Finish")->GetComponent<engine::Button>());
        s._nextButton.Reset(root.Find("Canvas/Next")->GetComponent<engine::Button>());
        s._previousButton.Reset(root.Find("Canvas/Previous")->GetComponent<engine::Button>());
        // A straight line from (0, 0) to (1, 1) makes the slide proportional to time, so the
        // paging test can expect about half the distance after half the slide.
        s._questionMoveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    }
};

namespace researchtest {

// The question widget: choices "Choices/Choice<i>" with a checkmark "Check" and a caption "Label".
inline nlohmann::json QuestionTemplateContent() {
    std::string choices;
    for (const char* i : {"0", "1", "2"}) {
        const std::string path = std::string("Choices/Choice") + i;
        // For i = "1" this adds an object named Choice1 whose toggle points at
        // Choices/Choice1/Check. The comma goes in front of each choice but the first, which keeps
        // the joined text a valid JSON array body.
        choices += std::string(choices.empty() ? "" : ",") + R"({"name": "Choice)" + i +
                   R"(", "transform": {"type": "RectTransform"},
            "components": [{"type": "Toggle", "_isOn": false, "_group": "Choices", "_graphic": ")" + path + R"(/Check"}],
            "children": [{"name": "Check", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
                         {"name": "Label", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]})";
    }
    // The component's lists refer to children by path and pair up by position: entry 1 of the
    // toggles and entry 1 of the labels both lie under Choice1. Renaming a child here means
    // changing its path in these lists as well.
    return nlohmann::json::parse(R"({"name": "Question", "transform": {"type": "RectTransform"},
        "components": [{"type": "UIQuestion", "_toggleGroup": "Choices", "_questionText": "Text", "_inputField": "Input",
                        "_toggleChoices": ["Choices/Choice0", "Choices/Choice1", "Choices/Choice2"],
                        "_choiceLabels": ["Choices/Choice0/Label", "Choices/Choice1/Label", "Choices/Choice2/Label"]}],
        "children": [
            {"name": "Text", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
            {"name": "Input", "transform": {"type": "RectTransform"}, "components": [{"type": "InputField"}]},
            {"name": "Choices", "transform": {"type": "RectTransform"},
             "components": [{"type": "ToggleGroup", "_allowSwitchOff": true}], "children": [)" +
                                 choices + "]}]}");
}

inline QuestionSet MultipleChoice(const std::string& text, const std::vector<std::pair<std::string, bool>>& choices) {
    QuestionSet question;
    question.questionType = QuestionType::MultipleChoice;
    question.question = text;
    for (const auto& [choice, correct] : choices) question.choices.push_back({choice, correct});
    return question;
}

inline QuestionSet FreeText(const std::string& text) {
    QuestionSet question;
    question.questionType = QuestionType::InputField;
    question.question = text;
    return question;
}

inline QuestionSetCatelog Catalogue(QuestionnaireGroup groups, std::vector<QuestionSet> alternatives) {
    QuestionSetCatelog catalogue;
    catalogue.groups = groups;
    catalogue.selectableQuestions = std::move(alternatives);
    return catalogue;
}

// A catalogue with this value gets a page in the pre questionnaire and in the post questionnaire.
inline constexpr QuestionnaireGroup BOTH = static_cast<QuestionnaireGroup>(3);

class QuestionnaireRig : public gametest::GameRig {
public:
    QuestionnaireRig()
        : GameRig(NoSound()), questionTemplate("ui/question", "templates/ui/question.json", QuestionTemplateContent()) {
        runner.Platform().SetAssetsPath(CROSSWAY_CONTENT_DIR);
        set.SetIdentity("research/questionnaire", "CatelogQuestionnaireSet");
    }

    // Static because it is called while the GameRig base is being constructed, before this
    // object's own members exist.
    static Settings NoSound() {
        Settings settings;
        settings.sound = false;
        return settings;
    }

    // Adds a requirement to the set and returns it for later changes. A screen that starts
    // afterwards clears hasBeenCompleted, so a test that needs a completed requirement must set
    // the flag again after Screen.
    QuestionnaireRequirement& Requirement(GenderSpec gender, bool completed) {
        // Held by pointer so that the address put into the set, and the returned reference, stay
        // valid when the vector grows.
        auto& made = *requirements.emplace_back(std::make_unique<QuestionnaireRequirement>());
        made.SetIdentity("research/requirement" + std::to_string(requirements.size()), "QuestionnaireRequirement");
        made.genderSpecific = gender;
        made.hasBeenCompleted = completed;
        set.requirements.push_back(&made);
        return made;
    }

    // A question widget on its own under a root, for the widget's tests.
    UIQuestion& Widget() {
        engine::SceneObject& made = engine::Instantiate(engine::TemplateRef("ui/question", &questionTemplate));
        return *made.GetComponent<UIQuestion>();
    }

    // The screen on a root of its own, started (its first frame has run) unless start is false.
    UIQuestionnaireRandomized& Screen(const std::string& name = "Questionnaire", bool start = true) {
        engine::SceneObject& root = runner.CreateObject(name);
        // Kept inactive while it is assembled, so the screen component does not start before
        // Author has filled in its fields.
        root.SetActive(false);
        root.ReplaceTransform<engine::RectTransform>().SetSizeDelta({1280, 720});
        UIQuestionnaireRandomized& made = root.AddComponent<UIQuestionnaireRandomized>();
        engine::SceneObject& canvas = RectObject("Canvas", root);
        RectObject("Holder", canvas);
        RectObject("Progress", canvas).AddComponent<engine::Text>();
        RectObject("Message", canvas).AddComponent<engine::Text>();
        for (const char* button : {"Finish", "Next", "Previous"}) RectObject(button, canvas).AddComponent<engine::Button>();
        // Hidden separately from the root: the screen component stays active and can hear events
        // while nothing is shown.
        canvas.SetActive(false);
        UIQuestionnaireAccess::Author(made, set, engine::TemplateRef("ui/question", &questionTemplate), root);
        root.SetActive(true);
        // A caller passing false runs the first frame itself. A second screen is destroyed in that
        // frame, so the caller can take a Ref before the returned reference goes stale.
        if (start) runner.Step();
        return made;
    }

    engine::SceneObject& RectObject(const char* name, engine::SceneObject& parent) {
        engine::SceneObject& object = runner.CreateObject(name, &parent);
        object.ReplaceTransform<engine::RectTransform>();
        return object;
    }

    // Takes the parents into account, so a button that is itself active still counts as not shown
    // while the canvas is hidden. The path must exist.
    static bool Shown(UIQuestionnaireRandomized& screen, const char* path) {
        return screen.Owner().Find(path)->ActiveInHierarchy();
    }
    static std::string Text(UIQuestionnaireRandomized& screen, const char* path) {
        return screen.Owner().Find(path)->GetComponent<engine::Text>()->GetText();
    }
    // Throws if the index is past the last page. Fetch the page again after a new opening, because
    // the pages are rebuilt and an old reference is then stale.
    static UIQuestion& Page(UIQuestionnaireRandomized& screen, size_t index) { return *screen.QuestionUIs().at(index).Get(); }
    // Looks a choice up by its template name, so it fits a widget whose toggles are still called
    // Choice0 to Choice2.
    static engine::Toggle& Choice(UIQuestion& page, int index) {
        return *page.Owner().Find("Choices/Choice" + std::to_string(index))->GetComponent<engine::Toggle>();
    }
    // Looks a choice up by its answer text, for example Choices/Nobody on a filled page, so a test
    // does not depend on the position of the answer.
    static engine::Toggle& ChoiceNamed(UIQuestion& page, const std::string& name) {
        return *page.Owner().Find("Choices/" + name)->GetComponent<engine::Toggle>();
    }
    static engine::InputField& Input(UIQuestion& page) { return *page.Owner().Find("Input")->GetComponent<engine::InputField>(); }
    static void Press(UIQuestionnaireRandomized& screen, const char* button) {
        screen.Owner().Find(std::string("Canvas/") + button)->GetComponent<engine::Button>()->Press();
    }

    // Rows of the questions table as it is in the working copy: question, pre answer, post answer.
    std::vector<std::vector<std::string>> StoredRows() {
        QuestionTable table("pellaro.sqlite", false);
        table.Open();
        std::vector<std::vector<std::string>> rows;
        {
            // The inner block ends the reader before the table is closed, so no read is still open
            // on the connection at that point.
            Pellaro::SQLite::SQLiteReader reader = table.GetAllData(QuestionTable::TABLE_NAME);
            while (reader.Read()) rows.push_back({reader.GetString(5), reader.GetString(6), reader.GetString(7)});
        }
        table.Close();
        return rows;
    }

    CatelogQuestionnaireSet set;
    // Owns the requirements that the set refers to by plain pointer, in the same order.
    std::vector<std::unique_ptr<QuestionnaireRequirement>> requirements;
    engine::SceneTemplate questionTemplate;
};

}  // namespace researchtest
