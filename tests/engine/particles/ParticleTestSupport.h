#pragma once
// Particle systems set up the way a scene file sets them up: the component is added to an inactive
// object, its authored JSON is read (any problem fails the test), then the object is activated, so
// playOnAwake starts it with the content's values.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/data/ContentReport.h"
#include "engine/data/JsonFieldReader.h"
#include "engine/data/PendingReferences.h"
#include "engine/particles/ParticleSystem.h"

namespace engine::particletest {

inline void ReadFields(Component& component, const std::string& json) {
    const nlohmann::json parsed = nlohmann::json::parse(json);
    ContentReport report;
    PendingReferences pending;
    JsonFieldReader reader(parsed, "particles.json", "", report, pending);
    component.Fields(reader);
    reader.Finish();
    EXPECT_TRUE(report.Empty()) << report.Format();
}

inline ParticleSystem& AddParticles(SceneObject& object, const std::string& json) {
    const bool active = object.ActiveSelf();
    object.SetActive(false);
    ParticleSystem& system = object.AddComponent<ParticleSystem>();
    ReadFields(system, json);
    object.SetActive(active);
    return system;
}

// One particle that stays where it is emitted, emitted on the first frame; fields given replace these.
inline std::string StillDot(const std::string& fields = "") {
    nlohmann::json merged = nlohmann::json::parse(R"({"_rateOverTime": 0, "_startSpeed": 0, "_radius": 0,
                                                      "_startLifetime": 100, "_bursts": [{"time": 0, "count": 1}]})");
    merged.update(nlohmann::json::parse("{" + fields + "}"));
    return merged.dump();
}

}  // namespace engine::particletest
