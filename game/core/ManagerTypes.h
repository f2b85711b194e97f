#pragma once
// Registers the game manager under the name scenes use ("GameManager") and the manager methods
// content binds to buttons ("StartGame", "CloseApp"). Called once at start-up by the program and
// by tests that load scenes.
void RegisterManagerTypes();
