#pragma once
// The chapter choice: the chosen chapter scene becomes the main scene and loads behind the
// loading screen.
#include <string>

#include "engine/core/Behaviour.h"

class ChapterSelector : public engine::Behaviour {
public:
    void StartChapter(const std::string& chapter);
};
