#pragma once
// Registers every component and asset type content files may name, for the game and the content
// checker alike; called once at start-up.
void RegisterAllTypes();
