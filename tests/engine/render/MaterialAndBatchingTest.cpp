// Each mesh renderer owns its material slots, and renderers that share a mesh share draws.
#include "RenderFixture.h"

#include "engine/core/ContentError.h"
#include "engine/render/PngWriter.h"

namespace rendertest {
namespace {

// Draws small scenes to check who owns a material and how renderers are grouped into draws.
// Content is written as JSON and image files, loaded through the asset store, instantiated, and
// then judged by pixels, by renderer statistics or by the error thrown. Painting works on an
// instance's own slots, so it must not reach its sibling or the loaded asset. Whether a material
// blends is settled when it is authored, not by its alpha at the moment of drawing. Faults in
// content must lead back to the file that holds them.
TEST_F(RenderTest, PaintingOneInstanceOfATemplateLeavesTheOtherAlone) {
  writeFile("materials/paint.json", R"({"color": [1, 0, 0, 1], "smoothness": 0.8})");
  writeFile("templates/car.json", R"({"object": {"name": "Car", "components": [
      {"type": "MeshRenderer", "mesh": "Box", "materials": ["materials/paint.json", {"color": [0.2, 0.2, 0.2]}]}]}})");
  auto car = engine_->assets().load<eng::Template>("templates/car.json");
  auto& left = engine_->instantiate(*car, {-1.2f, 1, 0}, glm::quat(1, 0, 0, 0));
  auto& right = engine_->instantiate(*car, {1.2f, 1, 0}, glm::quat(1, 0, 0, 0));
  addCamera({0, 1, -6}, {0, 1, 0});
  addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);

  auto* leftRenderer = left.getComponent<eng::MeshRenderer>();
  ASSERT_NE(leftRenderer, nullptr);
  // One slot comes from a material file and one is written inline; both forms may stand in the
  // same list.
  ASSERT_EQ(leftRenderer->materialCount(), 2u);
  EXPECT_FLOAT_EQ(leftRenderer->material(0)->smoothness, 0.8f);
  EXPECT_TRUE(leftRenderer->setColor(0, {0, 0, 1, 1}));
  // Slot 5 does not exist. The call reports false and leaves the renderer alone, so callers can
  // try a slot without checking the count first.
  EXPECT_FALSE(leftRenderer->setColor(5, {0, 1, 0, 1}));

  // The red paint now has two other holders, the sibling instance and the loaded asset. If slots
  // were shared instead of copied, the blue would show up in one of them.
  EXPECT_EQ(right.getComponent<eng::MeshRenderer>()->material(0)->color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(engine_->assets().load<eng::Material>("materials/paint.json")->color, glm::vec4(1, 0, 0, 1));
  frame();
  // The engine's right is +X: the right car appears on the right of the picture.
  glm::ivec4 leftPixel = pixel(kWidth / 2 - 24, kHeight / 2), rightPixel = pixel(kWidth / 2 + 24, kHeight / 2);
  // The same ownership seen in the picture: the left car must be drawn blue while the right one,
  // from the same template, stays red.
  EXPECT_GT(leftPixel.b, 120);
  EXPECT_LT(leftPixel.r, 60);
  EXPECT_PRED1(isRed, rightPixel);
}

TEST_F(RenderTest, BadMaterialContentNamesTheFieldAndFile) {
  writeFile("templates/bad.json", R"({"object": {"name": "Bad", "components": [
      {"type": "MeshRenderer", "mesh": "Box", "materials": [{"colour": [1, 0, 0]}]}]}})");
  writeFile("templates/missing.json", R"({"object": {"name": "Missing", "components": [
      {"type": "MeshRenderer", "mesh": "meshes/nothing.obj"}]}})");
  // Both loads stand outside the try blocks because they must succeed: the component fields are
  // checked when the template is instantiated.
  auto bad = engine_->assets().load<eng::Template>("templates/bad.json");
  auto missing = engine_->assets().load<eng::Template>("templates/missing.json");
  try {
    engine_->instantiate(*bad, {}, glm::quat(1, 0, 0, 0));
    // FAIL returns from the test, so an instantiate that does not throw ends here and the second
    // case is not tried.
    FAIL() << "a misspelt material field was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "templates/bad.json");
    // The pointer has to reach the slot inside the list, since a renderer may have several inline
    // materials.
    EXPECT_NE(e.pointer().find("materials/0"), std::string::npos) << e.pointer();
    EXPECT_NE(std::string(e.what()).find("\"colour\""), std::string::npos) << e.what();
  }
  try {
    engine_->instantiate(*missing, {}, glm::quat(1, 0, 0, 0));
    FAIL() << "a missing mesh file was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("meshes/nothing.obj"), std::string::npos) << e.what();
  }
}

