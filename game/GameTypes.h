#pragma once
// Registers every class of the game that content names, one folder after another (each folder's
// <Folder>Types.cpp holds a block per class). Safe to call again: later calls do nothing.
void RegisterGameTypes();
