// Point-in-rectangle, the one hit test every front end uses.
#include <gtest/gtest.h>

#include "platform/element.h"

namespace lumeno::platform {
namespace {

TEST(Rect, HoldsItsLeftAndTopEdgesButNotItsRightAndBottomOnes) {
  const Rect r{10, 20, 30, 40};
  struct Case {
    float x, y;
    bool in;
  } cases[] = {
      {25, 40, true},  {10, 20, true},    {39.9f, 59.9f, true}, {40, 40, false},
      {25, 60, false}, {9.9f, 40, false}, {25, 19.9f, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.contains(c.x, c.y), c.in) << c.x << "," << c.y;
}

TEST(Rect, AnEmptyRectangleHoldsNoPoint) {
  for (const Rect& r : {Rect{10, 20, 0, 40}, Rect{10, 20, 30, 0}, Rect{10, 20, -5, 40}, Rect{}})
    for (auto [x, y] : {std::pair{10.f, 20.f}, std::pair{0.f, 0.f}, std::pair{8.f, 30.f}})
      EXPECT_FALSE(r.contains(x, y)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

}  // namespace
}  // namespace lumeno::platform
