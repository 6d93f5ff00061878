/*
 * Draws six sticker pictures, encodes a picture as PNG in memory, and builds the door and bonnet
 * patches that carry such pictures on a car. A picture is a stack of layers, each a distance
 * function with a colour function, which paint evaluates at every pixel and blends from first to
 * last. The patches sample BodySurface for points and normals and lie slightly above it, so they
 * follow each car's shape. Pictures and patches meet only through texture coordinates, which run
 * from 0 to 1 over a patch.
 */
#include "Decals.h"

#include "CarBody.h"

#include <algorithm>
#include <cmath>
#include <functional>

#define STB_IMAGE_WRITE_IMPLEMENTATION
// The implementation macro above must be set before the include and in one source file only, or
// the linker meets the library's functions twice.
#define STBIW_WINDOWS_UTF8 0
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace carparts {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgba {
  float r, g, b, a;
};

// A shape is a signed distance in picture units (negative inside) and a colour at a point.
struct Layer {
  std::function<float(float u, float v)> distance;
  std::function<Rgba(float u, float v)> colour;
};

// Later layers cover earlier ones, so outlines come first in the lists below. Pixels no layer
// touches stay fully transparent.
Picture paint(const std::string& name, int width, int height, const std::vector<Layer>& layers) {
  Picture p{name, width, height, std::vector<std::uint8_t>(std::size_t(width * height * 4), 0)};
  float px = 1.0f / float(height);  // one pixel in v units, for the edge's smoothing
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Sampling at pixel centres. Both axes divide by the height, so a 512 by 256 picture spans u
      // from 0 to 2 and circles stay round. Row 0 is the top of the image, hence v is turned over.
      float u = (float(x) + 0.5f) / float(height);  // u in the same units as v: square pixels
      float v = 1.0f - (float(y) + 0.5f) / float(height);
      Rgba out{0, 0, 0, 0};
      for (const Layer& layer : layers) {
        float d = layer.distance(u, v);
        // The edge fades over 1.5 pixels: cover is 0.5 on the outline, 1 at 0.75 pixel inside and
        // 0 at 0.75 pixel outside. Distances must be in v units for this width to hold.
        float cover = std::clamp(0.5f - d / (1.5f * px), 0.0f, 1.0f);
        if (cover <= 0) continue;
        Rgba c = layer.colour(u, v);
        float a = c.a * cover;
        // Over-composite, straight alpha.
        float outA = a + out.a * (1 - a);
        // Straight alpha needs the division by outA; when both alphas are 0 there is no colour to
        // recover and the division would fail.
        if (outA > 0) {
          out.r = (c.r * a + out.r * out.a * (1 - a)) / outA;
          out.g = (c.g * a + out.g * out.a * (1 - a)) / outA;
          out.b = (c.b * a + out.b * out.a * (1 - a)) / outA;
        }
        out.a = outA;
      }
      std::uint8_t* dst = &p.rgba[std::size_t((y * width + x) * 4)];
      dst[0] = std::uint8_t(std::lround(std::clamp(out.r, 0.0f, 1.0f) * 255));
      dst[1] = std::uint8_t(std::lround(std::clamp(out.g, 0.0f, 1.0f) * 255));
      dst[2] = std::uint8_t(std::lround(std::clamp(out.b, 0.0f, 1.0f) * 255));
      dst[3] = std::uint8_t(std::lround(std::clamp(out.a, 0.0f, 1.0f) * 255));
    }
  return p;
}

std::function<Rgba(float, float)> flat(Rgba c) {
  return [c](float, float) { return c; };
}
float circle(float u, float v, float cu, float cv, float r) { return std::hypot(u - cu, v - cv) - r; }
float segment(float u, float v, float au, float av, float bu, float bv, float halfWidth) {
  float pu = u - au, pv = v - av, du = bu - au, dv = bv - av;
  // Projects the point onto the line and clamps to the ends, which gives round caps. The two ends
  // must differ, or this divides by zero.
  float t = std::clamp((pu * du + pv * dv) / (du * du + dv * dv), 0.0f, 1.0f);
  return std::hypot(pu - du * t, pv - dv * t) - halfWidth;
}
// Inside a polygon: negative distance to its edges.
float polygon(float u, float v, const std::vector<std::pair<float, float>>& pts) {
  float d = 1e9f;
  bool inside = false;
  // j trails i by one and starts at the last point, so the outline closes by itself and the first
  // point need not be repeated.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    auto [ui, vi] = pts[i];
    auto [uj, vj] = pts[j];
    d = std::min(d, segment(u, v, ui, vi, uj, vj, 0));
    // Even-odd test: each edge crossed by a ray towards +u flips inside. Counting one end of an
    // edge but not the other avoids double hits at corners, and skips level edges, whose vi - vj
    // would be zero.
    if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui) inside = !inside;
  }
  return inside ? -d : d;
}

