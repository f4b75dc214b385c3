/*
 * Checks that an Event calls its handlers in the order they were added, and that Add's
 * Subscription removes exactly one of them. Handlers may change the list while it is being run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Event.h"

using tessera::engine::Event;
using tessera::engine::Subscription;

TEST(EventTest, HandlersRunInTheOrderAdded) {
    Event<int> event;
    std::vector<int> calls;
    event.Add([&](int v) { calls.push_back(v * 10 + 1); });
    event.Add([&](int v) { calls.push_back(v * 10 + 2); });
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{31, 32}));
}

TEST(EventTest, RemovedHandlerNoLongerRuns) {
    Event<> event;
    int a = 0;
    int b = 0;
    Subscription first = event.Add([&] { ++a; });
    event.Add([&] { ++b; });
    event.Remove(first);
    event.Invoke();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(EventTest, HandlerMayRemoveItselfAndAddOthersDuringDispatch) {
    Event<> event;
    std::vector<char> calls;
    Subscription self = 0;
    // The handler reads self through a reference, since Add returns the value only after the
    // lambda is built. The first Invoke gives a, b: the handler added meanwhile waits. The second
    // gives b, c.
    self = event.Add([&] {
        calls.push_back('a');
        event.Remove(self);
        event.Add([&] { calls.push_back('c'); });
    });
    event.Add([&] { calls.push_back('b'); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a', 'b', 'b', 'c'}));
}
