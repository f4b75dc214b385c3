/*
 * Exercises the injection container with small local types, checking both what lands in each
 * object and what is logged or thrown. Bind and BindSingle put objects under type keys, ResolveAll
 * writes registered pointers into the Inject members that a class lists, and Resolve and
 * Initialize look objects up again. A failed lookup is a logged error and a null pointer, while a
 * repeated key, an Initialize on an unknown key or a faulty member list is an exception.
 * Dependencies have to be registered before the object that needs them is filled, because filling
 * looks them up at that moment. LogCapture has to exist before the call whose errors a test
 * compares.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/di/DiContainer.h"
#include "engine/runtime/Errors.h"
#include "engine/runtime/Log.h"

namespace tessera::ditest {

using core::DiContainer;
using core::Inject;
using core::ThroughInject;
using engine::LogCapture;

struct IClock {
    virtual ~IClock() = default;
    virtual int Now() const = 0;
};

struct Clock : IClock {
    int Now() const override { return 42; }
};

// Empty types serve as distinct keys. No test registers Missing or AlsoMissing, so a member of
// either type leaves an error in the log when it is filled, and the tests use that as a trace of
// the order.
struct Store {};
struct Audio {};
struct Missing {};
struct AlsoMissing {};

class Counter : public core::IInitializable {
public:
    void Initialize() override { ++Calls; }
    int Calls = 0;
};

struct IUsesClock {
    virtual ~IUsesClock() = default;
};

// IUsesClock is named as the base although it has no markers of its own. It also gives the tests a
// second key for the same object.
class UsesClock : public IUsesClock {
    TESSERA_INJECT_MEMBERS(UsesClock, IUsesClock, _clock, _store)
public:
    Clock* ClockMember() const { return _clock.Get(); }
    Store* StoreMember() const { return _store.Get(); }
    // Writes over the marker without the container, so a later fill can be detected by whether
    // this pointer survives.
    void SetStoreByHand(Store* store) { _store = store; }

private:
    Inject<Clock> _clock;
    Inject<Store> _store;
};

// A game base class and a game class on top of it.
class BaseView {
    TESSERA_INJECT_MEMBERS(BaseView, void, _baseFirst, _baseSecond)
public:
    virtual ~BaseView() = default;
    Missing* BaseFirst() const { return _baseFirst.Get(); }
    Store* BaseSecond() const { return _baseSecond.Get(); }

protected:
    Inject<Missing> _baseFirst;
    Inject<Store> _baseSecond;
};

class DerivedView : public BaseView {
    // Listed out of order on purpose: declaration order decides.
    TESSERA_INJECT_MEMBERS(DerivedView, BaseView, _derivedSecond, _derivedFirst)
public:
    Audio* DerivedSecond() const { return _derivedSecond.Get(); }

private:
    Inject<AlsoMissing> _derivedFirst;
    Inject<Audio> _derivedSecond;
};

// Stands for an engine component base: no declarations, so the walk stops there.
class EngineComponent {
public:
    virtual ~EngineComponent() = default;
    // A nonzero start value lets the test see that a fill leaves this field alone.
    int EngineField = 7;
};

class Behaviour : public EngineComponent {
    TESSERA_INJECT_MEMBERS(Behaviour, EngineComponent, _store)
public:
    Store* StoreMember() const { return _store.Get(); }

private:
    Inject<Store> _store;
};

class Child {
    TESSERA_INJECT_MEMBERS(Child, void, _audio)
public:
    Audio* AudioMember() const { return _audio.Get(); }

private:
    Inject<Audio> _audio;
};

// The empty _missingChild sits between members that can be filled, so _clock shows whether the
// walk goes on after the error.
class Parent {
    TESSERA_INJECT_MEMBERS(Parent, void, _store, _child, _missingChild, _clock)
public:
    // Only _child gets an object. _missingChild stays empty and has to be reported.
    Parent() { _child = std::make_unique<Child>(); }
    Child* ChildMember() const { return _child.Get(); }
    Store* StoreMember() const { return _store.Get(); }
    Clock* ClockMember() const { return _clock.Get(); }

private:
    Inject<Store> _store;
    ThroughInject<Child> _child;
    ThroughInject<Child> _missingChild;
    Inject<Clock> _clock;
};

// Declaration mistakes that only the first fill can see.
class ForgetsAMember {
    // The list leaves out _audio, so one marker is declared but not listed.
    TESSERA_INJECT_MEMBERS(ForgetsAMember, void, _store)

private:
    Inject<Store> _store;
    Inject<Audio> _audio;
};

class NoListAtAll {
    Inject<Store> _store;

public:
    Store* StoreMember() const { return _store.Get(); }
};

// The list inherited from UsesClock covers _clock and _store but knows nothing of _audio.
class DerivedWithoutList : public UsesClock {
    Inject<Audio> _audio;
};

class SkipsItsBase : public BaseView {
    // Says void although the base is BaseView, so the two markers of BaseView are not accounted
    // for.
    TESSERA_INJECT_MEMBERS(SkipsItsBase, void, _audio)

private:
    Inject<Audio> _audio;
};

class PublicMarker {
    // An empty list is also a mistake when the class holds a marker, here the public Exposed.
    TESSERA_INJECT_MEMBERS(PublicMarker, void)
public:
    Inject<Store> Exposed;
};

// Each test gets a fresh fixture and so an empty container. The container is declared first and
// therefore destroyed last, after the clock, store and audio it was given by plain pointer.
class TestContainer : public ::testing::Test {
protected:
    DiContainer container;
    Clock clock;
    Store store;
    Audio audio;
};

TEST_F(TestContainer, ResolveReturnsTheObjectRegisteredUnderExactlyThatType) {
    container.Bind<Clock>(&clock, false);
    EXPECT_EQ(container.Resolve<Clock>(), &clock);
    EXPECT_EQ(container.Resolve(core::TypeKey::Of<Clock>()), &clock);
}

TEST_F(TestContainer, UnregisteredTypeResolvesToNullWithOneErrorNamingItsFullName) {
    LogCapture log;
    EXPECT_EQ(container.Resolve<Missing>(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't resolve type tessera::ditest::Missing"});
}

TEST_F(TestContainer, AnInterfaceIsNotFoundThroughAnObjectRegisteredUnderItsClass) {
    container.Bind<Clock>(&clock, false);
    LogCapture log;
    EXPECT_EQ(container.Resolve<IClock>(), nullptr);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Can't resolve type tessera::ditest::IClock"});
}

// The expected address is that of the IClock part of the object, hence the cast. Calling Now()
// through the second key and getting 42 shows that the stored pointer is usable as an IClock.
TEST_F(TestContainer, BindInfoBindRegistersTheSameObjectUnderAFurtherKey) {
    container.Bind<Clock>(&clock, false).Bind<IClock>();
    ASSERT_NE(container.Resolve<IClock>(), nullptr);
    EXPECT_EQ(container.Resolve<IClock>(), static_cast<IClock*>(&clock));
    EXPECT_EQ(container.Resolve<IClock>()->Now(), 42);
}

TEST_F(TestContainer, BindFillsTheObjectOnlyWhenAskedTo) {
    container.Bind<Clock>(&clock, false);
    UsesClock notFilled;
    UsesClock filled;
    container.Bind<UsesClock>(&notFilled, false);
    // A second container is needed because one container refuses a second UsesClock key.
    DiContainer other;
    other.Bind<Clock>(&clock, false);
    other.Bind<UsesClock>(&filled, true);
    EXPECT_EQ(notFilled.ClockMember(), nullptr);
    EXPECT_EQ(filled.ClockMember(), &clock);
}

// Clock and Store are registered first, since BindSingle fills the new object before it returns.
TEST_F(TestContainer, BindSingleMakesFillsAndRegistersANewObject) {
    container.Bind<Clock>(&clock, false);
    container.Bind<Store>(&store, false);
    auto info = container.BindSingle<UsesClock>();
    UsesClock* made = container.Resolve<UsesClock>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(info.Object(), made);
    EXPECT_EQ(made->ClockMember(), &clock);
    EXPECT_EQ(made->StoreMember(), &store);
}

TEST_F(TestContainer, FurtherKeysDoNotFillTheObjectAgain) {
    container.Bind<Clock>(&clock, false);
    container.Bind<Store>(&store, false);
    auto info = container.BindSingle<UsesClock>();
    // A marker value: if the further Bind filled the object again, _store would go back to the
    // fixture's store.
    Store byHand;
    info.Object()->SetStoreByHand(&byHand);
    info.Bind<IUsesClock>();
    EXPECT_EQ(container.Resolve<IUsesClock>(), info.Object());
    EXPECT_EQ(info.Object()->StoreMember(), &byHand);
}

// The count is 1 before any Resolve, so the getter ran inside Bind, and it is still 1 after two
// lookups, so the object is kept rather than made anew.
TEST_F(TestContainer, GetterRunsOnceAtOnceAndItsResultIsFilled) {
    container.Bind<Clock>(&clock, false);
    int calls = 0;
    container.Bind<UsesClock>([&] {
        ++calls;
        return std::make_unique<UsesClock>();
    });
    EXPECT_EQ(calls, 1);
    ASSERT_NE(container.Resolve<UsesClock>(), nullptr);
    EXPECT_EQ(container.Resolve<UsesClock>()->ClockMember(), &clock);
    EXPECT_EQ(calls, 1);
}

// Both ways of registering are refused, and the last check shows that the failed attempts did not
// replace the first pointer.
TEST_F(TestContainer, RegisteringAKeyTwiceFailsAndKeepsTheFirst) {
    Clock second;
    container.Bind<Clock>(&clock, false);
    EXPECT_THROW(container.Bind<Clock>(&second, false), engine::DuplicateKeyError);
    EXPECT_THROW(container.BindSingle<Clock>(), engine::DuplicateKeyError);
    EXPECT_EQ(container.Resolve<Clock>(), &clock);
}

// The fill goes AlsoMissing, Audio, Missing, Store. Audio and Store are registered and stay
// silent, which leaves two errors: the one from DerivedView, then the one from BaseView.
TEST_F(TestContainer, DerivedMembersFillFirstThenTheBaseEachInDeclarationOrder) {
    container.Bind<Store>(&store, false);
    container.Bind<Audio>(&audio, false);
    DerivedView view;
    LogCapture log;
    container.ResolveAll(view);
    // The unregistered members report in the order they were filled.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Can't resolve type tessera::ditest::AlsoMissing",
                                                      "Can't resolve type tessera::ditest::Missing"}));
    EXPECT_EQ(view.DerivedSecond(), &audio);
    EXPECT_EQ(view.BaseSecond(), &store);
    EXPECT_EQ(view.BaseFirst(), nullptr);
}

TEST_F(TestContainer, TheWalkStopsAtAnEngineBase) {
    container.Bind<Store>(&store, false);
    Behaviour behaviour;
    container.ResolveAll(behaviour);
    EXPECT_EQ(behaviour.StoreMember(), &store);
    EXPECT_EQ(behaviour.EngineField, 7);
}

// A fill does not spare members that already have a value. The second fill replaces byHand with
// the registered store, and a fill from an empty container sets both members to null with one
// error for each.
TEST_F(TestContainer, FillingAgainOverwritesHandSetAndUnregisteredMembers) {
    container.Bind<Clock>(&clock, false);
    container.Bind<Store>(&store, false);
    UsesClock object;
    container.ResolveAll(object);
    Store byHand;
    object.SetStoreByHand(&byHand);
    container.ResolveAll(object);
    EXPECT_EQ(object.StoreMember(), &store);

    DiContainer withoutStore;
    LogCapture log;
    withoutStore.ResolveAll(object);
    EXPECT_EQ(object.StoreMember(), nullptr);
    EXPECT_EQ(object.ClockMember(), nullptr);
    EXPECT_EQ(log.ErrorCount(), 2);
}

// The held Child is filled through its owner, so its _audio is set without Child being registered.
// The empty holder costs one error, not an exception, and the message names the owner briefly but
// the held type in full, with a trailing space.
TEST_F(TestContainer, ThroughInjectFillsTheHeldObjectAndReportsAnEmptyOne) {
    container.Bind<Store>(&store, false);
    container.Bind<Audio>(&audio, false);
    container.Bind<Clock>(&clock, false);
    Parent parent;
    LogCapture log;
    EXPECT_NO_THROW(container.ResolveAll(parent));
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Try throughing resolve in Parent.tessera::ditest::Child "});
    EXPECT_EQ(parent.ChildMember()->AudioMember(), &audio);
    EXPECT_EQ(parent.StoreMember(), &store);
    EXPECT_EQ(parent.ClockMember(), &clock);
}

// The two keys lead to the same Counter, so two calls give Calls == 2. Clock is registered but is
// not an IInitializable, and asking for it passes without an exception.
TEST_F(TestContainer, InitializeRunsTheSetUpStepOfInitializableObjectsOnly) {
    Counter counter;
    container.Bind<Counter>(&counter, false).Bind<core::IInitializable>();
    container.Bind<Clock>(&clock, false);
    container.Initialize<Counter>();
    container.Initialize<core::IInitializable>();
    EXPECT_NO_THROW(container.Initialize<Clock>());
    EXPECT_EQ(counter.Calls, 2);
}

// Stricter than Resolve, which logs and returns null for an unknown type.
TEST_F(TestContainer, InitializeOfAnUnregisteredTypeIsAMissingKey) {
    EXPECT_THROW(container.Initialize<Counter>(), engine::KeyNotFoundError);
}

// A declaration mistake is never silent: the first fill stops with an error that says what to fix.
TEST_F(TestContainer, UndeclaredMarkedMembersStopTheFillLoudly) {
    // ADD_FAILURE does not leave the test, so one class that is wrongly accepted does not hide the
    // results of the others. An exception of another type is not caught here and fails the test.
    auto expectRejected = [&](auto& object) {
        try {
            container.ResolveAll(object);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find("no TESSERA_INJECT_MEMBERS list"), std::string::npos)
                << error.what();
        }
    };
    ForgetsAMember forgetsAMember;
    NoListAtAll noListAtAll;
    DerivedWithoutList derivedWithoutList;
    SkipsItsBase skipsItsBase;
    PublicMarker publicMarker;
    expectRejected(forgetsAMember);
    expectRejected(noListAtAll);
    expectRejected(derivedWithoutList);
    expectRejected(skipsItsBase);
    expectRejected(publicMarker);
    EXPECT_EQ(noListAtAll.StoreMember(), nullptr);
    EXPECT_EQ(publicMarker.Exposed.Get(), nullptr);
}

// Through the reference the static type is BaseView, whose list covers two of the four markers.
// The call has to throw instead of leaving the derived half unfilled.
TEST_F(TestContainer, AnObjectPassedAsItsBaseClassIsRejected) {
    DerivedView view;
    BaseView& asBase = view;
    EXPECT_THROW(container.ResolveAll(asBase), std::logic_error);
}

TEST_F(TestContainer, RegisteredObjectsAreReleasedNewestFirst) {
    std::vector<int> released;
    // Still an aggregate despite its destructor, so First{{&released, 1}} sets Out and Id through
    // the base. Each temporary is copied into the heap object and then dies, leaving 1 and 2 in
    // the list before it is cleared. When owner goes out of scope it destroys Second, then First,
    // which gives {2, 1}.
    struct Tracked {
        std::vector<int>* Out;
        int Id;
        ~Tracked() { Out->push_back(Id); }
    };
    struct First : Tracked {};
    struct Second : Tracked {};
    {
        DiContainer owner;
        owner.Bind<First>(std::make_unique<First>(First{{&released, 1}}), false);
        owner.Bind<Second>(std::make_unique<Second>(Second{{&released, 2}}), false);
        released.clear();  // the temporaries above
    }
    EXPECT_EQ(released, (std::vector<int>{2, 1}));
}

}  // namespace tessera::ditest