// The seven segments of a digit in a box from (u0, v0) of size w × h.
float digit(float u, float v, int n, float u0, float v0, float w, float h, float stroke) {
  // Bit s of an entry switches on row s of ends below. n indexes the table unchecked, so it must
  // be 0 to 9.
  static const int segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  // a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle
  const float ends[7][4] = {{0, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 0.5f, 1, 0}, {0, 0, 1, 0},
                            {0, 0, 0, 0.5f}, {0, 0.5f, 0, 1}, {0, 0.5f, 1, 0.5f}};
  // The nearest lit segment wins, which joins the strokes. stroke is half the line's thickness, so
  // the ink reaches that far outside the box.
  float d = 1e9f;
  for (int s = 0; s < 7; ++s)
    if (segments[n] & (1 << s))
      d = std::min(d, segment(u, v, u0 + ends[s][0] * w, v0 + ends[s][1] * h, u0 + ends[s][2] * w,
                              v0 + ends[s][3] * h, stroke));
  return d;
}

}  // namespace

std::vector<Picture> decalPictures() {
  const int W = 512, H = 256;
  const float U = float(W) / float(H);  // the picture is U wide, 1 high
  std::vector<Picture> pictures;
  Rgba white{0.96f, 0.96f, 0.96f, 1}, black{0.05f, 0.05f, 0.06f, 1};

  // The black band covers v = 0.17 to 0.83. The nested fabs mirrors one white stripe into two,
  // 0.21 to 0.45 and 0.55 to 0.79, leaving a black gap between them and a thin black border.
  pictures.push_back(paint("Stripes", W, H,
                           {{[](float, float v) { return std::fabs(v - 0.5f) - 0.33f; }, flat(black)},
                            {[](float, float v) { return std::fabs(std::fabs(v - 0.5f) - 0.17f) - 0.12f; }, flat(white)}}));

  pictures.push_back(paint("Number", W, H,
                           {{[U](float u, float v) { return circle(u, v, 0.5f * U, 0.5f, 0.47f); }, flat(black)},
                            {[U](float u, float v) { return circle(u, v, 0.5f * U, 0.5f, 0.43f); }, flat(white)},
                            {[U](float u, float v) {
                               // The digit boxes span u = 0.7 to 0.92 and 1.08 to 1.3, balanced
                               // about the centre at 1.
                               return std::min(digit(u, v, 2, 0.5f * U - 0.3f, 0.24f, 0.22f, 0.52f, 0.045f),
                                               digit(u, v, 7, 0.5f * U + 0.08f, 0.24f, 0.22f, 0.52f, 0.045f));
                             },
                             flat(black)}}));

  // Tongues of fire licking back from the front (u = 0), yellow at the root, red at the tips.
  auto flameEdge = [](float u, float v) {
    // Five tongues of different reach, each narrowing to a point.
    float t = 5.0f * v;
    // The tongue's number, 0 to 4 from the bottom; each is 0.2 high in v.
    float k = std::floor(t);
    float across = 1 - std::fabs(2 * (t - k) - 1);  // 0 between tongues, 1 at a tongue's middle
    // The sine varies the length by tongue number, so the result is the same on each run. Between
    // tongues the fire reaches u = 0.35 * 1.5 = 0.525; tongue 1 has its tip near 1.46, while
    // tongue 0 would reach about 2.48 and is cut off by the picture's edge.
    float reach = 0.35f + (0.9f + 0.45f * std::sin(2.7f * k + 1.1f)) * across * across;
    float band = std::fabs(v - 0.5f) - 0.46f;
    // max intersects the tongues with the band. A difference in u overstates the distance to a
    // slanting edge, so it is scaled down; the result is approximate, and the outline's 0.02
    // becomes about 0.07 along u.
    return std::max(band, (u - reach * 1.5f) * 0.3f);
  };
  pictures.push_back(paint("Flames", W, H,
                           {{[=](float u, float v) { return flameEdge(u, v) - 0.02f; }, flat({0.55f, 0.02f, 0.02f, 1})},
                            {flameEdge, [](float u, float) {
                               float t = std::clamp(u / 1.8f, 0.0f, 1.0f);
                               return Rgba{1, 0.95f - 0.65f * t, 0.25f - 0.23f * t, 1};
                             }}}));

  // Chequers fading out towards the back.
  pictures.push_back(paint("Chequer", W, H,
                           {{[U](float u, float v) {
                               float cell = 1.0f / 6.0f;
                               int cu = int(std::floor(u / cell)), cv = int(std::floor(v / cell));
                               float fade = u / U;
                               // A fixed pattern of cell numbers decides which cells go. Up to
                               // fade 0.3 the right side is at most 0 and none drop; in the last
                               // tenth it is 7, so cells with remainders 0 to 6 vanish.
                               bool drop = ((cu * 7 + cv * 3) % 10) < int(fade * 10) - 2;
                               // A distance of 1 is far beyond the soft edge, so the pixel gets no
                               // cover.
                               if (v < 0.16f || v > 0.84f || drop) return 1.0f;
                               float inCell = std::min({std::fmod(u, cell), cell - std::fmod(u, cell),
                                                        std::fmod(v, cell), cell - std::fmod(v, cell)});
                               // The distance to the nearest cell side, negated because the point
                               // is inside. It varies from cell to cell without needing
                               // neighbours.
                               return -inCell;
                             },
                             [](float u, float v) {
                               float cell = 1.0f / 6.0f;
                               bool dark = (int(std::floor(u / cell)) + int(std::floor(v / cell))) % 2 == 0;
                               return dark ? Rgba{0.05f, 0.05f, 0.06f, 1} : Rgba{0.97f, 0.97f, 0.97f, 1};
                             }}}));

  // Corners in order round the outline. Crossing edges would leave holes under the even-odd test.
  std::vector<std::pair<float, float>> bolt = {{0.05f, 0.62f}, {0.8f, 0.8f}, {0.75f, 0.58f}, {1.35f, 0.72f},
                                               {1.3f, 0.5f},  {1.95f, 0.6f}, {1.2f, 0.22f}, {1.25f, 0.42f},
                                               {0.65f, 0.3f}, {0.7f, 0.5f}};
  pictures.push_back(paint("Lightning", W, H,
                           {{[=](float u, float v) { return polygon(u, v, bolt) - 0.025f; }, flat(black)},
                            {[=](float u, float v) { return polygon(u, v, bolt); }, flat({1, 0.86f, 0.1f, 1})}}));

  // Subtracting grow pushes the outline outwards, so the same shape serves for the blue border and
  // the white star.
  auto stars = [U](float u, float v, float grow) {
    float d = 1e9f;
    for (int k = 0; k < 4; ++k) {
      // Centres fall at u = 0.3, 0.77, 1.24 and 1.71, alternating between v = 0.42 and 0.6.
      float cu = (0.15f + 0.235f * float(k)) * U, cv = 0.5f + (k % 2 ? 0.1f : -0.08f);
      float r = 0.2f + 0.05f * float(k % 2);
      std::vector<std::pair<float, float>> pts;
      for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + float(i) * kPi / 5;
        // Odd corners sit at 0.42 of the radius, making the notches between five points. The first
        // corner is at a quarter turn, so a point faces up.
        float rr = (i % 2 ? 0.42f : 1.0f) * r;
        pts.push_back({cu + rr * std::cos(a), cv + rr * std::sin(a)});
      }
      d = std::min(d, polygon(u, v, pts) - grow);
    }
    return d;
  };
  pictures.push_back(paint("Stars", W, H,
                           {{[=](float u, float v) { return stars(u, v, 0.02f); }, flat({0.05f, 0.1f, 0.35f, 1})},
                            {[=](float u, float v) { return stars(u, v, 0); }, flat(white)}}));
  return pictures;
}

