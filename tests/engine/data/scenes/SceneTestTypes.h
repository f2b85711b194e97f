#pragma once
// Behaviours with authored fields for the scene tests, and a content pack written into a temp
// folder file by file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/ContentPack.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/MediaAsset.h"
#include "engine/data/PersistentCall.h"
#include "engine/data/TemplateRef.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/platform/TempFolder.h"

namespace engine::testsupport {

class TestOther : public Behaviour {
public:
    int value = 0;
    int pings = 0;

    void Ping() { ++pings; }

    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        visitor.Field("value", value);
    }
};

// Records what its fields held when Awake ran.
class TestProbe : public Behaviour {
public:
    int count = 0;
    Ref<SceneObject> target;
    Ref<TestOther> other;
    TemplateRef spawn;
    Sprite* icon = nullptr;

    bool awoken = false;
    int countAtAwake = -1;
    SceneObject* targetAtAwake = nullptr;
    TestOther* otherAtAwake = nullptr;
    int otherValueAtAwake = -1;

    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        visitor.Field("count", count);
        visitor.Field("target", target);
        visitor.Field("other", other);
        visitor.Field("spawn", spawn);
        visitor.Field("icon", icon);
    }

protected:
    void Awake() override {
        awoken = true;
        countAtAwake = count;
        targetAtAwake = target.Get();
        otherAtAwake = other.Get();
        if (otherAtAwake) otherValueAtAwake = otherAtAwake->value;
    }
};

// A record in a list, with references of its own and a list of them.
struct TestSeat {
    std::string label;
    Ref<SceneObject> holder;
    std::vector<Ref<SceneObject>> guests;

    void Fields(FieldVisitor& visitor) {
        visitor.Field("label", label);
        visitor.Field("holder", holder, Required);
        visitor.Field("guests", guests);
    }
};

// Lists of every kind of reference, for overrides that author a list anew.
class TestRoster : public Behaviour {
public:
    std::vector<Ref<SceneObject>> members;
    std::vector<Ref<TestOther>> others;
    std::vector<TestSeat> seats;
    std::vector<Sprite*> icons;
    std::vector<TemplateRef> spawns;
    std::vector<PersistentCall> calls;

    void Fields(FieldVisitor& visitor) override {
        Behaviour::Fields(visitor);
        visitor.Field("members", members);
        visitor.Field("others", others);
        visitor.Field("seats", seats);
        visitor.Field("icons", icons);
        visitor.Field("spawns", spawns);
        visitor.Field("calls", calls);
    }
};

// Not registered: copies of objects holding it are refused.
class UnregisteredBehaviour : public Behaviour {};

inline void RegisterSceneTestTypes() {
    TypeRegistry::Instance().RegisterComponent<TestProbe>("TestProbe");
    TypeRegistry::Instance().RegisterComponent<TestOther>("TestOther");
    TypeRegistry::Instance().RegisterComponent<TestRoster>("TestRoster");
    TypeRegistry::Instance().RegisterMethod<TestOther>("Ping", &TestOther::Ping);
}

class PackFolder {
public:
    // Writes a file, relative to the pack folder, making its folders.
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const std::filesystem::path full = folder_ / relative;
        std::filesystem::create_directories(full.parent_path());
        TempFolder::Write(full, text);
    }
    void WriteManifest(const std::string& scenesList, const std::string& firstScene = "Main") const {
        Write("pack.json", R"({"name": "Test pack", "version": "1", "firstScene": ")" + firstScene +
                               R"(", "scenes": [)" + scenesList + "]}");
    }
    std::unique_ptr<ContentPack> Load(ContentReport& report) const { return ContentPack::Load(folder_.Path(), report); }
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
};

}  // namespace engine::testsupport
