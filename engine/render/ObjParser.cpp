/*
 * Turns the text of an OBJ file into a finished Mesh. A Reader goes through it line by line,
 * gathering positions, texture coordinates and normals in lists; a face picks from those lists by
 * index and is cut into triangles at once, so it can use only what earlier lines defined. Faces
 * whose corners all have normals share vertices through a hash map, while other faces get vertices
 * of their own. Each usemtl closes the running index range as a sub-mesh and opens the next. The
 * first fault ends the parse with a ContentError.
 */
#include "engine/render/ObjParser.h"

#include "engine/core/ContentError.h"

#include <charconv>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace eng {

namespace {

// Zero-based indices into the reader's lists; -1 means the face gave none. The three together
// identify a shared vertex, so one position with two normals makes two vertices.
struct Corner {
  int position = -1, uv = -1, normal = -1;
  bool operator==(const Corner&) const = default;
};

struct CornerHash {
  std::size_t operator()(const Corner& c) const {
    std::size_t h = std::hash<int>()(c.position);
    h = h * 1000003u ^ std::hash<int>()(c.uv);
    return h * 1000003u ^ std::hash<int>()(c.normal);
  }
};

// The words of a line, split at white space as a stream would split them; a mesh has a
// hundred thousand lines, and a stream per line cost more than the rest of the parse.
class Words {
 public:
  explicit Words(std::string_view line) : rest_(line) {}
  bool next(std::string_view& word) {
    skipSpace();
    if (rest_.empty()) return false;
    std::size_t end = 0;
    while (end < rest_.size() && !isSpace(rest_[end])) ++end;
    word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return true;
  }
  // What is left of the line after the white space before it.
  std::string_view rest() {
    skipSpace();
    return rest_;
  }

 private:
  static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n'; }
  void skipSpace() {
    while (!rest_.empty() && isSpace(rest_.front())) rest_.remove_prefix(1);
  }
  std::string_view rest_;
};

class Reader {
 public:
  // Keeps a reference to the file name, which must outlive the reader. A reader serves one text,
  // because read() moves its mesh out.
  Reader(const std::string& file) : file_(file) {}

  Mesh read(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line_;
      readLine(text.substr(start, end - start));
      start = end + 1;
    }
    // No usemtl follows the last faces, so their range is closed here. A file without any usemtl
    // gets one sub-mesh with an empty name.
    closeSubMesh();
    if (mesh_.indices().empty()) fail("no faces");
    mesh_.finish();
    return std::move(mesh_);
  }

 private:
  [[noreturn]] void fail(const std::string& problem) const {
    throw ContentError(file_, "line " + std::to_string(line_), problem);
  }

  void readLine(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    Words words(line);
    std::string_view keyword;
    if (!words.next(keyword)) return;
    if (keyword == "v") positions_.push_back(readVec3(words));
    else if (keyword == "vn") normals_.push_back(readVec3(words));
    else if (keyword == "vt") uvs_.push_back(readVec2(words));
    else if (keyword == "f") readFace(words);
    else if (keyword == "usemtl") startSubMesh(words);
    // Object and group names, smoothing groups and material libraries do not change geometry.
    else if (keyword == "o" || keyword == "g" || keyword == "s" || keyword == "mtllib") return;
    else fail("unknown statement \"" + std::string(keyword) + "\"");
  }

  float readNumber(Words& words) {
    std::string_view word;
    if (!words.next(word)) fail("missing number");
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the end check is what rejects a
    // word like "1.5x".
    if (error != std::errc() || end != word.data() + word.size()) fail("\"" + std::string(word) + "\" is not a number");
    return value;
  }
  glm::vec3 readVec3(Words& words) {
    float x = readNumber(words), y = readNumber(words), z = readNumber(words);
    return {x, y, z};
  }
  glm::vec2 readVec2(Words& words) {
    float u = readNumber(words), v = readNumber(words);
    return {u, v};
  }

  int resolveIndex(std::string_view text, std::size_t count, const char* what) {
    int index = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (error != std::errc() || end != text.data() + text.size() || index == 0)
      fail(std::string("bad ") + what + " index \"" + std::string(text) + "\"");
    // OBJ counts from 1, and negative indices count back from the newest entry. With 8 defined, 3
    // becomes 2 and -1 becomes 7, while -9 becomes -1 and fails the range check.
    int resolved = index > 0 ? index - 1 : int(count) + index;
    if (resolved < 0 || resolved >= int(count))
      fail(std::string(what) + " index " + std::to_string(index) + " out of range (" + std::to_string(count) + " defined)");
    return resolved;
  }

