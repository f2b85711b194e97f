/*
 * Drives an InputField with injected text, keys and pointer presses, then checks its text, label,
 * caret, focus and events. The fixture puts a label and a placeholder on the field and records the
 * text of onValueChanged in `values` and of onEndEdit in `ends`. Injected input takes effect when
 * the runner steps, so the helpers inject first and step after. Typing reaches the field only
 * while it is focused, which is why the tests click FIELD_AT before they type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/widgets/InputField.h"
#include "tests/engine/input/UiTestScene.h"

namespace engine {
namespace {

using testsupport::UiTestScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class InputFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& box = scene.Box("field", FIELD_AT, {200, 40});
        field = &box.AddComponent<InputField>();
        label = &scene.Box("label", FIELD_AT, {180, 30}, &box).AddComponent<Text>();
        placeholder = scene.Box("placeholder", FIELD_AT, {180, 30}, &box).GetComponent<Image>();
        // Both children lie over the field at the same centre; as raycast targets they could take
        // the pointer hits meant for the field's own box.
        for (SceneObject* child : box.Children()) child->GetComponent<Graphic>()->SetRaycastTarget(false);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.AddListener([this](const std::string& text) { values.push_back(text); });
        field->onEndEdit.AddListener([this](const std::string& text) { ends.push_back(text); });
    }
    // The whole string arrives in one frame, so typing "Ama" raises one onValueChanged, not three.
    void Type(const std::string& text) {
        scene.input.InjectText(text);
        scene.runner.Step();
    }
    // Down and up go into the same frame, so one call is one keystroke with no time for a held key
    // to repeat.
    void Tap(Key key) {
        scene.input.InjectKey(key, true);
        scene.input.InjectKey(key, false);
        scene.runner.Step();
    }

    static constexpr Vector2 FIELD_AT{300, 300};
    // Before the scene: the world's tear-down ends a focused edit and its listeners write here.
    std::vector<std::string> values;
    std::vector<std::string> ends;
    UiTestScene scene;
    InputField* field = nullptr;
    Text* label = nullptr;
    Image* placeholder = nullptr;
};

TEST_F(InputFieldTest, TypingBackspaceAndReturnEndTheEditWithTheText) {
    Type("x");  // not focused: nothing is typed
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(placeholder->Enabled());
    scene.Click(FIELD_AT);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_EQ(scene.events->CurrentSelected(), &field->Owner());
    EXPECT_TRUE(scene.input.TextInputActive());
    Type("Ama");
    EXPECT_FALSE(placeholder->Enabled());
    Tap(Key::Backspace);
    EXPECT_THAT(ends, IsEmpty());
    Tap(Key::Return);
    EXPECT_THAT(ends, ElementsAre("Am"));
    // The refused "x" and the Return add nothing here: only a change of the text is recorded.
    EXPECT_THAT(values, ElementsAre("Ama", "Am"));
    EXPECT_EQ(label->GetText(), "Am");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(scene.input.TextInputActive());
    EXPECT_EQ(scene.events->CurrentSelected(), nullptr);
    Type("z");
    EXPECT_EQ(field->GetText(), "Am");
}

TEST_F(InputFieldTest, OneFramesTypingKeepsItsOrder) {
    scene.Click(FIELD_AT);
    scene.input.InjectText("Ama");
    scene.input.InjectKey(Key::Backspace, true);
    scene.input.InjectText("y");
    scene.input.InjectKey(Key::Return, true);
    scene.input.InjectText("!");  // after the Return: the edit is over
    scene.runner.Step();
    // In order: "Ama", Backspace leaves "Am", "y" makes "Amy", Return ends the edit. Listeners
    // hear one change for the frame, with its final text.
    EXPECT_THAT(values, ElementsAre("Amy"));
    EXPECT_THAT(ends, ElementsAre("Amy"));
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    field->SetCharacterLimit(4);
    scene.Click(FIELD_AT);
    Type("Amé");
    // "Amé" is three characters but four bytes in UTF-8, so a byte count would already be full.
    // One place is left, and of "lia" only the "l" goes in.
    Type("lia");
    EXPECT_EQ(field->GetText(), "Amél");
    Tap(Key::Backspace);
    // The second Backspace must take both bytes of "é", or half a character would stay behind.
    Tap(Key::Backspace);
    EXPECT_EQ(field->GetText(), "Am");
    field->SetText("Fatmata");
    EXPECT_EQ(field->GetText(), "Fatm");
    // Lowering the limit cuts the text already there and notifies, just as the shortened SetText
    // does.
    field->SetCharacterLimit(2);
    EXPECT_EQ(field->GetText(), "Fa");
    EXPECT_THAT(values, ElementsAre("Amé", "Amél", "Amé", "Am", "Fatm", "Fa"));
}

TEST_F(InputFieldTest, TheCaretMovesWithTheArrowsAndTypingGoesInAtIt) {
    field->SetTextWithoutNotify("Sia");
    scene.Click(FIELD_AT);
    EXPECT_EQ(field->CaretPosition(), 3u);
    Tap(Key::LeftArrow);
    Tap(Key::LeftArrow);
    // The click put the caret at the end, 3; two steps left make it 1, so "é" goes between "S" and
    // "i".
    Type("é");
    EXPECT_EQ(field->GetText(), "Séia");
    EXPECT_EQ(field->CaretPosition(), 2u);
    // Delete takes the "i" after the caret and leaves "Séa".
    Tap(Key::Delete);
    Tap(Key::Home);
    Tap(Key::Backspace);  // nothing before the caret
    Type(">");
    Tap(Key::End);
    Type("<");
    EXPECT_EQ(field->GetText(), ">Séa<");
}

TEST_F(InputFieldTest, ADrawnCaretStandsAfterTheCaretCharacterBlinksAndHidesWhenTheEditEnds) {
    // With left alignment the text starts at the label's left edge, so the caret's x can be
    // compared directly with the width of the text before it.
    label->SetAlignment(TextAnchor::MiddleLeft);
    scene.Click(FIELD_AT);
    Type("Ama");
    SceneObject* caretObject = label->Owner().Find("Caret");
    ASSERT_NE(caretObject, nullptr);
    auto* caret = caretObject->GetComponent<Image>();
    auto& rect = dynamic_cast<RectTransform&>(caretObject->GetTransform());
    EXPECT_TRUE(caret->Enabled());
    const float afterThree = label->PlainTextWidth("Ama");
    // A zero width would let the position checks pass without the caret having moved.
    ASSERT_GT(afterThree, 0);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, afterThree);
    Tap(Key::LeftArrow);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, label->PlainTextWidth("Am"));

    scene.runner.RunFor(0.6);  // half a second after the last keystroke it is off
    EXPECT_FALSE(caret->Enabled());
    // About 1.1 s after the keystroke the caret is in its next lit half second; the spare 0.1 s
    // keeps both checks away from the moment of switching.
    scene.runner.RunFor(0.5);
    EXPECT_TRUE(caret->Enabled());

    // The caret is lit at this point, so finding it off afterwards is due to the end of the edit
    // and not to the blink.
    Tap(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(caret->Enabled());
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
    scene.Box("elsewhere", {600, 500}, {50, 50});
    scene.Click(FIELD_AT);
    Type("Kadi");
    scene.Click(FIELD_AT);  // pressing the field again keeps the focus
    EXPECT_TRUE(field->IsFocused());
    EXPECT_THAT(ends, IsEmpty());
    // Press without a release shows that the edit ends on the press itself, not on a completed
    // click.
    scene.Press({600, 500});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(ends, ElementsAre("Kadi"));
    scene.Release({600, 500});
    // Not interactable: a click does not focus it.
    field->SetInteractable(false);
    scene.Click(FIELD_AT);
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace engine
