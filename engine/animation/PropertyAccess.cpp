/*
 * Maps single animated floats onto the transform, components and active state of a scene object.
 * Nothing is cached: each call looks its component up again. A float that is one part of a
 * position, scale or colour is written by reading the whole value, replacing that part and storing
 * it back, so several tracks can drive parts of the same value one after another.
 */
#include "engine/animation/PropertyAccess.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

bool IsColor(AnimationProperty property) {
    return property == AnimationProperty::ColorR || property == AnimationProperty::ColorG ||
           property == AnimationProperty::ColorB || property == AnimationProperty::ColorA;
}

// Returns a reference into the caller's colour, so the same function serves reading a channel and
// assigning one. Anything other than red, green or blue selects alpha, so callers must pass a
// colour property only.
float& Channel(Color& color, AnimationProperty property) {
    switch (property) {
        case AnimationProperty::ColorR: return color.r;
        case AnimationProperty::ColorG: return color.g;
        case AnimationProperty::ColorB: return color.b;
        default: return color.a;
    }
}

// The colour holder: a UI graphic first, else a sprite renderer.
bool ReadColor(const SceneObject& object, Color& color) {
    if (const Graphic* graphic = object.GetComponent<Graphic>()) {
        color = graphic->Color();
        return true;
    }
    if (const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>()) {
        color = sprite->Color();
        return true;
    }
    return false;
}

// The lookup order must match ReadColor. On an object with both components, a different order
// would copy three channels of one component into the other.
void WriteColor(SceneObject& object, const Color& color) {
    if (Graphic* graphic = object.GetComponent<Graphic>()) {
        graphic->SetColor(color);
    } else if (SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>()) {
        sprite->SetColor(color);
    }
}

// Position: a rectangle's anchored position, otherwise the local position.
Vector2 ReadPosition(const SceneObject& object) {
    // This choice must match the one in WritePosition, or an anchored position would be stored as
    // a local one or the reverse.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform())) return rect->AnchoredPosition();
    const Vector3 local = object.GetTransform().LocalPosition();
    return {local.x, local.y};
}

void WritePosition(SceneObject& object, const Vector2& position) {
    Transform& transform = object.GetTransform();
    if (auto* rect = dynamic_cast<RectTransform*>(&transform)) {
        rect->SetAnchoredPosition(position);
    } else {
        // Only x and y are given, so the object's own z is read back and kept.
        const Vector3 local = transform.LocalPosition();
        transform.SetLocalPosition({position.x, position.y, local.z});
    }
}

}  // namespace

// Position, scale, rotation and active state need no extra component, so they are accepted for
// every object. A new property that does need one must be added here and in Requirement, or
// ClipBinding will bind a track that has no effect.
bool PropertyAccess::Supports(const SceneObject& object, AnimationProperty property) {
    if (IsColor(property)) return object.GetComponent<Graphic>() || object.GetComponent<SpriteRenderer>();
    if (property == AnimationProperty::FillAmount) return object.GetComponent<Image>() != nullptr;
    return true;
}

// ClipBinding puts this text after "has no" in its warning, so it has to read as a noun in that
// place.
const char* PropertyAccess::Requirement(AnimationProperty property) {
    if (IsColor(property)) return "Graphic (Image or Text) or SpriteRenderer";
    if (property == AnimationProperty::FillAmount) return "Image";
    return "Transform";
}

float PropertyAccess::Read(const SceneObject& object, AnimationProperty property) {
    const Transform& transform = object.GetTransform();
    switch (property) {
        case AnimationProperty::PositionX: return ReadPosition(object).x;
        case AnimationProperty::PositionY: return ReadPosition(object).y;
        case AnimationProperty::ScaleX: return transform.LocalScale().x;
        case AnimationProperty::ScaleY: return transform.LocalScale().y;
        case AnimationProperty::Rotation: return transform.LocalRotation();
        case AnimationProperty::ColorR:
        case AnimationProperty::ColorG:
        case AnimationProperty::ColorB:
        case AnimationProperty::ColorA: {
            Color color;
            // The channel is picked only after ReadColor has filled the colour; without a holder
            // the result is 0.
            return ReadColor(object, color) ? Channel(color, property) : 0.0f;
        }
        case AnimationProperty::FillAmount: {
            const Image* image = object.GetComponent<Image>();
            return image ? image->FillAmount() : 0.0f;
        }
        case AnimationProperty::Active: return object.ActiveSelf() ? 1.0f : 0.0f;
    }
    return 0;
}

void PropertyAccess::Write(SceneObject& object, AnimationProperty property, float value) {
    Transform& transform = object.GetTransform();
    switch (property) {
        // On an object at (3, 7), writing 5 here stores (5, 7); a PositionY of 9 written next
        // reads that back and stores (5, 9).
        case AnimationProperty::PositionX: {
            Vector2 position = ReadPosition(object);
            position.x = value;
            WritePosition(object, position);
            return;
        }
        case AnimationProperty::PositionY: {
            Vector2 position = ReadPosition(object);
            position.y = value;
            WritePosition(object, position);
            return;
        }
        case AnimationProperty::ScaleX: {
            Vector3 scale = transform.LocalScale();
            scale.x = value;
            transform.SetLocalScale(scale);
            return;
        }
        case AnimationProperty::ScaleY: {
            Vector3 scale = transform.LocalScale();
            scale.y = value;
            transform.SetLocalScale(scale);
            return;
        }
        case AnimationProperty::Rotation: transform.SetLocalRotation(value); return;
        case AnimationProperty::ColorR:
        case AnimationProperty::ColorG:
        case AnimationProperty::ColorB:
        case AnimationProperty::ColorA: {
            Color color;
            // The other three channels must come from the object, so without a colour holder there
            // is nothing to complete the value with.
            if (!ReadColor(object, color)) return;
            Channel(color, property) = value;
            WriteColor(object, color);
            return;
        }
        case AnimationProperty::FillAmount:
            // The value is passed on as given; this function puts no limits on it.
            if (Image* image = object.GetComponent<Image>()) image->SetFillAmount(value);
            return;
        // The counterpart of the 1 or 0 that Read returns: 0.5 switches the object on, 0.49
        // switches it off.
        case AnimationProperty::Active: object.SetActive(value >= 0.5f); return;
    }
}

// Narrower than the test for colours: a Graphic that is not an Image, such as Text, can take a
// colour but not a sprite.
bool PropertyAccess::SupportsSprite(const SceneObject& object) {
    return object.GetComponent<Image>() || object.GetComponent<SpriteRenderer>();
}

void PropertyAccess::WriteSprite(SceneObject& object, Sprite* sprite) {
    // Image comes first and the renderer is used only without one, so an object with both changes
    // just its Image.
    if (Image* image = object.GetComponent<Image>()) {
        image->SetSprite(sprite);
    } else if (SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>()) {
        renderer->SetSprite(sprite);
    }
}

}  // namespace engine
