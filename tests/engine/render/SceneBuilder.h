/*
 * Assembles props as small object trees in an engine's scene. car() and streetLamp() each create a
 * root object, then hang shapes on it with part() and light sources with light(), so every offset
 * is local to the root and moving or turning the root carries the whole prop. paint() and glow()
 * only describe a surface; a lamp that is to light its surroundings, such as a headlight, gets a
 * light() as well. A car's front is towards its local +z.
 */
#pragma once
// Builds recognisable props out of primitives for the lighting tests: a car with wheels,
// lights, neon under-glow and a roof siren, and a street lamp.
#include "RenderFixture.h"

#include "engine/render/Mesh.h"

namespace rendertest {

// Handles for a test to adjust a finished car, for example to switch or recolour one lamp. They
// are plain pointers to objects created in the engine's scene and own nothing, so they must not be
// used once the car is destroyed.
struct CarParts {
  eng::GameObject* root = nullptr;
  eng::Light* leftHeadlight = nullptr;
  eng::Light* rightHeadlight = nullptr;
  eng::Light* neon = nullptr;
  eng::Light* sirenRed = nullptr;
  eng::Light* sirenBlue = nullptr;
};

class SceneBuilder {
 public:
  // Keeps only a reference, so the engine must outlive the builder.
  explicit SceneBuilder(eng::Engine& engine) : engine_(engine) {}

  // The material comes by value, which lets car() give the same body paint to two parts. The
  // default rotation is no turn, as glm's quaternion constructor takes w first.
  eng::MeshRenderer& part(eng::GameObject* parent, const std::string& name, const std::string& shape, glm::vec3 position,
                          glm::vec3 scale, eng::Material material, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    auto& object = engine_.scene().createObject(name, parent);
    object.setLocalPosition(position);
    object.setLocalScale(scale);
    object.setLocalRotation(rotation);
    auto& renderer = object.addComponent<eng::MeshRenderer>();
    renderer.mesh = engine_.assets().load<eng::Mesh>(shape);
    // Replaces the whole list, so the shape ends up with exactly one material.
    renderer.materials = {material};
    return renderer;
  }

  eng::Light& light(eng::GameObject* parent, const std::string& name, eng::LightType type, glm::vec3 position,
                    glm::quat rotation, glm::vec4 color, float intensity, float range) {
    auto& object = engine_.scene().createObject(name, parent);
    object.setLocalPosition(position);
    object.setLocalRotation(rotation);
    auto& light = object.addComponent<eng::Light>();
    light.lightType = type;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    return light;
  }

  static eng::Material paint(glm::vec4 color, float smoothness = 0.6f, float metallic = 0.3f) {
    eng::Material m;
    m.color = color;
    m.smoothness = smoothness;
    m.metallic = metallic;
    return m;
  }
  // The strength multiplies the emission alone and may push it past 1: {1, 0.95, 0.85} at 4 emits
  // {4, 3.8, 3.4}, while the base colour stays as given.
  static eng::Material glow(glm::vec3 color, float strength) {
    eng::Material m;
    m.color = glm::vec4(color, 1);
    m.emission = color * strength;
    return m;
  }

