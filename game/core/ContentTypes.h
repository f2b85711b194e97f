#pragma once
// Registers the content asset types under their class names ("Dilemma", "TextWithSpeech", ...) and
// the Localization component. Called once at start-up, before content is loaded.
void RegisterContentTypes();
