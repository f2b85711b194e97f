#pragma once
// Registers the STI stories scene's classes with the type registry.
void RegisterSTITypes();