// The library hands its output to the callback, which appends it to bytes through the context
// pointer. If encoding fails the callback is not run and the vector comes back empty.
std::vector<std::uint8_t> pngBytes(const Picture& picture) {
  std::vector<std::uint8_t> bytes;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        auto* begin = static_cast<std::uint8_t*>(data);
        out->insert(out->end(), begin, begin + size);
      },
      &bytes, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
  return bytes;
}

// Returns DoorLeft, DoorRight and Bonnet, in that order. The door area ends 0.12 short of the
// arches because sidePoint knows nothing of the arch cut.
std::vector<StickerMesh> buildStickers(const CarShape& s) {
  BodySurface body{s};
  std::vector<StickerMesh> stickers;
  const float lift = 0.008f;
  // Doors: between the arches, from above the sill to below the beltline.
  float z0 = s.rearAxle + body.archRadius() + 0.12f, z1 = s.frontAxle - body.archRadius() - 0.12f;
  float lowestTop = 1e9f;
  // Samples 21 stations so the top edge stays 0.1 below the lowest beltline along the door. On the
  // hatchback the lowest is about 0.857, so the sticker runs from y = 0.37 to about 0.757.
  for (int k = 0; k <= 20; ++k) lowestTop = std::min(lowestTop, body.top(z0 + (z1 - z0) * float(k) / 20));
  float y0 = s.sill + 0.1f, y1 = lowestTop - 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    StickerMesh sticker{side < 0 ? "DoorLeft" : "DoorRight", MeshBuilder({"Sticker"})};
    const int nu = 24, nv = 8;
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        float z = z1 + (z0 - z1) * float(i) / nu;  // u from the front to the back
        float y = y0 + (y1 - y0) * float(j) / nv;
        glm::vec3 n;
        glm::vec3 p = body.sidePoint(z, y, &n);
        // sidePoint answers for +x. Point and normal must be mirrored together, or the lift would
        // push the left sticker into the door.
        p.x *= side;
        n.x *= side;
        // Moving out along the normal by 0.008 keeps the sticker from flickering against the paint
        // at the same depth.
        ids.push_back(sticker.mesh.vertex(p + n * lift, n, {float(i) / nu, float(j) / nv}));
      }
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        // Rows hold nu + 1 vertices, so adding that steps one row up, and adding 1 steps along u.
        std::uint32_t a = ids[std::size_t(j * (nu + 1) + i)], b = a + 1, c = b + std::uint32_t(nu + 1),
                      d = a + std::uint32_t(nu + 1);
        // u runs backwards along z: on the right side (outward +x) (b − a) is −z and (d − a) up.
        if (side > 0)
          sticker.mesh.quad(0, a, b, c, d);
        else
          sticker.mesh.quad(0, a, d, c, b);
      }
    stickers.push_back(std::move(sticker));
  }
  // Bonnet: a patch on the hood's middle, u across the car, v towards the nose.
  {
    StickerMesh sticker{"Bonnet", MeshBuilder({"Sticker"})};
    // From 0.12 ahead of the windshield's foot to 0.3 behind the nose. The patch keeps one width
    // throughout, taken at its middle: 0.306 each side on the hatchback, narrow enough to miss the
    // fender bulge.
    float h0 = s.glassFront + 0.12f, h1 = 0.5f * s.length - 0.3f;
    float half = 0.36f * body.halfWidth(0.5f * (h0 + h1), false);
    const int nu = 10, nv = 12;
    std::vector<std::uint32_t> ids;
    for (int j = 0; j <= nv; ++j)
      for (int i = 0; i <= nu; ++i) {
        float z = h0 + (h1 - h0) * float(j) / nv;
        float x = -half + 2 * half * float(i) / nu;
        glm::vec3 n;
        glm::vec3 p = body.topPoint(z, x, &n);
        ids.push_back(sticker.mesh.vertex(p + n * lift, n, {float(i) / nu, float(j) / nv}));
      }
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        std::uint32_t a = ids[std::size_t(j * (nu + 1) + i)], b = a + 1, c = b + std::uint32_t(nu + 1),
                      d = a + std::uint32_t(nu + 1);
        // Here a to b runs along +x and a to d along +z, so going to d first makes the face point
        // up.
        sticker.mesh.quad(0, a, d, c, b);
      }
    stickers.push_back(std::move(sticker));
  }
  return stickers;
}

}  // namespace carparts
