#pragma once
// Content types for the data tests: a dilemma asset with a field of every kind, a quiz asset it can
// point at, and a record of scene references. RegisterTestAssetTypes() adds the assets to the
// registry under the names content files use.
#include <array>
#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeRegistry.h"

namespace engine::testsupport {

ENGINE_ENUM(TestValueType, Friends = 0, Family = 1, Education = 2)

struct TestEffect {
    TestValueType valueType = TestValueType::Friends;
    int amount = 0;

    void Fields(FieldVisitor& v) {
        v.Field("ValueType", valueType);
        v.Field("Amount", amount);
    }
};

struct TestChoice {
    std::string text = "Yes";
    std::vector<TestEffect> effects;

    void Fields(FieldVisitor& v) {
        v.Field("Text", text);
        v.Field("AffectedValues", effects);
    }
};

class TestQuiz : public Asset {
public:
    std::string question;
    int answer = 0;

    void Fields(FieldVisitor& v) override {
        v.Field("Question", question);
        v.Field("Answer", answer);
    }
};

class TestDilemma : public Asset {
public:
    std::string title = "untitled";
    bool urgent = false;
    int cost = 5;
    float weight = 1.5f;
    TestValueType category = TestValueType::Family;
    Vector2 offset{1, 2};
    Vector3 position{0, 0, 0};
    Color tint = Color::white;
    AnimationCurve fade = AnimationCurve::Linear(0, 1, 1, 0);
    Gradient sky;
    std::vector<int> days;
    std::array<float, 3> thresholds{0.1f, 0.5f, 0.9f};
    TestChoice firstChoice;
    std::vector<TestChoice> choices;
    Sprite* portrait = nullptr;
    TestDilemma* followUp = nullptr;
    std::vector<TestQuiz*> quizzes;
    TemplateRef panel;

    void Fields(FieldVisitor& v) override {
        v.Field("Title", title);
        v.Field("Urgent", urgent);
        v.Field("Cost", cost);
        v.Field("Weight", weight);
        v.Field("Category", category);
        v.Field("Offset", offset);
        v.Field("Position", position);
        v.Field("Tint", tint);
        v.Field("Fade", fade);
        v.Field("Sky", sky);
        v.Field("Days", days);
        v.Field("Thresholds", thresholds);
        v.Field("FirstChoice", firstChoice);
        v.Field("Choices", choices);
        v.Field("Portrait", portrait);
        v.Field("FollowUp", followUp);
        v.Field("Quizzes", quizzes);
        v.Field("Panel", panel);
    }
};

// Scene references, as a behaviour would declare them.
struct TestLinks {
    Ref<SceneObject> button;
    Ref<SceneObject> root;
    Ref<SceneObject> outside;
    Ref<SceneObject> outsideAgain;
    Ref<SceneObject> none;

    void Fields(FieldVisitor& v) {
        v.Field("Button", button);
        v.Field("Root", root);
        v.Field("Outside", outside);
        v.Field("OutsideAgain", outsideAgain);
        v.Field("None", none);
    }
};

inline void RegisterTestAssetTypes() {
    static const bool registered = [] {
        TypeRegistry::Instance().RegisterAsset<TestDilemma>("TestDilemma");
        TypeRegistry::Instance().RegisterAsset<TestQuiz>("TestQuiz");
        return true;
    }();
    (void)registered;
}

// Every case runs in its own process, so the types are registered before main in any file that
// uses them, whichever case runs.
inline const bool TEST_ASSET_TYPES_REGISTERED = (RegisterTestAssetTypes(), true);

}  // namespace engine::testsupport
