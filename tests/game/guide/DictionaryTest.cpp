// The dictionary list: the content rectangle sized n * h + n * 20 and placed at minus half its
// height, the old children removed, one copy of the entry template per word with its texts, the
// error for a template without its labels, and the factory building once before the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Errors.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/DictionaryData.h"
#include "game/guide/DictionaryUIFactory.h"
#include "game/guide/RectPlacement.h"
#include "tests/game/GameRig.h"

// The tests' view of the factory's authored fields (a friend of DictionaryUIFactory).
struct DictionaryUIFactoryAccess {
    // Sets the fields that are normally filled from authored data. The two rectangles go in
    // through Reset, while the dictionary is a plain pointer, so the caller's object must stay
    // alive while the factory uses it.
    static void Wire(DictionaryUIFactory& f, engine::RectTransform* entry, engine::RectTransform* content,
                     DictionaryData* dictionary) {
        f._entryTemplate.Reset(entry);
        f._contentTransform.Reset(content);
        f._dictionary = dictionary;
    }
};

namespace {

// The cast is unchecked, so the object must already have had its transform replaced by a
// RectTransform, as the rig's Rect helper does. On any other object the result would be undefined.
engine::RectTransform& RectOf(engine::SceneObject& object) { return static_cast<engine::RectTransform&>(object.GetTransform()); }

// A 600 x 400 list viewport (pivot at its top) holding a 500-wide content rectangle that starts
// 300 high at y 0 with three old children; an inactive entry template of the given height beside
// it, with the labels asked for.
class DictionaryRig {
public:
    // Builds the scene from the outside in, since each rectangle needs its parent. The dictionary
    // is still empty at the end, and tests add words before they let the factory build.
    explicit DictionaryRig(float entryHeight, std::vector<const char*> labels = {"Word", "Description"}) {
        gametest::GameRig::RegisterTypes();  // copies are made through the registered types
        engine::SceneObject& panel = Rect("Panel", nullptr, {600, 400});
        engine::SceneObject& viewport = Rect("List", &panel, {600, 400});
        RectOf(viewport).SetPivot({0.5f, 1});
        contentObject = &Rect("Content", &viewport, {500, 300});
        content = &RectOf(*contentObject);
        content->SetAnchorMin({0.5f, 1});
        content->SetAnchorMax({0.5f, 1});
        // The x of 7 is deliberately not zero, so the sizing test can tell a kept x from one that
        // was reset.
        content->SetAnchoredPosition({7, 0});
        for (const char* name : {"old0", "old1", "old2"}) Rect(name, contentObject, {500, 50});
        engine::SceneObject& entry = Rect("Entry", &panel, {500, entryHeight});
        // Each label is a child carrying a Text. Leaving a name out of the list gives a template
        // without that label, and an empty list gives one with no labels at all.
        for (const char* label : labels) Rect(label, &entry, {500, 30}).AddComponent<engine::Text>();
        entry.SetActive(false);
        entryRect = &RectOf(entry);
        factoryObject = &Rect("Factory", &panel, {10, 10});
        // Made inactive before the component is added, so the factory does not build by itself
        // while it is still unwired. Tests either call CreateUserInterface directly or activate
        // this object.
        factoryObject->SetActive(false);
        factory = &factoryObject->AddComponent<DictionaryUIFactory>();
        // The factory gets the address of the rig's own dictionary, so words added later through
        // Words are seen when it builds.
        DictionaryUIFactoryAccess::Wire(*factory, entryRect, content, &dictionary);
    }

    // Numbering starts at 0 on each call, so Words(2) adds "word0" and "word1", and a second call
    // would repeat those names.
    void Words(int count) {
        for (int i = 0; i < count; ++i) {
            dictionary.dictionary.push_back({"word" + std::to_string(i), "what word " + std::to_string(i) + " means"});
        }
    }

    // Gives the names in child order, so a comparison with an expected list checks the order of
    // the entries as well as their number. The tests run a frame after building before they read
    // it.
    std::vector<std::string> ChildNames() const {
        std::vector<std::string> names;
        for (engine::SceneObject* child : contentObject->Children()) names.push_back(child->Name());
        return names;
    }