  CarParts car(glm::vec3 position, float headingDegrees, glm::vec4 bodyColor) {
    CarParts parts;
    auto& root = engine_.scene().createObject("Car");
    root.setLocalPosition(position);
    root.setLocalRotation(glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
    parts.root = &root;
    eng::Material body = paint(bodyColor);
    eng::Material glass = paint({0.05f, 0.07f, 0.1f, 1}, 0.95f, 0.0f);
    eng::Material tyre = paint({0.06f, 0.06f, 0.06f, 1}, 0.1f, 0.0f);
    eng::Material rim = paint({0.75f, 0.75f, 0.78f, 1}, 0.8f, 1.0f);
    part(&root, "Body", "Box", {0, 0.55f, 0}, {1.8f, 0.5f, 4.2f}, body);
    part(&root, "Cabin", "Box", {0, 1.05f, -0.25f}, {1.55f, 0.5f, 2.0f}, body);
    part(&root, "Windscreen", "Box", {0, 1.05f, 0.77f}, {1.45f, 0.42f, 0.05f}, glass);
    // Slightly wider than the cabin, 1.57 against 1.55, so the glass stands out at the sides
    // instead of lying in the same plane as the paint. It is shorter and lower than the cabin,
    // which hides its other faces.
    part(&root, "Side Windows", "Box", {0, 1.07f, -0.25f}, {1.57f, 0.36f, 1.8f}, glass);
    part(&root, "Bumper", "Box", {0, 0.35f, 2.12f}, {1.82f, 0.22f, 0.12f}, paint({0.1f, 0.1f, 0.1f, 1}, 0.3f, 0));
    // A cylinder stands along y; a quarter turn about z lays it across the car. Scale applies
    // before the turn, so the y scale of 0.28 becomes the tyre's width and 0.72 its diameter.
    glm::quat wheelTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (float side : {-1.0f, 1.0f})
      for (float axle : {-1.35f, 1.35f}) {
        part(&root, "Tyre", "Cylinder", {side * 0.85f, 0.36f, axle}, {0.72f, 0.28f, 0.72f}, tyre, wheelTurn);
        // The rim is a little thicker than the tyre and 0.01 further out, so it shows on the outer
        // side of the wheel.
        part(&root, "Rim", "Cylinder", {side * 0.86f, 0.36f, axle}, {0.45f, 0.29f, 0.45f}, rim, wheelTurn);
      }
    // A positive turn about x tips +z downwards. At 8 degrees a beam from 0.62 up meets the ground
    // about 0.62 / tan(8) = 4.4 ahead.
    glm::quat ahead = glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0));  // dipped
    for (float side : {-1.0f, 1.0f}) {
      part(&root, "Headlight", "Box", {side * 0.62f, 0.62f, 2.1f}, {0.4f, 0.14f, 0.05f}, glow({1, 0.95f, 0.85f}, 4));
      part(&root, "Taillight", "Box", {side * 0.65f, 0.65f, -2.1f}, {0.35f, 0.12f, 0.05f}, glow({1, 0.05f, 0.02f}, 2.5f));
      // The beam starts at z 2.2, ahead of the lamp box at 2.1, so that its source is not inside
      // the car.
      auto& beam = light(&root, "Headlight Beam", eng::LightType::Spot, {side * 0.62f, 0.62f, 2.2f}, ahead,
                         {1, 0.95f, 0.85f, 1}, 40, 30);
      beam.spotAngle = 50;
      (side < 0 ? parts.leftHeadlight : parts.rightHeadlight) = &beam;
    }
    part(&root, "Neon Tube", "Box", {0, 0.2f, 0}, {1.5f, 0.04f, 3.4f}, glow({0.1f, 1, 0.9f}, 3));
    parts.neon = &light(&root, "Neon Glow", eng::LightType::Point, {0, 0.15f, 0}, glm::quat(1, 0, 0, 0),
                        {0.1f, 1, 0.9f, 1}, 6, 4.5f);
    part(&root, "Siren Bar", "Box", {0, 1.34f, -0.25f}, {1.1f, 0.08f, 0.25f}, paint({0.15f, 0.15f, 0.15f, 1}));
    part(&root, "Siren Red", "Box", {-0.3f, 1.43f, -0.25f}, {0.4f, 0.12f, 0.2f}, glow({1, 0.05f, 0.05f}, 5));
    part(&root, "Siren Blue", "Box", {0.3f, 1.43f, -0.25f}, {0.4f, 0.12f, 0.2f}, glow({0.1f, 0.2f, 1}, 5));
    parts.sirenRed = &light(&root, "Siren Red Light", eng::LightType::Point, {-0.3f, 1.6f, -0.25f},
                            glm::quat(1, 0, 0, 0), {1, 0.05f, 0.05f, 1}, 8, 7);
    parts.sirenBlue = &light(&root, "Siren Blue Light", eng::LightType::Point, {0.3f, 1.6f, -0.25f},
                             glm::quat(1, 0, 0, 0), {0.1f, 0.2f, 1, 1}, 8, 7);
    return parts;
  }

  void streetLamp(glm::vec3 position) {
    auto& root = engine_.scene().createObject("Street Lamp");
    root.setLocalPosition(position);
    part(&root, "Pole", "Cylinder", {0, 2.5f, 0}, {0.15f, 5, 0.15f}, paint({0.3f, 0.3f, 0.32f, 1}, 0.4f, 0.8f));
    part(&root, "Arm", "Box", {0.5f, 4.95f, 0}, {1.1f, 0.1f, 0.12f}, paint({0.3f, 0.3f, 0.32f, 1}, 0.4f, 0.8f));
    part(&root, "Lamp", "Sphere", {1.0f, 4.8f, 0}, glm::vec3(0.35f), glow({1, 0.75f, 0.45f}, 5));
    // Hangs 0.5 below the centre of the lamp sphere, clear of its surface, so the source is not
    // enclosed by the shape.
    light(&root, "Lamp Light", eng::LightType::Point, {1.0f, 4.3f, 0}, glm::quat(1, 0, 0, 0), {1, 0.75f, 0.45f, 1}, 30, 14);
  }

 private:
  eng::Engine& engine_;
};

}  // namespace rendertest
