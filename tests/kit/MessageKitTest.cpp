/*
 * Checks a message table that keeps observers by message type, with a separate static table for
 * each argument list. Handlers are small values compared by target and operation, so a caller
 * removes an observer by building an equal handler again. A post walks its list from the newest
 * entry to the oldest, and the later tests change that list from inside a call by removing,
 * clearing or adding. Listeners and lambdas append to one shared vector, whose order is what the
 * tests compare.
 */
#include "kit/MessageKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace BramwickKit;

namespace {

// Free functions cannot capture the fixture, so they reach its log through this pointer. SetUp
// must point it at the current fixture before one of them is called.
std::vector<std::string>* freeLog = nullptr;
void FreeTick() { freeLog->push_back("free"); }
void OtherFreeTick() { freeLog->push_back("other free"); }

/// Logs its name when called and then removes the listeners it was told to.
class Listener {
public:
    Listener(std::string listenerName, std::vector<std::string>& calls) : name(std::move(listenerName)), log(calls) {}

    void OnMessage() {
        log.push_back(name);
        // The name is logged before anything is removed, so a listener that removes itself still
        // shows up in the log. The type is fixed at 7, so this works only for observers added
        // under 7.
        for (Listener* other : removeOnCall) MessageKit<>::RemoveObserver(7, other->Handler());
    }
    void OnOther() { log.push_back(name + " other"); }
    void OnNumber(int value) { log.push_back(name + " " + std::to_string(value)); }
    void OnPair(int number, const std::string& text) { log.push_back(name + " " + std::to_string(number) + " " + text); }

    // Builds a new handler on each call. It still matches the one added earlier, because equality
    // looks at the object and the member function.
    MessageHandler<> Handler() { return MessageHandler<>::Of(this, &Listener::OnMessage); }

    std::string name;
    // A reference to the fixture's vector, so entries from different listeners fall into one
    // common order.
    std::vector<std::string>& log;
    std::vector<Listener*> removeOnCall;
};

// Both first virtuals sit in the same vtable slot, so the two member pointers
// have the same bytes while naming different functions.
struct Left {
    virtual ~Left() = default;
    virtual void OnLeft() {}
};
struct Right {
    virtual ~Right() = default;
    virtual void OnRight() {}
};
// The Left and Right parts lie at different addresses inside one object. A handler for OnRight
// must therefore be the same whether it was made from a pointer to Both or to its Right part.
struct Both : Left, Right {};

class KitMessageKit : public ::testing::Test {
protected:
    // The tables are static and outlive a test, and their entries point at listeners of the
    // previous fixture. Each argument list used in these tests needs its own clear, so a new one
    // must be added here.
    void SetUp() override {
        MessageKit<>::ClearMessageTable();
        MessageKit<int>::ClearMessageTable();
        MessageKit<std::string>::ClearMessageTable();
        MessageKit<int, std::string>::ClearMessageTable();
        freeLog = &calls;
    }

    // Declared before the listeners because they take a reference to it when they are constructed.
    std::vector<std::string> calls;
    Listener a{"A", calls};
    Listener b{"B", calls};
    Listener c{"C", calls};
    Listener d{"D", calls};
};

using Strings = std::vector<std::string>;

TEST_F(KitMessageKit, HandlersAreEqualForTheSameTargetAndOperation) {
    Both both;
    auto noop = [] {};
    struct Case {
        const char* what;
        MessageHandler<> first;
        MessageHandler<> second;
        bool equal;
    };
    // Keyed handlers compare owner and key and ignore the callable, so "tap" with two different
    // lambdas is equal. Integer keys compare by value, so 3 and 3L match, but the text "3" never
    // equals the number 3.
    const Case cases[] = {
        {"same object, same member", a.Handler(), a.Handler(), true},
        {"same object, other member", a.Handler(), MessageHandler<>::Of(&a, &Listener::OnOther), false},
        {"other object, same member", a.Handler(), b.Handler(), false},
        {"same free function", MessageHandler<>::Of(&FreeTick), MessageHandler<>::Of(&FreeTick), true},
        {"other free function", MessageHandler<>::Of(&FreeTick), MessageHandler<>::Of(&OtherFreeTick), false},
        {"members of different bases, same bytes", MessageHandler<>::Of(&both, &Left::OnLeft),
         MessageHandler<>::Of(&both, &Right::OnRight), false},
        {"through base and derived pointer", MessageHandler<>::Of(static_cast<Right*>(&both), &Right::OnRight),
         MessageHandler<>::Of(&both, &Right::OnRight), true},
        {"same owner, same text key", MessageHandler<>::Keyed(&a, "tap", noop), MessageHandler<>::Keyed(&a, "tap", [] {}), true},
        {"same owner, other text key", MessageHandler<>::Keyed(&a, "tap", noop), MessageHandler<>::Keyed(&a, "drag", noop), false},
        {"other owner, same key", MessageHandler<>::Keyed(&a, "tap", noop), MessageHandler<>::Keyed(&b, "tap", noop), false},
        {"same integer key of different widths", MessageHandler<>::Keyed(&a, 3, noop), MessageHandler<>::Keyed(&a, 3L, noop), true},
        {"text key against integer key", MessageHandler<>::Keyed(&a, "3", noop), MessageHandler<>::Keyed(&a, 3, noop), false},
        {"keyed against member", MessageHandler<>::Keyed(&a, 0, noop), a.Handler(), false},
    };
    for (const Case& testCase : cases) {
        // Compared in both directions, since equality must not depend on which side a handler
        // stands.
        EXPECT_EQ(testCase.first == testCase.second, testCase.equal) << testCase.what;
        EXPECT_EQ(testCase.second == testCase.first, testCase.equal) << testCase.what;
    }
}

TEST_F(KitMessageKit, AddingTheSameHandlerTwiceListsItOnce) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, "tap", [this] { calls.push_back("first lambda"); }));
    // Equal to the entry above by owner and key, so it is ignored: the first lambda stays in place
    // and is not replaced.
    MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, "tap", [this] { calls.push_back("second lambda"); }));
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"first lambda", "A"}));

    // Listed once, so one removal takes it away entirely.
    calls.clear();
    MessageKit<>::RemoveObserver(7, a.Handler());
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, Strings{"first lambda"});
}

