#pragma once
// Registers the animation toolkit's components, its SpriteSequence asset and the methods content
// binds to (the fades' FadeIn / FadeOut, the sequence player's Play / Stop).
void RegisterAnimToolkitTypes();
