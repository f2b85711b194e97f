/*
 * Registers the same classes as RegisterAnimToolkitTypes and three more for demonstrations, but
 * passes no name strings. Each component is followed directly by the methods it offers to content,
 * so a class's whole registration reads as one block.
 */
#include "game/anim/AnimTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/anim/AnimationHasEnded.h"
#include "game/anim/AnimationSystem.h"
#include "game/anim/CustomCharacter.h"
#include "game/anim/ImageFade.h"
#include "game/anim/PlayAnimationButton.h"
#include "game/anim/SpriteSequence.h"
#include "game/anim/SpriteSequencePlayer.h"
#include "game/anim/TextFade.h"
#include "game/anim/TransformFloating.h"
#include "game/anim/Wiggle.h"

void RegisterAnimTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();

    types.RegisterComponent<AnimationSystem>();

    types.RegisterComponent<Wiggle>();

    types.RegisterComponent<ImageFade>();
    // The member pointer is itself the template argument and already carries its class, so neither
    // the class nor a name is given separately.
    types.RegisterMethod<&ImageFade::FadeIn>();
    types.RegisterMethod<&ImageFade::FadeOut>();

    types.RegisterComponent<TextFade>();
    types.RegisterMethod<&TextFade::FadeIn>();
    types.RegisterMethod<&TextFade::FadeOut>();

    types.RegisterComponent<SpriteSequencePlayer>();
    types.RegisterMethod<&SpriteSequencePlayer::Play>();
    types.RegisterMethod<&SpriteSequencePlayer::Stop>();

    types.RegisterAsset<SpriteSequence>();

    types.RegisterComponent<TransformFloating>();

    // Demonstrations carried by dilemmas.
    types.RegisterComponent<PlayAnimationButton>();
    types.RegisterMethod<&PlayAnimationButton::PlayAnimation>();
    types.RegisterComponent<AnimationHasEnded>();
    // The demonstration clip's end event reaches the performer through this entry, so the method
    // must stay registered for the PlayAnimationButton to learn that the clip ended.
    types.RegisterMethod<&AnimationHasEnded::animationEnded>();
    types.RegisterComponent<CustomCharacter>();
    types.RegisterMethod<&CustomCharacter::OnChoiceSelect>();
}
