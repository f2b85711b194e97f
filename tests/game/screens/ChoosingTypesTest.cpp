/*
 * Checks that, once the game's types are registered, the card controls can be looked up by
 * component name and both answer methods of the selection are listed as taking one bool, the form
 * a button binding needs to pass a side.
 */
#include <gtest/gtest.h>

#include "engine/data/MethodTable.h"
#include "engine/data/TypeRegistry.h"
#include "engine/testing/HeadlessRunner.h"
#include "game/GameTypes.h"
#include "game/screens/DilemmaSelection.h"

namespace {

// Content names these controls and binds the select buttons by method name with the side.
TEST(ChoosingTypes, ContentCanCreateTheControlsAndBindTheSelectButtons) {
    RegisterGameTypes();
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    for (const char* name : {"Dragable", "DilemmaSelectionDrag", "ScalesOnDilemmaDrag", "DilemmaSelection"}) {
        EXPECT_TRUE(types.HasComponent(name)) << name;
    }
    engine::HeadlessRunner runner;
    auto& selection = runner.CreateWith<Crossway::UI::DilemmaSelection>("Selection");
    for (const char* method : {"SelectAnswer", "SubmitAnswer"}) {
        EXPECT_EQ(types.Methods().KindOf(selection, method), engine::MethodTable::ArgumentKind::Bool) << method;
    }
}

}  // namespace
