#pragma once
// Registers the top bar and the value-change popup with the type registry; called once at start-up.
void RegisterTopBarTypes();
