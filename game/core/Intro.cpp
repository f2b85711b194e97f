#include "game/core/Intro.h"

#include "engine/data/SceneManager.h"

void Intro::LoadScene(const std::string& name) { engine::SceneManager::Instance().LoadScene(name); }
