// The question set's draw and the widget of one question.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Errors.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/math/Random.h"
#include "engine/ui/Graphic.h"
#include "tests/game/research/QuestionnaireRig.h"

namespace researchtest {
namespace {

// The rig is not a test fixture in itself, so the gtest base is added here.
class QuestionWidgetTest : public QuestionnaireRig, public ::testing::Test {};

TEST_F(QuestionWidgetTest, ExtractQuestionsDrawsOneAlternativePerCatalogueAndNamesIt) {
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("a0"), FreeText("a1"), FreeText("a2")}),
                            Catalogue(QuestionnaireGroup::Pre, {FreeText("b0")}),
                            Catalogue(QuestionnaireGroup::Post, {FreeText("c0"), FreeText("c1")})};
    std::map<std::string, int> seen;
    // Each of the three alternatives of the first catalogue should come up about 67 times in 200
    // runs, so the floor of 20 below is far from chance while still catching an alternative that
    // is hardly ever drawn.
    for (int run = 0; run < 200; ++run) {
        const std::vector<QuestionSet> drawn = set.ExtractQuestions();
        ASSERT_EQ(drawn.size(), 3u) << "one per catalogue whatever its groups";
        for (size_t i = 0; i < drawn.size(); ++i) {
            // The letter stands for the catalogue and the rest is the index of the alternative.
            // Drawing "c1" from the third catalogue therefore gives the identifier "q2_1".
            const std::string k = drawn[i].question.substr(1);
            EXPECT_EQ(drawn[i].question[0], "abc"[i]) << "in catalogue order";
            EXPECT_EQ(drawn[i].identifier, "q" + std::to_string(i) + "_" + k);
            ++seen[drawn[i].question];
        }
    }
    for (const char* alternative : {"a0", "a1", "a2", "b0", "c0", "c1"}) EXPECT_GT(seen[alternative], 20) << alternative;
    // Identifiers are written to the returned copies, so the next draw starts from unchanged
    // content.
    EXPECT_EQ(set.questionCatelogs[0].selectableQuestions[0].identifier, "") << "the authored set is left alone";

    // The same seed must give the same questions. The second pass takes one extra value from
    // Source after seeding, which would shift the result if the draw used that stream.
    engine::Random::InitState(7);
    const std::vector<QuestionSet> first = set.ExtractQuestions();
    engine::Random::Source().Value();  // decoration draws do not change the decisions
    engine::Random::InitState(7);
    engine::Random::Source().Value();
    const std::vector<QuestionSet> again = set.ExtractQuestions();
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].identifier, again[i].identifier);

    // Notes the first value of the Decisions stream for this seed, then draws the questions under
    // the same seed. The value still has to come first, so the draw takes nothing from that
    // stream.
    engine::Random::InitState(7);
    const std::uint32_t decision = engine::Random::Decisions().NextUInt();
    engine::Random::InitState(7);
    set.ExtractQuestions();
    EXPECT_EQ(engine::Random::Decisions().NextUInt(), decision) << "drawing the questions moves no dilemma offer";
}

TEST_F(QuestionWidgetTest, AnEmptyCatalogueIsNamedByItsIndex) {
    // The first catalogue is valid, so the message has to name index 1 and not simply the first
    // element.
    set.questionCatelogs = {Catalogue(BOTH, {FreeText("a0")}), Catalogue(BOTH, {})};
    try {
        set.ExtractQuestions();
        FAIL() << "an empty catalogue was accepted";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Catelog, element 1, is missing questions.");
    }
}

TEST_F(QuestionWidgetTest, ContentNamesTheGroupsOfACatalogue) {
    // Groups are combined as bits: an empty list gives None, and naming two gives both bits
    // together.
    const struct {
        const char* groups;
        QuestionnaireGroup bits;
    } rows[] = {{R"([])", QuestionnaireGroup::None},
                {R"(["Pre"])", QuestionnaireGroup::Pre},
                {R"(["Post"])", QuestionnaireGroup::Post},
                {R"(["Pre", "Post"])", BOTH}};
    for (const auto& row : rows) {
        QuestionSetCatelog catalogue;
        engine::ContentReport report;
        engine::PendingReferences pending;
        const nlohmann::json json = nlohmann::json::parse(std::string(R"({"name": "n", "groups": )") + row.groups + "}");
        engine::JsonFieldReader reader(json, "assets/research/set.json", "", report, pending);
        catalogue.Fields(reader);
        reader.Finish();
        // Problems in the content go to the report instead of being thrown, so an empty report is
        // what shows that the names were accepted.
        EXPECT_TRUE(report.Empty()) << report.Format();
        EXPECT_EQ(catalogue.groups, row.bits) << row.groups;
    }
}

