/*
 * Pins the names and default values under which SpriteRenderer and Camera appear in content, by
 * adding both through the type registry and comparing their written fields with literal JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/JsonFieldWriter.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/HeadlessRunner.h"

namespace engine {
namespace {

// Content names the components and their fields; a renamed field would silently stop loading.
TEST(RenderTypesTest, ContentCanMakeTheComponentsAndSeesTheirAuthoredFields) {
    // Has to come first: the components are looked up by name below.
    RegisterRenderTypes();
    HeadlessRunner runner;
    SceneObject& object = runner.CreateObject("Thing");
    // The pointer form of the cast gives null for a wrong type, which the assertions below report.
    auto* sprite = dynamic_cast<SpriteRenderer*>(&TypeRegistry::Instance().AddComponent(object, "SpriteRenderer"));
    auto* camera = dynamic_cast<Camera*>(&TypeRegistry::Instance().AddComponent(object, "Camera"));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(camera, nullptr);

    JsonFieldWriter spriteFields;
    sprite->Fields(spriteFields);
    // Whole objects are compared, so an added or missing field fails just as a changed default
    // does; key order doesn't matter.
    EXPECT_EQ(spriteFields.Result(), nlohmann::json::parse(R"({
        "_sprite": null, "_color": "#FFFFFFFF", "_sortingOrder": 0, "_flipX": false, "_flipY": false,
        "_pixelsPerUnit": 100.0, "_pivot": [0.5, 0.5]})"))
        << spriteFields.Result().dump();

    JsonFieldWriter cameraFields;
    camera->Fields(cameraFields);
    EXPECT_EQ(cameraFields.Result(), nlohmann::json::parse(R"({"_orthographicSize": 5.0, "_backgroundColor": "#000000FF"})"))
        << cameraFields.Result().dump();
}

}  // namespace
}  // namespace engine
