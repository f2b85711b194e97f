/*
 * Registers the toolkit's components and its asset under explicit names, then binds the methods
 * that can be called by name on three of those components.
 */
#include "game/anim/AnimToolkitTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/ImageFade.h"
#include "game/anim/SpriteSequence.h"
#include "game/anim/SpriteSequencePlayer.h"
#include "game/anim/TextFade.h"
#include "game/anim/TransformFloating.h"
#include "game/anim/Wiggle.h"

void RegisterAnimToolkitTypes() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    // These names are string literals, so renaming a C++ class leaves the registered name as it
    // was, while changing a literal changes what content must write.
    registry.RegisterComponent<AnimationSystem>("AnimationSystem");
    registry.RegisterComponent<Wiggle>("Wiggle");
    registry.RegisterComponent<ImageFade>("ImageFade");
    registry.RegisterComponent<TextFade>("TextFade");
    registry.RegisterComponent<SpriteSequencePlayer>("SpriteSequencePlayer");
    registry.RegisterComponent<TransformFloating>("TransformFloating");
    registry.RegisterAsset<SpriteSequence>("SpriteSequence");

    // Both fades register the same two method names; the class given as template argument keeps
    // the pairs apart.
    registry.RegisterMethod<ImageFade>("FadeIn", &ImageFade::FadeIn);
    registry.RegisterMethod<ImageFade>("FadeOut", &ImageFade::FadeOut);
    registry.RegisterMethod<TextFade>("FadeIn", &TextFade::FadeIn);
    registry.RegisterMethod<TextFade>("FadeOut", &TextFade::FadeOut);
    registry.RegisterMethod<SpriteSequencePlayer>("Play", &SpriteSequencePlayer::Play);
    registry.RegisterMethod<SpriteSequencePlayer>("Stop", &SpriteSequencePlayer::Stop);
}
