/*
 * Checks the way from a label's text to the glyph quads that are drawn. Most cases put labels on a
 * canvas, build draw lists without rendering them, and compare quads or counters between builds;
 * the others call the text layout and the UTF-8 decoder directly. The glyph atlas is shared by all
 * of them, so its counters are compared with values read earlier in the same case, not with fixed
 * numbers.
 */
#include "UiFixture.h"

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextLayout.h"

#include <algorithm>

using namespace uitest;

namespace {

struct Box {
  // Starts inside out, so the first point sets both corners; without any point min stays above
  // max.
  glm::vec2 min{1e9f}, max{-1e9f};
};

// The extent of a list's glyphs in UI space (y up), from draw-list corners (y down).
Box glyphBox(const eng::UiDrawList& list, float screenHeight) {
  Box b;
  for (const eng::UiQuad& q : list.quads)
    for (const glm::vec2& c : q.corners) {
      // At a screen height of 1080 a corner at y 100 becomes 980. The flip swaps top and bottom,
      // so it has to come before min and max are taken.
      glm::vec2 p{c.x, screenHeight - c.y};
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  return b;
}

class UiTextTest : public UiTest {
 protected:
  eng::Label& makeLabel(const std::string& text, glm::vec2 size, eng::TextAlignment alignment = eng::TextAlignment::UpperLeft) {
    // The first label creates the canvas and later ones share it, so all of them land in the same
    // draw list.
    if (!canvas_) canvas_ = &makeCanvas();
    auto& object = addRect("Label", canvas_->gameObject(), {0, 0}, size);
    auto& label = object.addComponent<eng::Label>();
    label.text = text;
    label.alignment = alignment;
    label.fontSize = 40;
    return label;
  }
  // Keeps the first list only, which is enough for the one canvas the cases use. Without any list
  // it returns an empty one, since front() of an empty vector is undefined.
  eng::UiDrawList build() {
    std::vector<eng::UiDrawList> lists;
    eng::UiSystem::buildDrawLists(engine_->scene(), screen(), lists);
    return lists.empty() ? eng::UiDrawList{} : lists.front();
  }
  eng::Canvas* canvas_ = nullptr;
};

TEST_F(UiTextTest, UnchangedTextIsNeverRasterisedOrLaidOutAgain) {
  ASSERT_NE(eng::UiFont::forStyle(eng::FontStyle::Normal), nullptr) << "DejaVu Sans must be installed";
  auto& label = makeLabel("Score 12345", {600, 100});
  auto& atlas = eng::GlyphAtlas::shared();
  auto first = build();
  EXPECT_EQ(first.quads.size(), 10u) << "one quad per visible glyph, none for the space";
  // Read after the first build, which is the one that may rasterise; from here on any increase is
  // extra work.
  auto rasterised = atlas.rasterisedCount();
  auto layouts = label.layoutCount();
  auto version = atlas.image()->version;

  for (int i = 0; i < 5; ++i) build();
  EXPECT_EQ(atlas.rasterisedCount(), rasterised);
  EXPECT_EQ(label.layoutCount(), layouts);
  EXPECT_EQ(atlas.image()->version, version) << "nothing for the renderer to upload again";

  label.text = "Score 54321";  // same characters: laid out again, nothing new to rasterise
  build();
  EXPECT_EQ(atlas.rasterisedCount(), rasterised);
  EXPECT_EQ(label.layoutCount(), layouts + 1);
  label.text = "Score 99";
  build();
  // S, c, o, r and e are in the atlas already, and the 9 counts once although it appears twice.
  EXPECT_EQ(atlas.rasterisedCount(), rasterised + 1) << "only the new digit";

  // The loop binds to a member of the returned list, which keeps the whole temporary alive until
  // the loop ends.
  for (const auto& q : build().quads) EXPECT_EQ(q.image.get(), atlas.image().get());

  // Moving or recolouring an unchanged text is followed at once, still without rasterising.
  auto before = build();
  label.gameObject().getComponent<eng::RectTransform>()->anchoredPosition += glm::vec2(30, 20);
  label.color = {1, 0, 0, 1};
  auto after = build();
  ASSERT_EQ(after.quads.size(), before.quads.size());
  for (std::size_t i = 0; i < after.quads.size(); ++i) {
    glm::vec2 moved = after.quads[i].corners[0] - before.quads[i].corners[0];
    EXPECT_NEAR(moved.x, 30.0f, 1e-3f) << "glyph " << i;
    // Moving up by 20 in UI space lowers y by 20 in the draw list, where y points down.
    EXPECT_NEAR(moved.y, -20.0f, 1e-3f) << "glyph " << i;
    EXPECT_EQ(after.quads[i].color, glm::vec4(1, 0, 0, 1));
  }
  EXPECT_EQ(atlas.rasterisedCount(), rasterised + 1);
}

TEST_F(UiTextTest, TextThatMakesTheAtlasGrowIsDrawnRightInTheSameFrame) {
  auto& atlas = eng::GlyphAtlas::shared();
  // Compared after the build to prove that the atlas really grew; otherwise the case would pass
  // without testing anything.
  auto generation = atlas.generation();
  if (!canvas_) canvas_ = &makeCanvas();
  // Large sizes no other test uses: enough new glyphs to outgrow the atlas in one frame.
  for (int i = 0; i < 10; ++i) {
    auto& object = addRect("Big" + std::to_string(i), canvas_->gameObject(), {0, 0}, {1900, 1000});
    auto& label = object.addComponent<eng::Label>();
    label.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Sizes 61 to 70 with 26 letters each ask for 260 different glyphs.
    label.fontSize = float(61 + i);
  }
  auto first = build();
  ASSERT_NE(atlas.generation(), generation) << "the atlas did not grow; the case shows nothing";
  auto rasterised = atlas.rasterisedCount();
  // By now the atlas holds every glyph, so this build gives the right coordinates to hold the
  // first one against. Quads made before the growth must have been corrected within the first
  // build to match.
  auto second = build();
  EXPECT_EQ(atlas.rasterisedCount(), rasterised);
  ASSERT_EQ(first.quads.size(), second.quads.size());
  for (std::size_t i = 0; i < first.quads.size(); ++i) {
    EXPECT_EQ(first.quads[i].uvMin, second.quads[i].uvMin) << "glyph " << i << " pointed into the old atlas";
    EXPECT_EQ(first.quads[i].uvMax, second.quads[i].uvMax) << "glyph " << i;
  }
}

TEST_F(UiTextTest, EachAlignmentPlacesTheTextAgainstItsSides) {
  const glm::vec2 size{800, 300};
  const eng::TextAlignment all[] = {
      eng::TextAlignment::UpperLeft,  eng::TextAlignment::UpperCenter,  eng::TextAlignment::UpperRight,
      eng::TextAlignment::MiddleLeft, eng::TextAlignment::MiddleCenter, eng::TextAlignment::MiddleRight,
      eng::TextAlignment::LowerLeft,  eng::TextAlignment::LowerCenter,  eng::TextAlignment::LowerRight};
  for (eng::TextAlignment alignment : all) {
    SCOPED_TRACE(eng::enumNames(alignment)[int(alignment)]);
    auto& label = makeLabel("Hxh", size, alignment);
    auto corners = label.gameObject().getComponent<eng::RectTransform>()->worldCorners();
    glm::vec2 lo = corners[0], hi = corners[2], mid = (lo + hi) * 0.5f;
    Box b = glyphBox(build(), screen().y);
    EXPECT_GE(b.min.x, lo.x);
    EXPECT_LE(b.max.x, hi.x);
    EXPECT_GE(b.min.y, lo.y);
    EXPECT_LE(b.max.y, hi.y);
    // Relies on the enum running row by row from UpperLeft: MiddleRight is 5, which gives column 2
    // and row 1.
    int column = int(alignment) % 3, row = int(alignment) / 3;
    const float near = 12.0f;  // side bearings and the space above capitals
    if (column == 0) {
      EXPECT_LT(b.min.x - lo.x, near);
    } else if (column == 1) {
      EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, mid.x, 3.0f);
    } else {
      EXPECT_LT(hi.x - b.max.x, near);
    }
    if (row == 0) {
      EXPECT_LT(hi.y - b.max.y, near);
    } else if (row == 1) {
      // Looser than the 3 pixels allowed sideways, because "Hxh" has nothing below the baseline
      // and its ink does not fill the line evenly.
      EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, mid.y, near);
    } else {
      EXPECT_LT(b.min.y - lo.y, near);
    }
    // The next round measures the whole draw list, so this label must be gone first; the frame
    // after it lets the engine finish the removal.
    engine_->scene().destroy(label.gameObject());
    frames(1);
  }
}