  Corner readCorner(std::string_view word) {
    Corner corner;
    // Takes "7", "7/2", "7//3" and "7/2/3". In "7//3" the slashes are at 1 and 2, so the middle
    // part is empty and uv stays -1.
    std::size_t slash1 = word.find('/');
    corner.position = resolveIndex(word.substr(0, slash1), positions_.size(), "position");
    if (slash1 == std::string_view::npos) return corner;
    std::size_t slash2 = word.find('/', slash1 + 1);
    std::string_view uv = word.substr(slash1 + 1, slash2 == std::string_view::npos ? std::string_view::npos : slash2 - slash1 - 1);
    if (!uv.empty()) corner.uv = resolveIndex(uv, uvs_.size(), "texture coordinate");
    if (slash2 != std::string_view::npos) corner.normal = resolveIndex(word.substr(slash2 + 1), normals_.size(), "normal");
    return corner;
  }

  void readFace(Words& words) {
    std::vector<Corner>& corners = corners_;
    corners.clear();
    for (std::string_view word; words.next(word);) corners.push_back(readCorner(word));
    if (corners.size() < 3) fail("a face needs at least three corners");
    bool hasNormals = true;
    // A single corner without a normal makes the whole face flat.
    for (auto& c : corners) hasNormals = hasNormals && c.normal >= 0;
    glm::vec3 faceNormal = flatNormal(corners);
    // A fan around the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4), nine indices.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
      for (const Corner* c : {&corners[0], &corners[i], &corners[i + 1]})
        mesh_.indices().push_back(hasNormals ? sharedVertex(*c) : flatVertex(*c, faceNormal));
  }

  glm::vec3 flatNormal(const std::vector<Corner>& corners) const {
    // Newell's method: robust for polygons that are not quite planar.
    glm::vec3 sum(0.0f);
    // The modulo joins the last corner to the first. For (0,0,0), (1,0,0), (1,1,0) the sum is
    // (0,0,1), so corners running counter-clockwise in XY give +Z.
    for (std::size_t i = 0; i < corners.size(); ++i) {
      glm::vec3 a = positions_[std::size_t(corners[i].position)];
      glm::vec3 b = positions_[std::size_t(corners[(i + 1) % corners.size()].position)];
      sum += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    float length = glm::length(sum);
    // A face without area can sum to zero, and dividing by that length would give NaN, so it gets
    // an upward normal.
    return length > 0 ? sum / length : glm::vec3(0, 1, 0);
  }

  Vertex makeVertex(const Corner& c, glm::vec3 normal) const {
    Vertex v;
    v.position = positions_[std::size_t(c.position)];
    v.normal = normal;
    if (c.uv >= 0) v.uv = uvs_[std::size_t(c.uv)];
    return v;
  }

  std::uint32_t sharedVertex(const Corner& c) {
    // The current vertex count is the index the new vertex will have; an existing entry is left as
    // it is. The map lasts for the whole file, so sub-meshes can share vertices.
    auto [it, inserted] = shared_.try_emplace(c, std::uint32_t(mesh_.vertices().size()));
    if (inserted) mesh_.vertices().push_back(makeVertex(c, glm::normalize(normals_[std::size_t(c.normal)])));
    return it->second;
  }

  // Stays out of the map because the normal belongs to this face alone: a quad without normals
  // adds six vertices, one with normals at most four.
  std::uint32_t flatVertex(const Corner& c, glm::vec3 normal) {
    mesh_.vertices().push_back(makeVertex(c, normal));
    return std::uint32_t(mesh_.vertices().size() - 1);
  }

  void startSubMesh(Words& words) {
    std::string name(words.rest());
    // Must run before openName_ and openStart_ change, since it records the range under the old
    // values.
    closeSubMesh();
    openName_ = name;
    openStart_ = std::uint32_t(mesh_.indices().size());
  }

  void closeSubMesh() {
    auto count = std::uint32_t(mesh_.indices().size()) - openStart_;
    // An empty range, as between two usemtl lines in a row, adds no sub-mesh and so shifts no
    // material slot. A material named again later opens another sub-mesh.
    if (count > 0) mesh_.subMeshes().push_back({openName_, openStart_, count});
  }

  const std::string& file_;
  int line_ = 0;
  std::vector<glm::vec3> positions_, normals_;
  std::vector<glm::vec2> uvs_;
  std::unordered_map<Corner, std::uint32_t, CornerHash> shared_;
  std::vector<Corner> corners_;  // of the face being read, kept to spare an allocation a face
  Mesh mesh_;
  std::string openName_;
  std::uint32_t openStart_ = 0;
};

}  // namespace

Mesh ObjParser::parse(std::string_view text, const std::string& file) { return Reader(file).read(text); }

}  // namespace eng
