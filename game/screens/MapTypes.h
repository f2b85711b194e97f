#pragma once
// Registers the map's location icon and the map operations content binds to buttons and drags;
// called once at start-up.
void RegisterMapTypes();
