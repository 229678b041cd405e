#include <gtest/gtest.h>

#include "model/store.h"
#include "tests/support/numbered_elements.h"
#include "tests/support/console_fixture.h"

namespace {

class DeleteTest : public ConsoleTest {
 protected:
  static void MakeElements(int count) { MakeNumberedElements(count); }
  static bool Holds(int at, int original) { return HoldsNumbered(at, original); }
};

TEST_F(DeleteTest, DeleteElementMovesTheLaterRecordsAndTables) {
  const struct {
    int count, current, deleted, newCurrent;
  } cases[] = {
      {6, 5, 3, 4},  // the current element was the last: it follows the shrink
      {6, 3, 1, 3},  // keeps its number, now the former element 4
      {6, 2, 5, 2},  // the last element: nothing moves
      {6, 5, 5, 4},
      {6, 0, 0, 0},
      {1, 0, 0, -1},  // the only element
      {160, 159, 0, 158},
      {3, 9, 1, 1},  // a number already too large ends on the last element
  };
  for (const auto& c : cases) {
    ResetModelStore();
    MakeElements(c.count);
    Model.CurrentElement = static_cast<int16_t>(c.current);
    DeleteElement(c.deleted);
    EXPECT_EQ(Model.ElementCount, c.count - 1);
    EXPECT_EQ(Model.CurrentElement, c.newCurrent) << c.count << " " << c.current << " " << c.deleted;
    EXPECT_FALSE(Model.ModelSaved);
    for (int i = 0; i < c.count - 1; ++i) {
      EXPECT_TRUE(Holds(i, i < c.deleted ? i : i + 1)) << "place " << i << " after deleting "
                                                       << c.deleted << " of " << c.count;
    }
  }
}

TEST_F(DeleteTest, DeleteElementIgnoresNumbersOutsideTheModel) {
  MakeElements(3);
  for (int n : {-1, 3, 200}) {
    DeleteElement(n);
    EXPECT_EQ(Model.ElementCount, 3);
    EXPECT_TRUE(Model.ModelSaved);
  }
}

TEST(SpanCounts, WiresHaveOneSpanPlatesOnePerNode) {
  const struct {
    int nodes, last, count;
  } cases[] = {{2, 0, 1}, {3, 2, 3}, {4, 3, 4}, {10, 9, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(LastSpanIndex(c.nodes), c.last);
    EXPECT_EQ(SpanCount(c.nodes), c.count);
  }
}

}  // namespace
