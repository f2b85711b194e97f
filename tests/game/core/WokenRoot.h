#pragma once
// A root object with one component whose fields are set before it wakes: made inactive, the
// component added and set up, then activated, so Awake sees what the test set.
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/testing/HeadlessRunner.h"

namespace gametest {

template <class T>
T& WokenRoot(engine::HeadlessRunner& runner, const std::string& name, const std::function<void(T&)>& setUp = {}) {
    engine::SceneObject& object = runner.CreateObject(name);
    object.SetActive(false);
    T& component = object.AddComponent<T>();
    if (setUp) setUp(component);
    object.SetActive(true);
    return component;
}

}  // namespace gametest
