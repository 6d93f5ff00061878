/*
 * Fills a small glyph atlas with the 26 capitals so that it must first grow and then empty itself,
 * checking after each letter that the returned cell lies inside the image and has ink. The last
 * part counts rasterisations to tell cached glyphs from new ones.
 */
#include "engine/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

namespace {

// Whether the glyph's cell in the atlas holds any coverage at all.
bool inked(const eng::GlyphAtlas& atlas, const eng::AtlasGlyph& g) {
  const auto& image = *atlas.image();
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x)
      if (image.rgba[std::size_t(y) * image.width + x] != 0) return true;
  return false;
}

TEST(UiGlyphAtlasTest, GrowsThenStartsOverWithoutLosingAGlyph) {
  auto* font = eng::UiFont::forStyle(eng::FontStyle::Normal);
  ASSERT_NE(font, nullptr) << "DejaVu Sans must be installed";
  eng::GlyphAtlas atlas(96, 24, 48);  // room for a dozen or so 20-pixel capitals at most
  std::uint64_t generation = atlas.generation();
  int grew = 0, restarted = 0;
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    int height = atlas.image()->height;
    std::size_t before = atlas.glyphCount();
    eng::AtlasGlyph g = atlas.glyph(*font, 20, c);
    if (atlas.image()->height > height) ++grew;
    // An added glyph raises the count by one, so a count that did not rise means older glyphs were
    // dropped.
    if (atlas.glyphCount() <= before) ++restarted;  // the atlas was emptied to make room
    EXPECT_GT(g.width, 0);
    EXPECT_LE(g.x + g.width, atlas.image()->width);
    EXPECT_LE(g.y + g.height, atlas.image()->height);
    EXPECT_TRUE(inked(atlas, g)) << "glyph " << char(c) << " was not copied into its cell";
    EXPECT_EQ(atlas.image()->rgba.size(), std::size_t(atlas.image()->width) * atlas.image()->height);
  }
  EXPECT_GT(grew, 0);
  EXPECT_GT(restarted, 0);
  EXPECT_GT(atlas.generation(), generation) << "labels must learn that their uvs are stale";

  auto count = atlas.rasterisedCount();
  // Z was the last letter asked for, so no restart can have dropped it since and it must still be
  // cached.
  atlas.glyph(*font, 20, U'Z');
  EXPECT_EQ(atlas.rasterisedCount(), count) << "a cached glyph is not rasterised again";
  atlas.glyph(*font, 21, U'Z');
  EXPECT_EQ(atlas.rasterisedCount(), count + 1) << "another size is another glyph";
}

}  // namespace
