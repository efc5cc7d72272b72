/*
 * Checks the order in which an event calls its handlers and what happens when handlers add, remove
 * or raise during a raise. Handlers append to a local log or counter, which the tests compare.
 */
#include "engine/core/event.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace {

TEST(EventTest, RaisesInOrderAddedAndSkipsRemoved) {
  Event<int> e;
  using Call = std::pair<char, int>;
  std::vector<Call> log;
  e.Add([&](int v) { log.emplace_back('a', v); });
  auto b = e.Add([&](int v) { log.emplace_back('b', v); });
  e.Add([&](int v) { log.emplace_back('c', v); });
  e.Raise(1);
  e.Remove(b);
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<Call>{{'a', 1}, {'b', 1}, {'c', 1}, {'a', 2}, {'c', 2}}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(EventTest, EmptyRaiseIsANoOp) {
  Event<> e;
  EXPECT_TRUE(e.Empty());
  e.Raise();
  auto id = e.Add([] {});
  e.Remove(id);
  EXPECT_TRUE(e.Empty());
  e.Raise();
}

// Changes made by handlers while the event is being raised.
TEST(EventTest, HandlersChangingTheListDuringARaise) {
  Event<> e;
  std::vector<std::string> log;
  // Declared before the handlers because they capture the ids by reference; the values are filled
  // in once Add returns.
  Event<>::Id self = 0, later = 0;
  self = e.Add([&] {
    log.push_back("self");
    e.Remove(self);
  });
  e.Add([&] {
    log.push_back("remover");
    e.Remove(later);
    e.Add([&] { log.push_back("added"); });
  });
  later = e.Add([&] { log.push_back("later"); });
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"self", "remover"}));
  log.clear();
  // The remover now removes an id that is already gone, which does nothing, and adds a second
  // "added" handler that has to wait for another raise.
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"remover", "added"}));
}

TEST(EventTest, NestedRaiseRunsEachHandlerOncePerRaise) {
  Event<> e;
  int depth = 0, calls = 0;
  e.Add([&] {
    ++calls;
    // Only the first call raises again; without this guard the recursion would not end.
    if (depth++ == 0) e.Raise();
  });
  e.Raise();
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace zv