TEST_F(QuestionWidgetTest, AMultipleChoicePageShowsItsChoicesAndAnswersWithTheChosenOne) {
    UIQuestion& page = Widget();
    page.SetContent(MultipleChoice("Who helps?", {{"Mum", true}, {"Nobody", false}}));
    runner.Step();

    EXPECT_EQ(page.question(), "Who helps?");
    EXPECT_FALSE(page.Owner().Find("Input")->ActiveSelf());
    EXPECT_TRUE(page.Owner().Find("Choices")->ActiveSelf());
    EXPECT_EQ(page.Owner().Find("Choices/Choice0"), nullptr) << "toggles are named after their choices";
    EXPECT_EQ(ChoiceNamed(page, "Nobody").Owner().Find("Label")->GetComponent<engine::Text>()->GetText(), "Nobody");
    EXPECT_FALSE(page.Owner().Find("Choices/Choice2")->ActiveSelf()) << "a toggle without a choice is hidden";

    EXPECT_FALSE(page.IsCompleted());
    EXPECT_EQ(page.answer(), "");
    EXPECT_EQ(page.GetActiveToggleIndex(), -1);
    EXPECT_EQ(page.GetActiveToggleLabel(), "<none>");
    ChoiceNamed(page, "Nobody").SetIsOn(true);
    EXPECT_TRUE(page.IsCompleted());
    EXPECT_EQ(page.answer(), "Nobody");
    // The index follows the order of the choices, so "Nobody", given second, is 1.
    EXPECT_EQ(page.GetActiveToggleIndex(), 1);
    EXPECT_EQ(page.GetActiveToggleLabel(), "Nobody");
    EXPECT_FALSE(page.IsActiveCorrect());
    // "Nobody" is not switched off by hand; turning on another toggle has to do that.
    ChoiceNamed(page, "Mum").SetIsOn(true);
    EXPECT_EQ(page.answer(), "Mum") << "one choice at a time";
    EXPECT_TRUE(page.IsActiveCorrect());
}

TEST_F(QuestionWidgetTest, AFreeTextPageIsCompleteWhileItsTextIsNotEmpty) {
    UIQuestion& page = Widget();
    page.SetContent(FreeText("Your age?"));
    EXPECT_TRUE(page.Owner().Find("Input")->ActiveSelf());
    EXPECT_FALSE(page.Owner().Find("Choices")->ActiveSelf());
    EXPECT_FALSE(page.IsCompleted());
    // The quotes inside the text must come back unchanged in the answer.
    Input(page).SetText("14 \"nearly\" 15");
    EXPECT_TRUE(page.IsCompleted());
    EXPECT_EQ(page.answer(), "14 \"nearly\" 15");
    // Completion is worked out from the current text, so clearing the field takes it back.
    Input(page).SetText("");
    EXPECT_FALSE(page.IsCompleted());
}

TEST_F(QuestionWidgetTest, ShowResultColoursEachChoiceAndResetWhitensAndUnlocksThem) {
    UIQuestion& page = Widget();
    page.SetContent(MultipleChoice("Q", {{"right", true}, {"wrong", false}, {"also wrong", false}}));
    runner.Step();
    // A wrong choice is selected so that the colours can be seen to depend on correctness and not
    // on the selection.
    ChoiceNamed(page, "wrong").SetIsOn(true);
    page.ShowResult();
    page.Interactable(false);

    EXPECT_TRUE(page.hasBeenShown());
    const engine::Color green(0, 1, 0, 1);
    const engine::Color red(1, 0, 0, 1);
    // Green goes to the correct choice although it was not chosen, and red to both wrong ones,
    // chosen or not.
    EXPECT_EQ(ChoiceNamed(page, "right").Checkmark()->Color(), green);
    EXPECT_EQ(ChoiceNamed(page, "wrong").Checkmark()->Color(), red);
    EXPECT_EQ(ChoiceNamed(page, "also wrong").Checkmark()->Color(), red);
    EXPECT_FALSE(ChoiceNamed(page, "right").Interactable());

    int changes = 0;
    // Put on the toggle that is on, since that is the one Reset has to switch off and whose
    // listeners would otherwise hear it.
    ChoiceNamed(page, "wrong").onValueChanged.AddListener([&](bool) { ++changes; });
    page.Reset();
    EXPECT_FALSE(page.hasBeenShown());
    EXPECT_FALSE(page.IsCompleted()) << "every toggle off";
    EXPECT_EQ(changes, 0) << "the listeners went before the toggles were switched off";
    for (const char* choice : {"right", "wrong", "also wrong"}) {
        EXPECT_EQ(ChoiceNamed(page, choice).Checkmark()->Color(), engine::Color::white) << choice;
        EXPECT_TRUE(ChoiceNamed(page, choice).Interactable()) << choice;
    }
}

TEST_F(QuestionWidgetTest, AFreeTextPageShowsNoResultAndRefusesAnUnknownType) {
    UIQuestion& page = Widget();
    page.SetContent(FreeText("Q"));
    page.ShowResult();
    EXPECT_TRUE(page.hasBeenShown());
    // Reached by position, because a free text page gives its toggles no choices to be named
    // after.
    EXPECT_EQ(Choice(page, 0).Checkmark()->Color(), engine::Color::white);

    QuestionSet odd = FreeText("odd");
    // SetContent takes the value without complaint; the error appears only when the page is asked
    // about its completion or its answer.
    odd.questionType = static_cast<QuestionType>(7);
    page.SetContent(odd);
    try {
        page.IsCompleted();
        FAIL() << "an unknown type was completed";
    } catch (const engine::InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Invalid IsCompleted Request.");
    }
    // The answer fails with another error type than IsCompleted does, so callers cannot rely on
    // one handler for the two.
    EXPECT_THROW(page.answer(), engine::NotImplementedError);
}

TEST_F(QuestionWidgetTest, MoreChoicesThanTheTemplateHasIsAnAuthoringError) {
    UIQuestion& page = Widget();
    try {
        // The template has three toggles. The fourth choice makes SetContent fail with the count
        // in its message, so no choice is dropped silently.
        page.SetContent(MultipleChoice("Four?", {{"a", true}, {"b", false}, {"c", false}, {"d", false}}));
        FAIL() << "four choices on three toggles";
    } catch (const engine::ArgumentError& error) {
        EXPECT_NE(std::string(error.what()).find("has 4 choices but the question widget"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace researchtest
