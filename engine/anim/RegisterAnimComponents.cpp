/*
 * Registers Animator and AnimationPlayer under string keys equal to their class names.
 */
#include "engine/anim/RegisterAnimComponents.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"

namespace eng {

void registerAnimComponents(ComponentRegistry& registry) {
  registry.add<Animator>("Animator");
  registry.add<AnimationPlayer>("AnimationPlayer");
}

}  // namespace eng
