// Built-in shapes and OBJ files, checked without a GL context.
#include "TestFiles.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/render/Mesh.h"
#include "engine/render/ObjParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace {

using eng::Mesh;

// The name is both the argument to Mesh::primitive and the test's suffix, so it must be
// alphanumeric, as GoogleTest requires. A zero in extent marks the axis along which a shape is
// flat.
struct ShapeCase {
  const char* name;
  glm::vec3 extent;  // half size of the bounds
};

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

// Faces are culled by their winding, so a triangle whose winding disagrees with its normals
// vanishes from the outside; and normals that point inwards light the shape from behind.
TEST_P(PrimitiveTest, TrianglesFaceOutwardsAndBoundsAreUnitSized) {
  auto mesh = Mesh::primitive(GetParam().name);
  ASSERT_NE(mesh, nullptr);
  // The loop below reads three indices at a time, so a count that is not a multiple of three would
  // run past the end.
  ASSERT_EQ(mesh->indices().size() % 3, 0u);
  ASSERT_GT(mesh->triangleCount(), 0u);
  for (std::size_t i = 0; i < mesh->indices().size(); i += 3) {
    const auto& a = mesh->vertices()[mesh->indices()[i]];
    const auto& b = mesh->vertices()[mesh->indices()[i + 1]];
    const auto& c = mesh->vertices()[mesh->indices()[i + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise, so its
    // direction stands for the winding.
    glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
    // A triangle without area has no direction; its dot product would be about zero and fail the
    // check below.
    if (glm::length(faceNormal) < 1e-7f) continue;  // the sphere's poles
    glm::vec3 averaged = a.normal + b.normal + c.normal;
    EXPECT_GT(glm::dot(faceNormal, averaged), 0.0f) << GetParam().name << " triangle " << i / 3 << " is wound inwards";
    glm::vec3 centre = (a.position + b.position + c.position) / 3.0f;
    // The shapes are centred on the origin, so on a solid one an outward normal leans the same way
    // as the triangle's centre. On Plane and Quad the centres lie in the surface itself, the dot
    // product is zero, and the test is skipped.
    if (GetParam().extent.y > 0.0f && GetParam().extent.z > 0.0f) {
      EXPECT_GT(glm::dot(averaged, centre), 0.0f) << GetParam().name << " normal points inwards";
    }
  }
  EXPECT_NEAR(glm::length(mesh->boundsMax() - GetParam().extent), 0.0f, 1e-4f);
  // The minimum must be the negated extent, which together with the maximum fixes both the size
  // and the centring on the origin.
  EXPECT_NEAR(glm::length(mesh->boundsMin() + GetParam().extent), 0.0f, 1e-4f);
  ASSERT_EQ(mesh->subMeshes().size(), 1u);
  EXPECT_EQ(mesh->subMeshes()[0].indexCount, mesh->indices().size());
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(ShapeCase{"Box", glm::vec3(0.5f)}, ShapeCase{"Cylinder", glm::vec3(0.5f)},
                                           ShapeCase{"Sphere", glm::vec3(0.5f)}, ShapeCase{"Plane", {0.5f, 0, 0.5f}},
                                           ShapeCase{"Quad", {0.5f, 0.5f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveTest, FlatShapesFaceTheirDocumentedWay) {
  auto plane = Mesh::plane(), quad = Mesh::quad();
  for (const auto& v : plane->vertices()) EXPECT_NEAR(glm::length(v.normal - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  for (const auto& v : quad->vertices()) EXPECT_NEAR(glm::length(v.normal - glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
  // An unknown shape name gives a null pointer, not an exception, so callers have to check for it.
  EXPECT_EQ(Mesh::primitive("Teapot"), nullptr);
}

TEST(PrimitiveTest, CopiesAreDistinctMeshesToTheGpuCache) {
  auto box = Mesh::box();
  Mesh copy = *box;
  // The copy needs an id of its own: a cache keyed by id would otherwise take two separately
  // editable meshes for one.
  EXPECT_NE(copy.id(), box->id());
}

TEST(ObjParserTest, PolygonsFanIntoTrianglesAndMaterialsMakeSubMeshes) {
  // Face indices count from 1, and negative ones count back from the latest vertex. With five
  // vertices, -5 -4 -1 means vertices 1, 2 and 5.
  const char* text = R"(# a body and a window
mtllib car.mtl
o Car
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
v 0 0 1
vn 0 0 -1
vt 0 0
usemtl Paint
f 1//1 2//1 3//1 4//1
usemtl Glass
f -5 -4 -1
s off
)";
  Mesh mesh = eng::ObjParser::parse(text, "meshes/car.obj");
  ASSERT_EQ(mesh.subMeshes().size(), 2u);
  EXPECT_EQ(mesh.subMeshes()[0].name, "Paint");
  EXPECT_EQ(mesh.subMeshes()[0].indexCount, 6u);  // the quad as two triangles
  EXPECT_EQ(mesh.subMeshes()[1].name, "Glass");
  // Sub-meshes are consecutive ranges of one index list, so Glass starts where Paint's six indices
  // end.
  EXPECT_EQ(mesh.subMeshes()[1].firstIndex, 6u);
  EXPECT_EQ(mesh.subMeshes()[1].indexCount, 3u);
  // Corners that share position and normal are shared; the normal-less face is shaded flat.
  EXPECT_EQ(mesh.vertices().size(), 4u + 3u);
  // Index 6 is the first corner of the Glass face. Its edges (1,0,0) and (0,0,1) have the cross
  // product (0,-1,0). Paint's corners carry (0,0,-1), so the two faces share no vertices even
  // where their positions match.
  glm::vec3 flat = mesh.vertices()[mesh.indices()[6]].normal;
  EXPECT_NEAR(glm::length(flat - glm::vec3(0, -1, 0)), 0.0f, 1e-5f) << flat.x << " " << flat.y << " " << flat.z;
  EXPECT_EQ(mesh.boundsMax(), glm::vec3(1, 1, 1));
}

// The field where must equal the error's pointer exactly, while says only has to occur somewhere
// in the problem text.
struct BadObj {
  const char* text;
  const char* where;
  const char* says;
};

class ObjFaultTest : public ::testing::TestWithParam<BadObj> {};

TEST_P(ObjFaultTest, NamesFileLineAndProblem) {
  try {
    eng::ObjParser::parse(GetParam().text, "meshes/bad.obj");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file(), "meshes/bad.obj");
    EXPECT_EQ(e.pointer(), GetParam().where);
    EXPECT_NE(e.problem().find(GetParam().says), std::string::npos) << e.problem();
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, ObjFaultTest,
                         ::testing::Values(BadObj{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3", "out of range"},
                                           BadObj{"v 0 0 zero\n", "line 1", "not a number"},
                                           BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "line 4", "three corners"},
                                           BadObj{"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/1 2/1 3/1\n", "line 4", "texture coordinate"},
                                           BadObj{"v 0 0 0\nbevel 3\n", "line 2", "unknown statement"},
                                           BadObj{"v 0 0 0\n", "line 2", "no faces"}));

// A mesh file loaded through the assets parses at load, or, where parsing is deferred (a
// headless run), at the first look at its geometry: the same mesh either way, and the same
// fault, named with its file and line, on every look.
class MeshFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    root_ = testfiles::freshTestFolder("mesh");
    testfiles::writeText(root_, "meshes/tri.obj", "v 0 0 0\nv 2 0 0\nv 0 1 0\nusemtl Paint\nf 1 2 3\n");
    testfiles::writeText(root_, "meshes/bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n");
    assets_ = std::make_unique<eng::Assets>(root_);
    assets_->setDefersParsing(GetParam());
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  // Takes the access as a callback, so the same check serves a load that throws and a getter that
  // throws later.
  static void expectFaultOnLine3(const std::function<void()>& look) {
    try {
      look();
      ADD_FAILURE() << "meshes/bad.obj was accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), "meshes/bad.obj");
      EXPECT_EQ(e.pointer(), "line 3");
    }
  }
  std::filesystem::path root_;
  std::unique_ptr<eng::Assets> assets_;
};

TEST_P(MeshFileTest, GivesTheSameMeshAndTheSameFaultWhenEverItIsParsed) {
  auto mesh = assets_->load<Mesh>("meshes/tri.obj");
  EXPECT_EQ(mesh->name, "meshes/tri.obj");
  EXPECT_EQ(mesh->boundsMin(), glm::vec3(0, 0, 0));
  EXPECT_EQ(mesh->boundsMax(), glm::vec3(2, 1, 0));
  EXPECT_EQ(mesh->indices().size(), 3u);
  ASSERT_EQ(mesh->subMeshes().size(), 1u);
  EXPECT_EQ(mesh->subMeshes()[0].name, "Paint");
  Mesh copy = *mesh;
  EXPECT_EQ(copy.vertices().size(), mesh->vertices().size());

  if (GetParam()) {
    std::shared_ptr<Mesh> bad = assets_->load<Mesh>("meshes/bad.obj");
    // The second look shows that a failed parse is not remembered as an empty but usable mesh;
    // another getter must report the fault as well.
    for (int look = 0; look < 2; ++look) expectFaultOnLine3([&] { bad->indices(); });
    expectFaultOnLine3([&] { bad->boundsMax(); });
  } else {
    expectFaultOnLine3([&] { assets_->load<Mesh>("meshes/bad.obj"); });
  }
  // A folder with a mesh-like name exists on disk but cannot be read as a file. Both it and a
  // missing path must fail at load even when parsing is deferred.
  std::filesystem::create_directories(root_ / "meshes/folder.obj");
  for (const char* absent : {"meshes/missing.obj", "meshes/folder.obj"})
    EXPECT_THROW(assets_->load<Mesh>(absent), eng::ContentError) << absent << " fails at load";
}

INSTANTIATE_TEST_SUITE_P(ParsedAtLoadOrDeferred, MeshFileTest, ::testing::Bool());

// Headless runs parse only the meshes they look at: this keeps every shipped one checked.
TEST(ShippedMeshes, EveryMeshFileParses) {
  const std::filesystem::path root = std::filesystem::path(DRIFT_SOURCE_DIR) / "assets";
  // Deferral is not switched on here, because the check relies on load doing the parsing. With
  // deferral on, a bad file would load quietly and fail only when its geometry is read.
  eng::Assets assets(root);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "meshes")) {
    if (entry.path().extension() != ".obj") continue;
    // Asset names are relative to the assets folder and use forward slashes on every platform,
    // hence generic_string.
    const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
    EXPECT_NO_THROW(assets.load<Mesh>(name)) << name;
    ++files;
  }
  // Without this, a folder holding no .obj files would pass with nothing checked.
  EXPECT_GT(files, 0);
}

}  // namespace
