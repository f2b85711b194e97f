/*
 * Checks that a component and its methods registered without a name string can be found and
 * invoked under the names they have in the code, without the namespace.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"

namespace registered_name_test {

class Lantern : public engine::Behaviour {
public:
    void Light() { ++lit; }
    void Dim(int steps) { lit -= steps; }
    int lit = 0;
};

TEST(RegisteredNameTest, AComponentAndItsMethodsAnswerToTheirNamesInTheCode) {
    engine::HeadlessRunner runner;
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.RegisterComponent<Lantern>();
    types.RegisterMethod<&Lantern::Light>();
    types.RegisterMethod<&Lantern::Dim>();

    ASSERT_TRUE(types.HasComponent("Lantern"));
    engine::SceneObject& object = runner.CreateObject("Porch");
    auto& lantern = dynamic_cast<Lantern&>(types.AddComponent(object, "Lantern"));
    EXPECT_EQ(types.NameOf(typeid(Lantern)), "Lantern");
    EXPECT_TRUE(types.Methods().Invoke(lantern, "Light", engine::MessageArgument{}));
    EXPECT_TRUE(types.Methods().Invoke(lantern, "Dim", engine::MessageArgument{3}));
    // Both calls reached this object with their arguments: 0 + 1 from Light, then - 3 from Dim,
    // gives -2.
    EXPECT_EQ(lantern.lit, -2);
}

}  // namespace registered_name_test
