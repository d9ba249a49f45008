/*
 * Pins down how an event keeps its subscribers: as an ordered list that allows duplicates, matched
 * by object and method, or by owner and id for lambdas. Listeners append a word and the raised
 * value to a shared vector, so the tests can compare both who ran and in what order. Changes made
 * by a handler take effect from the next raise.
 */
#include <gtest/gtest.h>

#include "platform/engine/Event.h"

using engine::Event;

struct Listener {
    std::vector<std::string>* out;
    Event<int>* ev = nullptr;
    void ShowVideoAd(int v) { out->push_back("video" + std::to_string(v)); }
    void Other(int v) { out->push_back("other" + std::to_string(v)); }
    // Swaps itself for Other in the middle of a raise, so it needs ev to be set.
    void RemoveSelf(int) {
        out->push_back("self");
        ev->Remove(this, &Listener::RemoveSelf);
        ev->Add(this, &Listener::Other);
    }
};

TEST(Event, AddTwiceRunsTwiceRemoveTakesOneAndAbsentIsNoop) {
    std::vector<std::string> out;
    Listener a{&out}, b{&out};
    Event<int> ev;
    ev.Invoke(1);  // no subscribers
    ev.Add(&a, &Listener::ShowVideoAd);
    ev.Add(&a, &Listener::ShowVideoAd);
    ev.Add(&b, &Listener::ShowVideoAd);
    ev.Remove(&a, &Listener::Other);  // absent
    ev.Invoke(1);
    EXPECT_EQ(out.size(), 3u);
    out.clear();
    ev.Remove(&a, &Listener::ShowVideoAd);
    ev.Invoke(2);
    // One of a's two subscriptions is left beside b's, hence two calls.
    EXPECT_EQ(out, (std::vector<std::string>{"video2", "video2"}));
    ev.Remove(&b, &Listener::ShowVideoAd);
    ev.Remove(&a, &Listener::ShowVideoAd);
    EXPECT_TRUE(ev.empty());
}

TEST(Event, RemoveTakesTheLastOccurrence) {
    std::vector<std::string> out;
    Listener a{&out};
    Event<int> ev;
    ev.Add(&a, &Listener::ShowVideoAd);
    ev.Add(&a, &Listener::Other);
    ev.Add(&a, &Listener::ShowVideoAd);
    ev.Remove(&a, &Listener::ShowVideoAd);
    ev.Invoke(0);
    // Removing the first match instead would leave the order other0, video0.
    EXPECT_EQ(out, (std::vector<std::string>{"video0", "other0"}));
}

TEST(Event, HandlersMayChangeTheListWhileRaised) {
    std::vector<std::string> out;
    Event<int> ev;
    Listener a{&out, &ev};
    ev.Add(&a, &Listener::RemoveSelf);
    ev.Invoke(0);
    EXPECT_EQ(out, (std::vector<std::string>{"self"})) << "the raise uses the list as it began";
    out.clear();
    ev.Invoke(1);
    EXPECT_EQ(out, (std::vector<std::string>{"other1"}));
}

// A lambda can't be compared with another, so the owner's address and a number identify it. With
// id 1 removed only the +10 runs; had both run, hits would be 11.
TEST(Event, LambdasAreNamedByOwnerAndId) {
    int hits = 0;
    Event<> ev;
    int owner = 0;
    ev.Add(&owner, 1, [&] { ++hits; });
    ev.Add(&owner, 2, [&] { hits += 10; });
    ev.Remove(&owner, 1);
    ev.Invoke();
    EXPECT_EQ(hits, 10);
}
