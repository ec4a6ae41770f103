// SPDX-License-Identifier: GPL-3.0-or-later
// The typed signal: subscribers in connection order, disconnection (also from inside an emit, where a
// subscriber removed is not called), subscribers added during an emit, connections that outlive their signal,
// and no allocation per emit.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/Signal.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation of this test program, so that an emit can be seen to make none. The compiler takes
// the library's deletes, inlined, for mismatched with this malloc-backed new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace bf::test {
namespace {

// "a1x": subscriber a called with 1 and "x".
std::string call(char who, int n, const std::string& w) {
  std::string s(1, who);
  s += std::to_string(n);
  s += w;
  return s;
}

TEST(Signal, CallsItsSubscribersInOrderUntilDisconnected) {
  Signal<int, const std::string&> s;
  std::vector<std::string> calls;
  Connection a = s.connect([&](int n, const std::string& w) { calls.push_back(call('a', n, w)); });
  Connection b = s.connect([&](int n, const std::string& w) { calls.push_back(call('b', n, w)); });
  s.emit(1, "x");
  EXPECT_TRUE(a.connected());
  a.disconnect();
  EXPECT_FALSE(a.connected());
  a.disconnect();  // twice is harmless
  s.emit(2, "y");
  s.disconnect(b);
  s.emit(3, "z");
  EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
  EXPECT_EQ(s.size(), 0u);
}

// Each case: which subscriber the first one disconnects while the signal is emitted; who is called in that
// emit, and in the next one once the first has gone too.
TEST(Signal, ASubscriberRemovedDuringAnEmitIsNotCalled) {
  struct Case {
    size_t removed;
    std::vector<int> during, after;
  } cases[] = {
      {0, {0, 1, 2}, {1, 2}},  // itself: it was already called
      {1, {0, 2}, {2}},        // the next one
      {2, {0, 1}, {1}},        // the last one
  };
  for (const Case& c : cases) {
    Signal<> s;
    std::vector<int> calls;
    std::vector<Connection> subs(3);
    subs[0] = s.connect([&] {
      calls.push_back(0);
      subs[c.removed].disconnect();
    });
    subs[1] = s.connect([&] { calls.push_back(1); });
    subs[2] = s.connect([&] { calls.push_back(2); });
    s.emit();
    EXPECT_EQ(calls, c.during) << "removing " << c.removed;
    calls.clear();
    subs[0].disconnect();
    s.emit();
    EXPECT_EQ(calls, c.after) << "removing " << c.removed;
  }
}

TEST(Signal, ASubscriberAddedDuringAnEmitIsCalledFromTheNextOn) {
  Signal<> s;
  std::vector<int> calls;
  std::vector<Connection> added;
  Connection first = s.connect([&] {
    calls.push_back(0);
    // Enough of them to make the slots grow while the first subscriber runs.
    for (int i = 0; i < 20 && added.size() < 20; ++i) added.push_back(s.connect([&] { calls.push_back(1); }));
  });
  s.emit();
  EXPECT_EQ(calls, std::vector<int>{0});
  added[3].disconnect();
  calls.clear();
  s.emit();
  EXPECT_EQ(calls.size(), 20u);  // the first and 19 of the added ones
}

TEST(Signal, EmitsWithinEmitsAndOutlivedConnections) {
  auto s = std::make_unique<Signal<int>>();
  std::vector<int> calls;
  Connection c = s->connect([&](int n) {
    calls.push_back(n);
    if (n > 0) s->emit(n - 1);
  });
  s->emit(2);
  EXPECT_EQ(calls, (std::vector<int>{2, 1, 0}));
  s.reset();
  EXPECT_FALSE(c.connected());
  c.disconnect();  // its signal is gone: nothing to do
}

TEST(Signal, AScopedConnectionDisconnectsAsItGoes) {
  Signal<> s;
  int calls = 0;
  {
    ScopedConnection scoped = s.connect([&] { ++calls; });
    s.emit();
    ScopedConnection moved = std::move(scoped);
    s.emit();
  }
  s.emit();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(s.size(), 0u);
}

TEST(Signal, EmittingAllocatesNothing) {
  Signal<int, const std::string&> s;
  const std::string word = "a word too long for the short string buffer of any library";
  long seen = 0;
  std::vector<Connection> subs;
  for (int i = 0; i < 8; ++i)
    subs.push_back(s.connect([&seen](int n, const std::string& w) { seen += n + long(w.size()); }));
  // A subscriber removed during the emit leaves a hole that is tidied up in place.
  subs.push_back(s.connect([&](int, const std::string&) { subs[2].disconnect(); }));
  s.emit(0, word);  // the first emit tidies the hole
  const long before = allocations.load();
  for (int i = 0; i < 1000; ++i) s.emit(i, word);
  EXPECT_EQ(allocations.load(), before);
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace bf::test
