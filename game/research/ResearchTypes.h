#pragma once
// Registers the classes of game/research under their own names: the study's login, questionnaire
// and mail screens, with the methods their buttons call.
void RegisterResearchTypes();
