// The shipped main menu as a player sees it at 16:9 and 4:3. The consent question, shown until
// the player answers it, lies over no control and no text of any page; every text of every page
// fits the box it is laid out in, and the top bar's icons sit inside their boxes. The frames are kept
// under the build folder (garage-look/) so that the layout can be looked at.
#include "game/GameFixture.h"

#include "app/GameSystems.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "garage/Vexa_MainMenuManager.h"
#include "garage/Vexa_ModHandler.h"
#include "garage/Vexa_UIModificationWheel.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTexture.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

struct ScreenRect {
  glm::vec2 min, max;
  bool overlaps(const ScreenRect& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// A menu page: the panel the main menu opens, and the shop category shown over the car browser.
struct Page {
  const char* name;
  const char* menu;
  const char* category;
};

const std::string kBrowser = "MenuCanvas/CarSelectMenu";
const Page kPages[] = {
    {"first-start", "", ""},
    {"car-browser", "MenuCanvas/CarSelectMenu", ""},
    {"paint", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/PaintPanel"},
    {"wheels", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/WheelsPanel"},
    {"tuning", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/TuningPanel"},
    {"upgrades", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/UpgradesPanel"},
    {"decals", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/DecalsPanel"},
    {"neon", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/NeonPanel"},
    {"spoilers", "MenuCanvas/CarSelectMenu", "MenuCanvas/CarSelectMenu/SpoilersPanel"},
    {"scene-list", "MenuCanvas/SceneSelectMenu", ""},
    {"credits", "MenuCanvas/CreditsMenu", ""},
    {"options", "MenuCanvas/OptionsMenu", ""},
};

class MenuLayout : public gametest::GameTest {
 protected:
  eng::Renderer& openRenderer(glm::ivec2 size) {
    screen_ = glm::vec2(size);
    return GameTest::openRenderer(size);
  }
  void keep(const std::string& name) {
    auto folder = std::filesystem::path(DRIFT_BINARY_DIR) / "garage-look";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(systems().renderer()->renderScreenshot((folder / (name + ".png")).string()));
  }

  ScreenRect rectOf(const eng::GameObject& object) const {
    auto corners = eng::RectTransform::frameOf(object, screen_).screenCorners();
    ScreenRect r{corners[0], corners[0]};
    for (glm::vec2 c : corners) r = {glm::min(r.min, c), glm::max(r.max, c)};
    return r;
  }
  static bool inside(const eng::GameObject& object, const eng::GameObject& ancestor) {
    for (const eng::GameObject* o = &object; o; o = o->parent())
      if (o == &ancestor) return true;
    return false;
  }
  // Every control and every text on screen that the given object lies over, by path.
  std::vector<std::string> coveredBy(const eng::GameObject& cover) {
    ScreenRect area = rectOf(cover);
    std::vector<std::string> covered;
    auto check = [&](const eng::GameObject& object) {
      if (!inside(object, cover) && rectOf(object).overlaps(area)) covered.push_back(object.path());
    };
    for (eng::Selectable* control : engine().scene().findAllActive<eng::Selectable>()) check(control->gameObject());
    for (eng::Label* label : engine().scene().findAllActive<eng::Label>())
      if (!label->text.empty()) check(label->gameObject());
    return covered;
  }

  // Texts on screen whose laid-out lines run past their own rectangle, with how far.
  std::vector<std::string> overflowingTexts() {
    std::vector<std::string> overflowing;
    for (eng::Label* label : engine().scene().findAllActive<eng::Label>()) {
      if (label->text.empty()) continue;
      auto* canvas = label->gameObject().getComponentInParent<eng::Canvas>();
      if (!canvas) continue;
      eng::UiFrame frame = eng::RectTransform::frameOf(label->gameObject(), screen_);
      glm::vec2 box = frame.rect.max - frame.rect.min;
      glm::vec2 text = label->laidOut(frame, canvas->effectiveScale(screen_)).size;
      // A pixel of slack: glyph edges are rounded to whole pixels.
      float slack = 1.0f / canvas->effectiveScale(screen_);
      if (text.x > box.x + slack || text.y > box.y + slack)
        overflowing.push_back(fmt::format("{} \"{}\": {:.0f}x{:.0f} in {:.0f}x{:.0f}", label->gameObject().path(),
                                          label->text, text.x, text.y, box.x, box.y));
    }
    return overflowing;
  }

  // Pictures and texts of the top bar that stick out of the box they sit in (a turned icon
  // swung about a corner shows half outside its wallet box).
  std::vector<std::string> outsideTheirBoxes(const std::string& under) {
    std::vector<std::string> outside;
    const eng::GameObject* root = engine().scene().find(under);
    if (!root) return {"no " + under};
    for (eng::Graphic* graphic : engine().scene().findAllActive<eng::Graphic>()) {
      const eng::GameObject& object = graphic->gameObject();
      const eng::GameObject* box = object.parent();
      if (!inside(object, *root) || !box || box == root || !box->getComponent<eng::Graphic>()) continue;
      ScreenRect mine = rectOf(object), theirs = rectOf(*box);
      if (mine.min.x < theirs.min.x - 0.5f || mine.min.y < theirs.min.y - 0.5f || mine.max.x > theirs.max.x + 0.5f ||
          mine.max.y > theirs.max.y + 0.5f)
        outside.push_back(object.path());
    }
    return outside;
  }

  glm::vec2 screen_{1280, 720};
};

TEST_F(MenuLayout, ConsentQuestionCoversNothingOnAnyPage) {
  loadScene("MainMenu");  // a fresh profile: the question is asked, the first car is free
  frames(2);
  eng::GameObject* question = engine().scene().find("MenuCanvas/Consent/Question");
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(question->activeInHierarchy());
  auto* menu = Vexa_MainMenuManager::Instance();
  auto* shop = Vexa_ModHandler::Instance();
  ASSERT_TRUE(menu && shop);
  for (glm::ivec2 size : {glm::ivec2{1280, 720}, glm::ivec2{1024, 768}}) {
    std::string aspect = size.x * 3 == size.y * 4 ? "4x3" : "16x9";
    openRenderer(size);
    for (const Page& page : kPages) {
      SCOPED_TRACE(std::string(page.name) + " at " + aspect);
      menu->OpenMenu(page.menu);
      shop->ChooseClass(page.category);
      frames(2);
      ScreenRect area = rectOf(*question);
      EXPECT_GE(area.min.x, 0);
      EXPECT_GE(area.min.y, 0);
      EXPECT_LE(area.max.x, screen_.x);
      EXPECT_LE(area.max.y, screen_.y);
      EXPECT_EQ(coveredBy(*question), std::vector<std::string>{});
      EXPECT_EQ(overflowingTexts(), std::vector<std::string>{});
      EXPECT_EQ(outsideTheirBoxes("MenuCanvas/TopBar"), std::vector<std::string>{});
      if (page.category[0] == 0) keep(std::string(page.name) + "-" + aspect);
    }
  }
}

// Each wheel the shop sells is shown by its own picture, drawn from its model by the build,
// above its name and price in its list entry.
TEST_F(MenuLayout, EveryWheelOnSaleShowsItsOwnPictureAboveItsNameAndPrice) {
  loadScene("MainMenu");
  frames(2);
  Vexa_MainMenuManager::Instance()->OpenMenu(kBrowser);
  Vexa_ModHandler::Instance()->ChooseClass(kBrowser + "/WheelsPanel");
  frames(2);
  std::ifstream list(std::string(DRIFT_SOURCE_DIR) + "/assets/data/SelectableWheels.json");
  const std::size_t onSale = nlohmann::json::parse(list)["wheels"].size();
  std::set<int> shown;
  std::vector<std::vector<std::uint8_t>> pictures;
  for (Vexa_UIModificationWheel* item : engine().scene().findAllActive<Vexa_UIModificationWheel>()) {
    const eng::GameObject& entry = item->gameObject();
    SCOPED_TRACE(entry.path());
    shown.insert(item->wheelIndex);
    const eng::GameObject* picture = engine().scene().find(entry.path() + "/Picture");
    ASSERT_NE(picture, nullptr);
    auto* image = picture->getComponent<eng::Image>();
    ASSERT_TRUE(image && image->texture && image->texture->image());
    const eng::Image2D& pixels = *image->texture->image();
    ASSERT_GT(pixels.width, 0);
    auto alphaAt = [&](int x, int y) { return pixels.rgba[(std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alphaAt(pixels.width / 2, pixels.height / 2), 255) << "the wheel in the middle";
    EXPECT_EQ(alphaAt(0, 0), 0) << "a clear background";
    pictures.push_back(pixels.rgba);
    const ScreenRect mine = rectOf(*picture), box = rectOf(entry);
    EXPECT_TRUE(mine.min.x >= box.min.x && mine.max.x <= box.max.x && mine.min.y >= box.min.y && mine.max.y <= box.max.y);
    for (const char* below : {"/Name", "/Badge"}) {
      const eng::GameObject* part = engine().scene().find(entry.path() + below);
      ASSERT_NE(part, nullptr);
      EXPECT_FALSE(rectOf(*part).overlaps(mine)) << below;
    }
  }
  EXPECT_EQ(shown.size(), onSale) << "every wheel on sale has its entry";
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end()) << "two wheels share a picture";
}

}  // namespace