TEST_F(RenderTest, SharedMeshesAreDrawnTogetherWhateverTheirColours) {
  addCamera({0, 20, -40}, {0, 0, 0});
  addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.6f}, glm::vec4(1), 1.0f);
  for (int i = 0; i < 200; ++i) {
    // Twenty columns and ten rows, 2 m apart. i / 20 is an integer division on purpose: it gives
    // the row number, so i = 45 lands at column 5, row 2.
    glm::vec3 at(float(i % 20) * 2 - 20, 0, float(i / 20) * 2);
    // Seven different reds among the crates. If colour split a batch, the draw count below would
    // rise well above four.
    addShape("Crate", "Box", at, glm::vec3(1), {float(i % 7) / 7, 0.5f, 0.2f, 1});
    addShape("Post", "Cylinder", at + glm::vec3(0, 2, 0), glm::vec3(0.3f, 2, 0.3f), {0.8f, 0.8f, 0.8f, 1});
  }
  // Blending is switched on through the slot's flag, which takes these boxes out of the crates'
  // batch although they use the same mesh.
  addShape("Glass", "Box", {0, 3, 0}, glm::vec3(2), {0.5f, 0.8f, 1, 0.4f}).materials[0].alphaBlend = true;
  addShape("Glass", "Box", {4, 3, 0}, glm::vec3(2), {0.5f, 0.8f, 1, 0.4f}).materials[0].alphaBlend = true;
  // The camera stands at z -40 and looks towards +z, so this box at z -80 is out of view. It is
  // opaque and shares the crates' mesh, so the culled count is what shows that it was left out.
  addShape("Behind the camera", "Box", {0, 20, -80}, glm::vec3(1), glm::vec4(1));
  frame();
  const auto& stats = renderer_->stats();
  // Two opaque batches (crates, posts), and the two blended boxes one by one.
  EXPECT_EQ(stats.sceneDrawCalls, 4);
  // Exactly one also means that no crate, post or glass box was culled; moving the camera or
  // widening the grid can break this.
  EXPECT_EQ(stats.culled, 1u);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST_F(RenderTest, TexturesColourTheMeshAndSeeThroughPartsBlend) {
  // Left half red and opaque, right half blue and fully transparent (two texels each, so that
  // filtering blends only around the middle).
  ASSERT_TRUE(eng::PngWriter::write((root_ / "textures/sign.png").string(), 4, 1,
                                    {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0}));
  // Unlit, so the pixels show the texture's own colours and no light has to be added to the scene.
  writeFile("materials/sign.json", R"({"texture": "textures/sign.png", "alphaBlend": true, "unlit": true})");
  auto& camera = addCamera({0, 0, -3}, {0, 0, 0});
  camera.clearMode = eng::ClearMode::Color;
  camera.clearColor = {0, 1, 0, 1};
  auto& sign = addShape("Sign", "Quad", {0, 0, 0}, glm::vec3(2), glm::vec4(1));
  // Replaces the slot's contents with a copy of the loaded material; the white given to addShape
  // is gone after this.
  sign.materials[0] = *engine_->assets().load<eng::Material>("materials/sign.json");
  frame();
  // The quad faces the camera (-Z); its texture's left edge is on the picture's left.
  glm::ivec4 left = pixelAt({-0.6f, 0, 0}), right = pixelAt({0.6f, 0, 0});
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.g, 60);
  // The hidden texels are blue, so a renderer that ignored their alpha would show blue here in
  // place of the green background.
  EXPECT_GT(right.g, 200) << "the transparent half should show the green behind it";
  EXPECT_LT(right.b, 60);
}

// A paint job scales all four colour components; the body it paints must stay solid, while
// a material authored see-through (a shadow blob, a zone marker) blends.
TEST_F(RenderTest, BlendingBelongsToTheMaterialNotToItsCurrentAlpha) {
  writeFile("templates/panels.json", R"({"object": {"name": "Panels", "children": [
      {"name": "Body", "position": [-1.2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Quad",
        "materials": [{"color": [1, 0, 0, 1], "unlit": true}]}]},
      {"name": "Marker", "position": [1.2, 0, 0], "components": [{"type": "MeshRenderer", "mesh": "Quad",
        "materials": [{"color": [1, 0, 0, 0.5], "unlit": true}]}]}]}})");
  auto& camera = addCamera({0, 0, -3}, {0, 0, 0});
  camera.clearMode = eng::ClearMode::Color;
  camera.clearColor = {0, 0, 1, 1};
  auto panels = engine_->assets().load<eng::Template>("templates/panels.json");
  auto& root = engine_->instantiate(*panels, {}, glm::quat(1, 0, 0, 0));
  auto* body = root.find("Body")->getComponent<eng::MeshRenderer>();
  // The factor also scales alpha, giving (0.7, 0, 0, 0.7). Blending by that alpha would let about
  // three tenths of the blue background through, which the limit of 10 below rules out.
  body->setColor(0, glm::vec4(1, 0, 0, 1) * 0.7f);
  frame();
  glm::ivec4 painted = pixelAt({-1.2f, 0, 0}), marker = pixelAt({1.2f, 0, 0});
  EXPECT_LT(painted.b, 10) << "the painted body lets the background through";
  // The marker was authored with alpha 0.5, so red and blue must both be clearly present.
  EXPECT_GT(marker.b, 100) << "the see-through marker hides the background";
  EXPECT_GT(marker.r, 100);
}

TEST_F(RenderTest, BadTextureNamesTheFile) {
  writeFile("textures/broken.png", "not a picture");
  writeFile("materials/broken.json", R"({"texture": "textures/broken.png"})");
  try {
    // The picture is read along with its material, so the error comes from load itself. It is
    // filed under the material that asked for the picture, and the message names the picture.
    engine_->assets().load<eng::Material>("materials/broken.json");
    FAIL() << "a broken picture was accepted";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "materials/broken.json");
    EXPECT_NE(std::string(e.what()).find("textures/broken.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace rendertest