    engine::HeadlessRunner runner;
    DictionaryData dictionary;
    engine::SceneObject* contentObject = nullptr;
    engine::RectTransform* content = nullptr;
    engine::RectTransform* entryRect = nullptr;
    engine::SceneObject* factoryObject = nullptr;
    DictionaryUIFactory* factory = nullptr;

private:
    // Replacing the transform here is what makes RectOf valid for everything the rig creates. A
    // null parent makes a root object.
    engine::SceneObject& Rect(const std::string& name, engine::SceneObject* parent, engine::Vector2 size) {
        engine::SceneObject& object = runner.CreateObject(name, parent);
        object.ReplaceTransform<engine::RectTransform>().SetSizeDelta(size);
        return object;
    }
};

// One row of the sizing table. The expected height is words * entryHeight + words * 20, which
// means the spacing is counted once per entry, the last one included.
struct SizingCase {
    const char* name;
    int words;
    float entryHeight;
    float height;  // of the content afterwards
};
// Found by GoogleTest through the argument's type, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

class DictionarySizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(DictionarySizing, TheContentHoldsEveryEntryWithSpacingAndHangsFromItsTop) {
    const SizingCase& c = GetParam();
    DictionaryRig rig(c.entryHeight);
    rig.Words(c.words);
    // Called directly while the factory's object is inactive, so this measures one build without
    // the component's own start.
    rig.factory->CreateUserInterface();
    EXPECT_FLOAT_EQ(rig.content->Size().y, c.height);
    EXPECT_FLOAT_EQ(rig.content->Size().x, 500) << "the width is kept";
    // For a height of 1000 the expected y is -500. The viewport's pivot is at its top, so a
    // rectangle with its middle 500 below that point has its top edge level with the viewport's
    // top.
    EXPECT_FLOAT_EQ(RectPlacement::LocalPosition(*rig.content).y, -c.height / 2);
    EXPECT_FLOAT_EQ(rig.content->AnchoredPosition().x, 7) << "x is kept";
    rig.runner.Step();
    std::vector<std::string> expected;
    for (int i = 0; i < c.words; ++i) expected.push_back("word" + std::to_string(i));
    EXPECT_EQ(rig.ChildNames(), expected) << "the old children are gone, one copy per word in order";
}

// By the formula, 10 * 80 + 10 * 20 = 1000 and 1 * 110 + 1 * 20 = 130. With no words the height is
// 0, and the old children must still be removed.
INSTANTIATE_TEST_SUITE_P(Cases, DictionarySizing,
                         ::testing::Values(SizingCase{"TenWordsOf80", 10, 80, 1000}, SizingCase{"OneWordOf110", 1, 110, 130},
                                           SizingCase{"Empty", 0, 80, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dictionary, EachCopyCarriesItsWordAndDescriptionAndIsShown) {
    DictionaryRig rig(80);
    rig.dictionary.dictionary = {{"germs", "Tiny living things that can make you ill."},
                                 {"clinic", "A place where nurses and doctors help you."}};
    rig.factory->CreateUserInterface();
    rig.runner.Step();
    const std::vector<engine::SceneObject*> entries = rig.contentObject->Children();
    ASSERT_EQ(entries.size(), 2u);
    // Entry i is compared with word i, so swapped entries fail as well as wrong texts. The size
    // assertion above keeps the index inside the word list.
    for (size_t i = 0; i < entries.size(); ++i) {
        const DictionaryData::WordDescription& word = rig.dictionary.dictionary[i];
        EXPECT_EQ(entries[i]->Name(), word.word);
        EXPECT_TRUE(entries[i]->ActiveSelf()) << "copies of the hidden template show";
        EXPECT_EQ(entries[i]->Find("Word")->GetComponent<engine::Text>()->GetText(), word.word);
        EXPECT_EQ(entries[i]->Find("Description")->GetComponent<engine::Text>()->GetText(), word.description);
    }
    EXPECT_FALSE(rig.entryRect->Owner().ActiveSelf()) << "the template itself stays hidden";
}

// The missing field is the label that the error must name. With no labels at all the expected name
// is "Word", which fixes that the word label is asked for before the description.
struct TemplateCase {
    const char* name;
    std::vector<const char*> labels;
    const char* missing;
};
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class DictionaryTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(DictionaryTemplate, ATemplateWithoutALabelStopsAtTheFirstEntryWithAnErrorNamingIt) {
    const TemplateCase& c = GetParam();
    DictionaryRig rig(80, c.labels);
    rig.Words(3);
    // Only MissingReferenceError is caught. Any other exception leaves the test body and
    // GoogleTest reports it as a failure, and a normal return reaches FAIL.
    try {
        rig.factory->CreateUserInterface();
        FAIL() << "a template without its labels must fail";
    } catch (const engine::MissingReferenceError& error) {
        const std::string message = error.what();
        // The quotes are part of the search, so the message must hold the exact label in double
        // quotes. The next check looks for the template object's name in single quotes.
        EXPECT_NE(message.find(std::string("\"") + c.missing + "\""), std::string::npos) << message;
        EXPECT_NE(message.find("'Entry'"), std::string::npos) << message;
    }
    // Three words were given, yet no child may remain. The failure must therefore come before any
    // copy is left in the list, and it must not keep the old children from being removed.
    rig.runner.Step();
    EXPECT_TRUE(rig.ChildNames().empty()) << "no entry is built, and the old children are gone";
}

INSTANTIATE_TEST_SUITE_P(Cases, DictionaryTemplate,
                         ::testing::Values(TemplateCase{"NoWord", {"Description"}, "Word"},
                                           TemplateCase{"NoDescription", {"Word"}, "Description"},
                                           TemplateCase{"NoLabels", {}, "Word"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The one test here that lets the factory start by itself, by activating its object instead of
// calling CreateUserInterface.
TEST(Dictionary, TheFactoryBuildsOnceBeforeTheFirstFrameAndRemovesItself) {
    DictionaryRig rig(80);
    rig.Words(4);
    rig.factoryObject->SetActive(true);
    rig.runner.Step();
    EXPECT_EQ(rig.ChildNames().size(), 4u);
    EXPECT_EQ(rig.factoryObject->GetComponent<DictionaryUIFactory>(), nullptr) << "the factory removed itself";
    // Four entries of 80 with 20 spacing each: 4 * 80 + 4 * 20 = 400.
    EXPECT_FLOAT_EQ(rig.content->Size().y, 400);
}

}  // namespace