TEST_F(KitMessageKit, PostCallsTheMostRecentlyAddedFirst) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, b.Handler());
    MessageKit<>::AddObserver(7, c.Handler());
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"C", "B", "A"}));
}

TEST_F(KitMessageKit, RemovedObserversAreNotCalled) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, MessageHandler<>::Of(&FreeTick));
    MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, 42, [this] { calls.push_back("keyed"); }));
    MessageKit<>::AddObserver(7, c.Handler());

    MessageKit<>::RemoveObserver(7, MessageHandler<>::Of(&FreeTick));
    // The empty lambda does not matter, as owner and key are enough to find the entry. This lets a
    // caller remove a lambda it no longer holds.
    MessageKit<>::RemoveObserver(7, MessageHandler<>::Keyed(&b, 42, [] {}));
    MessageKit<>::RemoveObserver(7, c.Handler());
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, Strings{"A"});

    // Removal does not block adding again; it goes to the front of the calls.
    calls.clear();
    MessageKit<>::AddObserver(7, c.Handler());
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"C", "A"}));
}

TEST_F(KitMessageKit, AbsentHandlersAndUnobservedTypesAreIgnored) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, b.Handler());

    // These calls miss in different ways: a handler never added, another member of a listed
    // object, a listed handler under another type, a type without observers, and the same number
    // in another table.
    MessageKit<>::RemoveObserver(7, c.Handler());
    MessageKit<>::RemoveObserver(7, MessageHandler<>::Of(&a, &Listener::OnOther));
    MessageKit<>::RemoveObserver(8, a.Handler());
    MessageKit<>::Post(9);
    MessageKit<int>::Post(7, 1);
    EXPECT_TRUE(calls.empty());

    // Confirms that the misses above left both real observers listed.
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"B", "A"}));
}

TEST_F(KitMessageKit, EachArgumentListHasItsOwnTable) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<int>::AddObserver(7, MessageHandler<int>::Of(&b, &Listener::OnNumber));
    MessageKit<std::string>::AddObserver(7, MessageHandler<std::string>::Keyed(&c, "text", [this](const std::string& text) {
                                             calls.push_back("C " + text);
                                         }));

    // Type 7 has an observer in three tables, and the argument list picks the one that is used.
    MessageKit<int>::Post(7, 5);
    EXPECT_EQ(calls, Strings{"B 5"});
    calls.clear();
    MessageKit<std::string>::Post(7, "hello");
    EXPECT_EQ(calls, Strings{"C hello"});
    calls.clear();
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, Strings{"A"});

    // Clears the whole int table. The text and plain tables must keep their observers for 7.
    MessageKit<int>::ClearMessageTable();
    calls.clear();
    MessageKit<std::string>::Post(7, "still");
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"C still", "A"}));
}

TEST_F(KitMessageKit, TwoArgumentPostsPassBothInOrder) {
    // The table is chosen by int and std::string, while OnPair takes its text by const reference.
    // The handler accepts the member although the parameter types are not written the same.
    MessageKit<int, std::string>::AddObserver(7, MessageHandler<int, std::string>::Of(&a, &Listener::OnPair));
    MessageKit<int, std::string>::AddObserver(7, MessageHandler<int, std::string>::Of(&b, &Listener::OnPair));
    MessageKit<int, std::string>::Post(7, 3, "apples");
    EXPECT_EQ(calls, (Strings{"B 3 apples", "A 3 apples"}));
}