TEST_F(UiTextTest, LinesBreakAtNewlinesAndWrapAtTheWidth) {
  auto* font = eng::UiFont::forStyle(eng::FontStyle::Normal);
  ASSERT_NE(font, nullptr);
  auto& atlas = eng::GlyphAtlas::shared();
  // The true is the wrap flag, which is switched off further down.
  eng::TextStyle style{font, 40, 1.0f, eng::TextAlignment::UpperLeft, true, 1.0f};
  eng::UiRect narrow{{0, 0}, {260, 600}};

  auto wrapped = eng::TextLayout::layout("drift more to earn coins", style, narrow, atlas);
  EXPECT_EQ(wrapped.lineCount, 2) << "'drift more to' fits 260 pixels at 40, the rest goes below";
  EXPECT_LE(wrapped.size.x, 260.0f) << "no wrapped line is wider than the label";
  for (auto& g : wrapped.glyphs) EXPECT_LE(g.rect.max.x, 260.5f);

  style.wrap = false;
  auto overflowing = eng::TextLayout::layout("drift more to earn coins", style, narrow, atlas);
  EXPECT_EQ(overflowing.lineCount, 1);
  EXPECT_GT(overflowing.size.x, 260.0f);

  auto broken = eng::TextLayout::layout("A\nB", style, narrow, atlas);
  // The newline breaks the line even with wrapping off and yields no glyph of its own.
  ASSERT_EQ(broken.glyphs.size(), 2u);
  EXPECT_EQ(broken.lineCount, 2);
  // Layout rectangles have y pointing up, so a lower line has the smaller values.
  EXPECT_LT(broken.glyphs[1].rect.max.y, broken.glyphs[0].rect.min.y) << "the second line is below the first";

  EXPECT_EQ(eng::TextLayout::layout("", style, narrow, atlas).glyphs.size(), 0u);
}

TEST_F(UiTextTest, Utf8DecodesAndMarksBrokenBytes) {
  // One character each of one, two, three and four bytes.
  EXPECT_EQ(eng::TextLayout::decodeUtf8("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x8f\x81"), (std::u32string{U'a', U'\u00e9', U'\u20ac', U'\U0001F3C1'}));
  // 0xFF never occurs in UTF-8; it costs one replacement mark and decoding goes on with the next
  // byte.
  EXPECT_EQ(eng::TextLayout::decodeUtf8("x\xff" "y"), (std::u32string{U'x', U'\uFFFD', U'y'}));
  // The first byte announces three but only two are there, so each of the two gets its own mark.
  EXPECT_EQ(eng::TextLayout::decodeUtf8("\xe2\x82"), (std::u32string{U'\uFFFD', U'\uFFFD'})) << "cut off at the end";
}

}  // namespace
