#pragma once
// A field that names a template (a scene fragment under the pack's templates/, "ui/question").
// The loader checks the name and points it at the loaded template; Instantiate builds from it.
#include <string>

namespace engine {

class SceneTemplate;

class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string name, const SceneTemplate* target) : name_(std::move(name)), target_(target) {}

    const std::string& Name() const { return name_; }
    const SceneTemplate* Get() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }

private:
    std::string name_;
    const SceneTemplate* target_ = nullptr;
};

}  // namespace engine
