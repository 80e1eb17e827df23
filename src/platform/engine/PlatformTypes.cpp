/*
 * Fills a type registry with the engine's component classes, each paired with the name it is
 * registered under. The Engine constructor does not call this, so it has to be run on the registry
 * from Engine::Types() separately.
 */
#include "platform/engine/PlatformTypes.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

// The chain's order is the registration order, which the update order follows, so moving a line
// can change which kind updates first in a frame. New kinds are best placed with that in mind.
void RegisterPlatformComponents(TypeRegistry& types) {
    types.Register<Camera>("Camera")
        .Register<SpriteRenderer>("SpriteRenderer")
        .Register<LineRenderer>("LineRenderer")
        .Register<ParticleSystem>("ParticleSystem")
        .Register<Animator>("Animator")
        .Register<Canvas>("Canvas")
        .Register<RectTransform>("RectTransform")
        .Register<Image>("Image")
        .Register<Text>("Text")
        .Register<RichText>("RichText")
        .Register<Button>("Button")
        .Register<Slider>("Slider")
        .Register<CircleCollider2D>("CircleCollider2D")
        .Register<BoxCollider2D>("BoxCollider2D")
        .Register<Rigidbody2D>("Rigidbody2D")
        .Register<AudioSource>("AudioSource");
}

}  // namespace engine
