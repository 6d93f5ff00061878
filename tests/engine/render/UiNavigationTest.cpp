#include "engine/ui/UiNavigation.h"

#include <gtest/gtest.h>

namespace {

using eng::NavigationMove;
using eng::UiNavigation;

// A menu's controls by their centres (UI space, y up):
//   0 (200,900)
//   1 (200,600)          2 (800,620)
//              3 (500,300)
const std::vector<glm::vec2> kMenu{{200, 900}, {200, 600}, {800, 620}, {500, 300}};

TEST(UiNavigation, AMoveReachesTheNearestControlThatWaySidewaysCountingDouble) {
  struct Case {
    int from;
    NavigationMove move;
    int reached;  // -1: nothing lies that way, the focus stays
  } const cases[] = {
      {0, NavigationMove::Down, 1},
      {1, NavigationMove::Right, 2},  // level with it, before 3 which is nearer but lower
      {2, NavigationMove::Left, 1},
      {1, NavigationMove::Down, 3},
      {3, NavigationMove::Up, 1},     // 1 and 2 are as far aside; 1 is nearer up
      {0, NavigationMove::Up, -1},    // nothing above the top control
      {1, NavigationMove::Left, -1},
      {3, NavigationMove::Down, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UiNavigation::pick(kMenu[std::size_t(c.from)], c.move, kMenu), c.reached)
        << "from " << c.from << " moving " << int(c.move);
}

// A shop (UI space, y up): a column of categories on the left, a tab of the top bar above and
// to the right of them, the items of the open category far to the right at the height of the
// first category. The tab is nearer, but the items are level with the category.
TEST(UiNavigation, AMoveTakesControlsLevelWithTheFocusFirst) {
  using Box = UiNavigation::Box;
  const std::vector<Box> shop{{{175, 718}, {87, 18}},    // 0 first category
                              {{334, 1049}, {60, 21}},   // 1 a tab of the top bar
                              {{1013, 680}, {43, 40}},   // 2 the first item
                              {{175, 658}, {87, 18}}};   // 3 second category
  EXPECT_EQ(UiNavigation::pick(shop[0], NavigationMove::Right, shop), 2);
  EXPECT_EQ(UiNavigation::pick(shop[3], NavigationMove::Right, shop), 2);
  EXPECT_EQ(UiNavigation::pick(shop[2], NavigationMove::Left, shop), 3);  // the nearer of the two beside it
  EXPECT_EQ(UiNavigation::pick(shop[0], NavigationMove::Up, shop), 1);    // nothing level above: the nearest
  // As points the same controls give the nearer tab: the extents are what decide.
  std::vector<glm::vec2> centres;
  for (const Box& b : shop) centres.push_back(b.centre);
  EXPECT_EQ(UiNavigation::pick(centres[0], NavigationMove::Right, centres), 1);
}

TEST(UiNavigation, ARowAndAColumnAreWalkedInOrderUnderASlightStagger) {
  const std::vector<glm::vec2> row{{100, 500}, {400, 502}, {700, 498}, {1000, 500}};
  EXPECT_EQ(UiNavigation::pick(row[0], NavigationMove::Right, row), 1);
  EXPECT_EQ(UiNavigation::pick(row[1], NavigationMove::Right, row), 2);
  EXPECT_EQ(UiNavigation::pick(row[3], NavigationMove::Left, row), 2);
  const std::vector<glm::vec2> column{{960, 800}, {962, 700}, {958, 600}};
  EXPECT_EQ(UiNavigation::pick(column[0], NavigationMove::Down, column), 1);
  EXPECT_EQ(UiNavigation::pick(column[2], NavigationMove::Up, column), 1);
}

}  // namespace
