/*
 * Pushes JSON objects into UI components through their Fields method and reads the values back
 * through getters, which pins the authored key names, enum spellings and value formats. The
 * defaults test runs the same Fields call the other way, with a writer in place of the reader, so
 * one method serves loading and saving. The last test registers the UI types and then adds
 * components to an object by name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/ContentReport.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/JsonFieldWriter.h"
#include "engine/data/PendingReferences.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

class AuthoredFieldsTest : public ::testing::Test {
protected:
    // Reads authored JSON into the component; the report must stay empty.
    void Read(Component& component, const char* text) {
        // parse throws on malformed JSON, so a slip in a test's literal ends that test with an
        // exception and never shows up as a content finding.
        const nlohmann::json json = nlohmann::json::parse(text);
        ContentReport report;
        PendingReferences pending;
        JsonFieldReader reader(json, "ui.json", "", report, pending);
        component.Fields(reader);
        // The report is judged only after both Fields and Finish have run, so a finding added by
        // either step fails the test, with the formatted report as its message.
        reader.Finish();
        EXPECT_TRUE(report.Empty()) << report.Format();
    }

    HeadlessRunner runner;
};

TEST_F(AuthoredFieldsTest, ContentSetsEveryUiFieldByItsAuthoredName) {
    SceneObject& object = runner.CreateObject("element");
    // The object starts with another transform, so it is swapped for a RectTransform first; the
    // Canvas below is then added to this same object.
    RectTransform& rect = object.ReplaceTransform<RectTransform>();
    Read(rect, R"({"anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "pivot": [0, 1], "anchoredPosition": [5, -6],
                   "sizeDelta": [-10, 40]})");
    EXPECT_EQ(rect.AnchorMin(), Vector2(0, 0.25f));
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 0.75f));
    EXPECT_EQ(rect.Pivot(), Vector2(0, 1));
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, -6));
    EXPECT_EQ(rect.SizeDelta(), Vector2(-10, 40));

    Canvas& canvas = object.AddComponent<Canvas>();
    Read(canvas, R"({"_referenceResolution": [1920, 1080], "_matchWidthOrHeight": 1, "_sortingOrder": 7})");
    EXPECT_EQ(canvas.ReferenceResolution(), Vector2(1920, 1080));
    EXPECT_EQ(canvas.MatchWidthOrHeight(), 1);
    EXPECT_EQ(canvas.SortingOrder(), 7);

    Image& image = runner.CreateObject("image").AddComponent<Image>();
    Read(image, R"({"_color": "#FF000080", "_raycastTarget": false, "_preserveAspect": true, "_type": "Filled",
                    "_fillMethod": "Radial360", "_fillOrigin": 2, "_fillAmount": 0.4, "_fillClockwise": false,
                    "_sprite": null})");
    // The hex digits run red, green, blue, alpha: 80 is 128, so the alpha is 128 / 255, about
    // 0.502.
    EXPECT_EQ(image.Color(), Color(1, 0, 0, 128 / 255.0f));
    EXPECT_FALSE(image.RaycastTarget());
    EXPECT_TRUE(image.PreserveAspect());
    EXPECT_EQ(image.GetType(), Image::Type::Filled);
    EXPECT_EQ(image.GetFillMethod(), Image::FillMethod::Radial360);
    EXPECT_EQ(image.FillOrigin(), 2);
    // 0.4 has no exact binary form, hence the comparison that allows a few rounding steps.
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
    EXPECT_FALSE(image.FillClockwise());

    Text& text = runner.CreateObject("text").AddComponent<Text>();
    Read(text, R"({"_text": "Kushɛ <b>o</b>", "_fontSize": 30, "_alignment": "MiddleCenter", "_wrap": false,
                   "_richText": false, "_font": null})");
    // GetText returns the authored string with its tags still in it; markup is not stripped on
    // loading.
    EXPECT_EQ(text.GetText(), "Kushɛ <b>o</b>");
    EXPECT_EQ(text.FontSize(), 30);
    EXPECT_EQ(text.Alignment(), TextAnchor::MiddleCenter);
    EXPECT_FALSE(text.Wrap());
    EXPECT_FALSE(text.SupportsRichText());
}

TEST_F(AuthoredFieldsTest, DefaultsAreWhiteHitTargetsAndWrappedRichTextAtSize24) {
    Text& text = runner.CreateObject("text").AddComponent<Text>();
    JsonFieldWriter writer;
    text.Fields(writer);
    const nlohmann::json& json = writer.Result();
    // json is const here, so operator[] needs the key to exist. These lines therefore depend on
    // the writer putting out fields that still hold their defaults.
    EXPECT_EQ(json["_fontSize"], 24);
    EXPECT_EQ(json["_wrap"], true);
    EXPECT_EQ(json["_richText"], true);
    EXPECT_EQ(json["_raycastTarget"], true);
    // Enums are written by enumerator name, the same form the reader takes above for
    // "MiddleCenter".
    EXPECT_EQ(json["_alignment"], "UpperLeft");
    EXPECT_EQ(text.Color(), Color::white);
}

TEST(UiTypesTest, RegistersTheUiComponentsByName) {
    // Registration has to come before the lookups by name below.
    RegisterUiTypes();
    HeadlessRunner runner;
    SceneObject& object = runner.CreateObject("object");
    const TypeRegistry& registry = TypeRegistry::Instance();
    // Casting the address gives nullptr for a wrong type, which the expectation can report;
    // casting the reference would throw instead.
    EXPECT_NE(dynamic_cast<Canvas*>(&registry.AddComponent(object, "Canvas")), nullptr);
    EXPECT_NE(dynamic_cast<Image*>(&registry.AddComponent(object, "Image")), nullptr);
    EXPECT_NE(dynamic_cast<Text*>(&registry.AddComponent(object, "Text")), nullptr);
}

}  // namespace
}  // namespace engine