TEST_F(KitMessageKit, ClearingOneTypeLeavesTheOthers) {
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(8, b.Handler());
    MessageKit<>::ClearMessageTable(7);
    // Nothing was added under 9, so this clear must pass without effect.
    MessageKit<>::ClearMessageTable(9);
    MessageKit<>::Post(7);
    MessageKit<>::Post(8);
    EXPECT_EQ(calls, Strings{"B"});

    calls.clear();
    MessageKit<>::ClearMessageTable();
    MessageKit<>::Post(8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KitMessageKit, ObserverCanRemoveItselfWhileCalled) {
    // The capture is too large for std::function's inline buffer, so calling a
    // destroyed entry shows up as a use-after-free under the sanitizers.
    const auto self = MessageHandler<>::Keyed(&b, "once", [] {});
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, "once", [this, self, name = std::string("B, once only")] {
                                  MessageKit<>::RemoveObserver(7, self);
                                  // The captured name is read after the entry was removed, so the
                                  // callable must stay alive until its call returns.
                                  calls.push_back(name);
                              }));
    MessageKit<>::AddObserver(7, c.Handler());

    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"C", "B, once only", "A"}));
    calls.clear();
    MessageKit<>::Post(7);
    EXPECT_EQ(calls, (Strings{"C", "A"}));
}

TEST_F(KitMessageKit, ObserverRemovingOthersNeverReadsPastTheList) {
    // A, B, C, D are added in that order, so D is called first. Each row
    // leaves the list shorter than the index the post moves on to.
    struct Case {
        const char* what;
        int remover;
        std::vector<int> removed;
        Strings expected;
    };
    // In the first row D runs, then C removes B, D and itself. Only A is left, at index 0, while
    // the post would go on to index 1, so it must step down to reach A. In the second row D leaves
    // only C, and the next index would be 2.
    const Case cases[] = {
        {"one below, one above and itself", 2, {1, 3, 2}, {"D", "C", "A"}},
        {"two below and itself", 3, {0, 1, 3}, {"D", "C"}},
        {"everyone, itself included", 3, {0, 1, 2, 3}, {"D"}},
    };
    Listener* listeners[] = {&a, &b, &c, &d};
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        MessageKit<>::ClearMessageTable();
        calls.clear();
        for (Listener* listener : listeners) {
            // The listeners are shared by the rows, so removals from the row before must be
            // dropped first.
            listener->removeOnCall.clear();
            MessageKit<>::AddObserver(7, listener->Handler());
        }
        for (int index : testCase.removed) listeners[testCase.remover]->removeOnCall.push_back(listeners[index]);

        MessageKit<>::Post(7);
        EXPECT_EQ(calls, testCase.expected);
    }
}

TEST_F(KitMessageKit, ClearingTheTableWhileCalledStopsThePost) {
    // Clearing one type and clearing the whole table must both stop a running post.
    const std::function<void()> clears[] = {[] { MessageKit<>::ClearMessageTable(7); },
                                            [] { MessageKit<>::ClearMessageTable(); }};
    for (const auto& clear : clears) {
        calls.clear();
        MessageKit<>::AddObserver(7, a.Handler());
        MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, "clear", [this, clear] {
                                      calls.push_back("clear");
                                      // Runs a captured function while the table drops the entry
                                      // that holds it, so that entry's callable must outlive the
                                      // clear.
                                      clear();
                                  }));
        MessageKit<>::AddObserver(7, c.Handler());
        MessageKit<>::Post(7);
        // C is newer and has already run. A is older and still waiting, so it must not be called
        // once the list is gone.
        EXPECT_EQ(calls, (Strings{"C", "clear"}));
        calls.clear();
        MessageKit<>::Post(7);
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(KitMessageKit, ObserversAddedWhileCalledWaitForTheNextPost) {
    // Two pointers fit std::function's inline buffer, so an entry moved by the
    // list growing would leave this call reading freed memory.
    std::vector<Listener> extra;
    extra.reserve(64);
    for (int i = 0; i < 64; ++i) extra.emplace_back("extra", calls);
    const char* name = "grower";
    MessageKit<>::AddObserver(7, a.Handler());
    MessageKit<>::AddObserver(7, MessageHandler<>::Keyed(&b, "grow", [&extra, name] {
                                  // Adding 64 entries makes the list grow while one of its own
                                  // entries is running.
                                  for (Listener& listener : extra) MessageKit<>::AddObserver(7, listener.Handler());
                                  // Uses both captures after the growth, so a callable that had
                                  // moved would be noticed here.
                                  extra.front().log.push_back(name);
                              }));

    MessageKit<>::Post(7);
    // The new entries are newer than the running one and stay out of this post, while A is still
    // reached.
    EXPECT_EQ(calls, (Strings{"grower", "A"}));
    calls.clear();
    MessageKit<>::Post(7);
    // 64 extras, the grower and A make 66. The grower adds the same 64 again during this post, but
    // equal handlers are ignored.
    ASSERT_EQ(calls.size(), 66u);
    EXPECT_EQ(calls.front(), "extra");
    EXPECT_EQ(calls.back(), "A");
}

} // namespace
