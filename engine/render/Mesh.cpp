/*
 * Builds meshes in code or from OBJ files and keeps their bounds, sub-meshes and version in step.
 * The shape makers append vertices and indices through small helpers and end in finish(), which
 * computes the bounds. loadAsset() tries those shapes first, then a file, parsed at once or left
 * to parseNow() on first access. The id marks which mesh it is and the version marks its contents,
 * so code that edits geometry later has to call finish() or markChanged().
 */
#include "engine/render/Mesh.h"

#include "engine/core/Assets.h"
#include "engine/render/ObjParser.h"

#include <glm/gtc/constants.hpp>

#include <atomic>
#include <map>
#include <mutex>
#include <limits>

namespace eng {

namespace {

std::uint64_t nextMeshId() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

std::uint32_t vertexCount(const Mesh& mesh) { return std::uint32_t(mesh.vertices().size()); }

// A face whose normal is cross(side, up). In the scene's left-handed frame a viewer facing
// the face sees `side` pointing to their left, so u runs against it to keep pictures unmirrored.
void addQuadFace(Mesh& mesh, glm::vec3 centre, glm::vec3 side, glm::vec3 up) {
  // side and up are half extents: 0.5 each makes a one-unit face. The corners run
  // counter-clockwise around this normal, and the four vertices belong to this face alone, which
  // keeps the edges between faces sharp.
  glm::vec3 normal = glm::normalize(glm::cross(side, up));
  std::uint32_t base = vertexCount(mesh);
  mesh.vertices().push_back({centre - side - up, normal, {1, 0}});
  mesh.vertices().push_back({centre + side - up, normal, {0, 0}});
  mesh.vertices().push_back({centre + side + up, normal, {0, 1}});
  mesh.vertices().push_back({centre - side + up, normal, {1, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices().push_back(base + i);
}

std::shared_ptr<Mesh> finished(std::shared_ptr<Mesh> mesh, const char* name) {
  mesh->name = name;
  mesh->finish();
  return mesh;
}

void addCylinderSide(Mesh& mesh, int segments) {
  std::uint32_t base = vertexCount(mesh);
  // Goes one step past the last segment: the seam needs two columns in the same place, one with u
  // = 0 and one with u = 1. 24 segments give 25 columns.
  for (int i = 0; i <= segments; ++i) {
    float u = float(i) / float(segments);
    float angle = u * glm::two_pi<float>();
    glm::vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
    mesh.vertices().push_back({normal * 0.5f + glm::vec3(0, -0.5f, 0), normal, {u, 0}});
    mesh.vertices().push_back({normal * 0.5f + glm::vec3(0, 0.5f, 0), normal, {u, 1}});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t b = base + std::uint32_t(i) * 2;
    // Counter-clockwise seen from outside.
    for (std::uint32_t k : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) mesh.indices().push_back(k);
  }
}

// A cap has its own rim vertices, since its normal points along the axis while the side's points
// outward.
void addCylinderCap(Mesh& mesh, int segments, float y) {
  glm::vec3 normal(0, y > 0 ? 1.0f : -1.0f, 0);
  std::uint32_t centre = vertexCount(mesh);
  mesh.vertices().push_back({{0, y, 0}, normal, {0.5f, 0.5f}});
  for (int i = 0; i <= segments; ++i) {
    float angle = float(i) / float(segments) * glm::two_pi<float>();
    glm::vec3 rim(std::cos(angle) * 0.5f, y, std::sin(angle) * 0.5f);
    mesh.vertices().push_back({rim, normal, {rim.x + 0.5f, rim.z + 0.5f}});
  }
  for (int i = 0; i < segments; ++i) {
    std::uint32_t a = centre + 1 + std::uint32_t(i), b = a + 1;
    // The caps face opposite ways, so the rim order is swapped to keep both counter-clockwise seen
    // from outside.
    if (y > 0) {
      for (std::uint32_t k : {centre, b, a}) mesh.indices().push_back(k);
    } else {
      for (std::uint32_t k : {centre, a, b}) mesh.indices().push_back(k);
    }
  }
}

}  // namespace

Mesh::Mesh() : id_(nextMeshId()) {}

// A copy is a parsed mesh: copying one not yet parsed parses it first.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertices_(other.vertices()), indices_(other.indices()), subMeshes_(other.subMeshes()),
      boundsMin_(other.boundsMin()), boundsMax_(other.boundsMax()), id_(nextMeshId()) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    name = other.name;
    vertices_ = other.vertices();
    indices_ = other.indices();
    subMeshes_ = other.subMeshes();
    boundsMin_ = other.boundsMin();
    boundsMax_ = other.boundsMax();
    // Without this, a target still waiting for its file would parse it over the copied geometry on
    // the next access.
    unparsed_.reset();
    // The id stays the same, so the raised version is what makes the GPU cache upload again.
    markChanged();
  }
  return *this;
}

void Mesh::finish() {
  // A pending file is parsed first; otherwise that parse would later overwrite the bounds and
  // sub-meshes set here.
  parsed();
  if (vertices_.empty()) {
    boundsMin_ = boundsMax_ = glm::vec3(0.0f);
  } else {
    boundsMin_ = glm::vec3(std::numeric_limits<float>::max());
    boundsMax_ = -boundsMin_;
    for (const Vertex& v : vertices_) {
      boundsMin_ = glm::min(boundsMin_, v.position);
      boundsMax_ = glm::max(boundsMax_, v.position);
    }
  }
  if (subMeshes_.empty()) subMeshes_.push_back({"", 0, std::uint32_t(indices_.size())});
  markChanged();
}

void Mesh::parseNow() {
  Unparsed& source = *unparsed_;
  std::lock_guard lock(source.mutex);
  // Another thread may have finished the parse while this one waited. Relaxed is enough, as the
  // mutex already orders the access.
  if (source.done.load(std::memory_order_relaxed)) return;
  // done stays false after a failure, so each later access comes back here and gets the same
  // exception without reading the file again.
  if (source.failure) std::rethrow_exception(source.failure);
  try {
    Mesh read = ObjParser::parse(Assets::readFile(source.path, source.file), source.file);
    // The members are used directly, because this mesh's vertices() would call parsed() and come
    // back here with the mutex held. Name, id and version are left alone, and the bounds are ready
    // because the parser has called finish().
    vertices_ = std::move(read.vertices_);
    indices_ = std::move(read.indices_);
    subMeshes_ = std::move(read.subMeshes_);
    boundsMin_ = read.boundsMin_;
    boundsMax_ = read.boundsMax_;
  } catch (...) {
    source.failure = std::current_exception();
    throw;
  }
  // Pairs with the acquire load in parsed(): a thread that sees true also sees the geometry
  // written above, so this store must stay last.
  source.done.store(true, std::memory_order_release);
}

std::shared_ptr<Mesh> Mesh::box() {
  auto mesh = std::make_shared<Mesh>();
  const glm::vec3 x(0.5f, 0, 0), y(0, 0.5f, 0), z(0, 0, 0.5f);
  addQuadFace(*mesh, x, -z, y);
  addQuadFace(*mesh, -x, z, y);
  addQuadFace(*mesh, y, x, -z);
  addQuadFace(*mesh, -y, x, z);
  addQuadFace(*mesh, z, x, y);
  addQuadFace(*mesh, -z, -x, y);
  return finished(mesh, "Box");
}

std::shared_ptr<Mesh> Mesh::cylinder(int segments) {
  auto mesh = std::make_shared<Mesh>();
  addCylinderSide(*mesh, segments);
  addCylinderCap(*mesh, segments, 0.5f);
  addCylinderCap(*mesh, segments, -0.5f);
  return finished(mesh, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::sphere(int segments, int rings) {
  auto mesh = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    float v = float(r) / float(rings);
    float polar = v * glm::pi<float>();
    for (int s = 0; s <= segments; ++s) {
      float u = float(s) / float(segments);
      float azimuth = u * glm::two_pi<float>();
      // v runs from the bottom pole (polar 0, y = -1) to the top one. Half the unit normal is the
      // position, which gives a diameter of 1.
      glm::vec3 normal(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
      mesh->vertices().push_back({normal * 0.5f, normal, {u, v}});
    }
  }
  std::uint32_t stride = std::uint32_t(segments) + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = std::uint32_t(r) * stride + std::uint32_t(s), b = a + stride;
      // In the rows at the poles one triangle of each quad has practically no area, since the
      // pole's vertices coincide. The default 16 rings of 24 segments make 384 quads, 2304
      // indices.
      for (std::uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) mesh->indices().push_back(k);
    }
  return finished(mesh, "Sphere");
}

std::shared_ptr<Mesh> Mesh::plane() {
  auto mesh = std::make_shared<Mesh>();
  addQuadFace(*mesh, glm::vec3(0), glm::vec3(0.5f, 0, 0), glm::vec3(0, 0, -0.5f));
  return finished(mesh, "Plane");
}

std::shared_ptr<Mesh> Mesh::quad() {
  auto mesh = std::make_shared<Mesh>();
  addQuadFace(*mesh, glm::vec3(0), glm::vec3(-0.5f, 0, 0), glm::vec3(0, 0.5f, 0));
  return finished(mesh, "Quad");
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
  static std::mutex mutex;  // background scene loads read meshes too
  static std::map<std::string, std::shared_ptr<Mesh>> shared;
  // Both names use one key, so they return the same mesh and can share a batch.
  std::string key = name == "Cube" ? "Box" : name;
  std::lock_guard lock(mutex);
  if (auto it = shared.find(key); it != shared.end()) return it->second;
  std::shared_ptr<Mesh> made;
  if (key == "Box") made = box();
  else if (key == "Cylinder") made = cylinder();
  else if (key == "Sphere") made = sphere();
  else if (key == "Plane") made = plane();
  else if (key == "Quad") made = quad();
  if (made) shared[key] = made;
  return made;
}

std::shared_ptr<Mesh> Mesh::loadAsset(Assets& assets, const std::string& name) {
  // A built-in name wins over a file of the same name.
  if (auto shape = primitive(name)) return shape;
  if (!assets.exists(name))
    throw ContentError(name, "", "no such mesh: neither a built-in shape (Box, Cylinder, Sphere, Plane, Quad) nor a file");
  if (!assets.defersParsing()) {
    auto mesh = std::make_shared<Mesh>(ObjParser::parse(assets.readText(name), name));
    mesh->name = name;
    return mesh;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  mesh->unparsed_ = std::make_unique<Unparsed>();
  mesh->unparsed_->file = name;
  // The path is resolved now because parseNow() has no Assets object to ask. The check above makes
  // a missing file fail at load even when parsing waits.
  mesh->unparsed_->path = assets.resolveFile(name);
  return mesh;
}

}  // namespace eng
