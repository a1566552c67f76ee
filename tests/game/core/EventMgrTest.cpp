/*
 * Checks the event bus and its delegates. Listeners are filed by event id, then by a key that
 * stands for receiver and method, so adding and removing go by that pair and not by the delegate
 * object. Many tests register Probe objects, fire, and compare the calls counted in calls_; an
 * edit that a listener makes during a dispatch must take hold from the next one. World::Reset
 * before and after each fixture test gives it a bus without listeners. Two plain tests cover the
 * delegate key and the event ids without a bus.
 */
#include "core/EventMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/DragStartEvent.h"
#include "core/GameStartEvent.h"
#include "core/LeadOverEvent.h"
#include "core/OnEndTirggerEvent.h"
#include "core/WakeUpEvent.h"
#include "engine/reflect/Class.h"
#include "engine/scene/World.h"

namespace {

using Delegate = EventMgr::EventDelegate;

constexpr int kId = GameStartEvent::EventId;

// A receiver that records its calls and may act on the bus from inside its call.
struct Probe {
  std::string name;
  std::map<std::string, int>* calls = nullptr;
  std::function<void()> during;

  // Counts before running the hook, so a call that throws is still counted.
  void OnEvent(CommonEventArgs&) {
    ++(*calls)[name];
    if (during) during();
  }
  void OnOther(CommonEventArgs&) { ++(*calls)[name + ".other"]; }
};

class EventMgrTest : public ::testing::Test {
 public:
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }

  static EventMgr& bus() { return EventMgr::Instance(); }
  // Each probe lives behind its own unique_ptr because delegates and hooks keep its address; the
  // vector may grow without moving it.
  Probe& MakeProbe(const std::string& name) {
    probes_.push_back(std::make_unique<Probe>(Probe{name, &calls_, {}}));
    return *probes_.back();
  }
  // Builds a new delegate on each call. Removal with such a copy works because the bus compares
  // keys.
  static Delegate Listener(Probe& p) { return Delegate::Bind(&p, &Probe::OnEvent); }
  void Fire() { bus().Fire(kId, GameStartEvent()); }
  int Calls(const std::string& name) { return calls_[name]; }

  std::map<std::string, int> calls_;
  std::vector<std::unique_ptr<Probe>> probes_;
};

TEST_F(EventMgrTest, FiringWithoutListenersDoesNothingAndLeavesNoEntry) {
  Fire();
  EXPECT_TRUE(bus().eventListeners.empty());

  Probe& a = MakeProbe("a");
  bus().AddListener(kId, Listener(a));
  bus().RemoveListener(kId, Listener(a));
  Fire();
  EXPECT_EQ(Calls("a"), 0);
  EXPECT_FALSE(bus().eventListeners.contains(kId));
}

TEST_F(EventMgrTest, AddingTwiceKeepsOneListenerAndOneRemovalDropsTheEntry) {
  Probe& a = MakeProbe("a");
  Probe& b = MakeProbe("b");
  bus().AddListener(kId, Listener(a));
  bus().AddListener(kId, Listener(a));  // a second, separately built delegate for the same pair
  bus().AddListener(kId, Listener(b));
  // Three adds, two listeners: the second delegate for a has the key of the first.
  ASSERT_EQ(bus().eventListeners.at(kId).size(), 2u);
  Fire();
  EXPECT_EQ(Calls("a"), 1);

  bus().RemoveListener(kId, Listener(a));
  EXPECT_EQ(bus().eventListeners.at(kId).size(), 1u);
  bus().RemoveListener(kId, Listener(b));
  EXPECT_FALSE(bus().eventListeners.contains(kId));
}

TEST_F(EventMgrTest, RemovingWhatWasNeverAddedChangesNothing) {
  Probe& a = MakeProbe("a");
  Probe& b = MakeProbe("b");
  bus().RemoveListener(kId, Listener(a));  // no entry for the id
  EXPECT_TRUE(bus().eventListeners.empty());

  bus().AddListener(kId, Listener(a));
  bus().RemoveListener(kId, Listener(b));                          // the id is held, the key is not
  bus().RemoveListener(kId, Delegate::Bind(&a, &Probe::OnOther));  // same receiver, another method
  bus().RemoveListener(kId, Delegate());                           // an empty listener
  bus().RemoveListener(LeadOverEvent::EventId, Listener(a));       // another id
  // Of these four removals none matches both the id and the key, so a stays registered.
  ASSERT_EQ(bus().eventListeners.size(), 1u);
  EXPECT_EQ(bus().eventListeners.at(kId).size(), 1u);
}

TEST_F(EventMgrTest, ListenersEditingTheBusDuringDispatch) {
  struct Case {
    const char* what;
    // Wires the probes a, b, c; returns who is expected to be called by the first and the second Fire.
    std::function<void(EventMgrTest&, Probe&, Probe&, Probe&)> wire;
    // Names in alphabetical order, since they are compared with the keys of calls_, a sorted map.
    // The order of dispatch does not matter here.
    std::vector<std::string> first, second;
  };
  const Case cases[] = {
      {"a listener removes itself: the others are still called",
       [](EventMgrTest&, Probe& a, Probe&, Probe&) {
         // The capture refers to the probe held in probes_, not to wire's parameter, so the hook
         // stays valid after wire has returned.
         a.during = [&a] { bus().RemoveListener(kId, Listener(a)); };
       },
       {"a", "b", "c"},
       {"b", "c"}},
      {"a listener removes another: it is still called in this dispatch only",
       [](EventMgrTest&, Probe& a, Probe& b, Probe&) {
         a.during = [&b] { bus().RemoveListener(kId, Listener(b)); };
       },
       {"a", "b", "c"},
       {"a", "c"}},
      {"a listener adds another: it is first called by the next dispatch",
       [](EventMgrTest& test, Probe& a, Probe&, Probe&) {
         // Made once, outside the hook. The first Fire adds it and the second calls it; a adds it
         // again then, which changes nothing because the key is already held.
         Probe& late = test.MakeProbe("late");
         a.during = [&late] { bus().AddListener(kId, Listener(late)); };
       },
       {"a", "b", "c"},
       {"a", "b", "c", "late"}},
      {"a listener clears the event: the dispatch still completes",
       [](EventMgrTest&, Probe& a, Probe&, Probe&) { a.during = [] { bus().ClearEvents(kId); }; },
       {"a", "b", "c"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new bus per case: the earlier probes stay in probes_ under the same names, and their calls
    // would otherwise be counted too.
    engine::World::Reset();
    calls_.clear();
    Probe& a = MakeProbe("a");
    Probe& b = MakeProbe("b");
    Probe& p = MakeProbe("c");
    for (Probe* probe : {&a, &b, &p})
      bus().AddListener(kId, Listener(*probe));
    c.wire(*this, a, b, p);

    // One Fire per list, on the same wiring, so the second shows what the edit left behind.
    // Clearing calls_ keeps the map object to which the probes point.
    for (const auto& expected : {c.first, c.second}) {
      calls_.clear();
      Fire();
      std::vector<std::string> called;
      for (const auto& [name, n] : calls_) {
        EXPECT_EQ(n, 1) << name;
        if (n > 0) called.push_back(name);
      }
      EXPECT_EQ(called, expected);
    }
  }
}

TEST_F(EventMgrTest, AFailingListenerEndsTheDispatchAndReachesTheCaller) {
  Probe& a = MakeProbe("a");
  Probe& b = MakeProbe("b");
  Probe& c = MakeProbe("c");
  b.during = [] { throw std::runtime_error("listener failed"); };
  for (Probe* p : {&a, &b, &c})
    bus().AddListener(kId, Listener(*p));

  // Dispatch follows the listener map's order: whoever comes after the failing one is not called.
  std::vector<std::string> order;
  // The keys are not known beforehand, so the order is read from the bus by matching each key to
  // its probe.
  for (const auto& [key, listener] : bus().eventListeners.at(kId)) {
    for (Probe* p : {&a, &b, &c}) {
      if (Listener(*p).key() == key) order.push_back(p->name);
    }
  }
  ASSERT_EQ(order.size(), 3u);
  EXPECT_THROW(Fire(), std::runtime_error);
  bool after_failure = false;
  // With the order a, b, c the calls are 1, 1, 0; with c, b, a it is a that gets 0. The flag is
  // set after b's own check because b was called before it threw.
  for (const std::string& name : order) {
    EXPECT_EQ(Calls(name), after_failure ? 0 : 1) << name;
    if (name == "b") after_failure = true;
  }

  // The bus is left intact: removal still takes its lock, and the next dispatch runs.
  b.during = nullptr;
  bus().RemoveListener(kId, Listener(a));
  calls_.clear();
  Fire();
  EXPECT_EQ(Calls("a"), 0);
  EXPECT_EQ(Calls("b"), 1);
  EXPECT_EQ(Calls("c"), 1);
}

// Stands first among Derived's bases and takes up room, so the Receiver part begins at a later
// address than the object.
struct Left {
  virtual ~Left() = default;
  int padding = 0;
};
struct Receiver {
  virtual ~Receiver() = default;
  void On(CommonEventArgs&) {}
  void Off(CommonEventArgs&) {}
  virtual void Turn(CommonEventArgs&) {}
};
struct Derived : Left, Receiver {
  void Turn(CommonEventArgs&) override {}
};

TEST(EventDelegateKey, EqualExactlyForTheSameReceiverAndMethod) {
  Derived x, y;
  Receiver* x_base = &x;  // a base subobject at a different address than x itself
  // With equal addresses the base pointer cases below would prove nothing.
  ASSERT_NE(static_cast<void*>(x_base), static_cast<void*>(&x));
  struct Case {
    const char* what;
    Delegate first, second;
    bool equal;
  };
  const Case cases[] = {
      {"same receiver and method", Delegate::Bind(&x, &Receiver::On), Delegate::Bind(&x, &Receiver::On),
       true},
      {"same object through a base pointer", Delegate::Bind(&x, &Receiver::On),
       Delegate::Bind(x_base, &Receiver::On), true},
      {"same virtual method, base and derived view", Delegate::Bind(&x, &Receiver::Turn),
       Delegate::Bind(x_base, &Receiver::Turn), true},
      {"another method", Delegate::Bind(&x, &Receiver::On), Delegate::Bind(&x, &Receiver::Off), false},
      {"another receiver", Delegate::Bind(&x, &Receiver::On), Delegate::Bind(&y, &Receiver::On), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.first && c.second);
    EXPECT_EQ(c.first.key() == c.second.key(), c.equal);
  }
  // A null receiver or a null method gives an empty delegate. The casts name the types, which a
  // bare nullptr does not carry.
  EXPECT_FALSE(Delegate::Bind(static_cast<Receiver*>(nullptr), &Receiver::On));
  EXPECT_FALSE(Delegate::Bind(&x, static_cast<void (Receiver::*)(CommonEventArgs&)>(nullptr)));
}

// A receiver that is a scene component.
class WakeReceiver : public engine::Behaviour {
  TIPTOE_CLASS(WakeReceiver)

 public:
  // The cast is unchecked, so a call is valid only with a WakeUpEvent.
  void OnWake(CommonEventArgs& e) {
    ++calls;
    from = static_cast<WakeUpEvent&>(e).WakeFromObj;
  }
  int calls = 0;
  engine::Ref<engine::GameObject> from;
};
TIPTOE_REFLECT(WakeReceiver, engine::Behaviour) {}

TEST_F(EventMgrTest, ListenersReceiveTheEventWithItsPayload) {
  engine::GameObject& cat = engine::GameObject::Create("Cat");
  WakeReceiver& receiver = engine::GameObject::Create("Baby").AddComponent<WakeReceiver>();
  bus().AddListener(WakeUpEvent::EventId, Delegate::Bind(&receiver, &WakeReceiver::OnWake));
  WakeUpEvent wake(&cat);
  bus().Fire(WakeUpEvent::EventId, wake);
  EXPECT_EQ(receiver.calls, 1);
  EXPECT_EQ(receiver.from, &cat);

  wake.Clear();
  EXPECT_FALSE(wake.WakeFromObj);
}

TEST_F(EventMgrTest, AReceiverDestroyedWithoutUnregisteringIsNotCalled) {
  engine::GameObject& baby = engine::GameObject::Create("Baby");
  WakeReceiver& receiver = baby.AddComponent<WakeReceiver>();
  const Delegate listener = Delegate::Bind(&receiver, &WakeReceiver::OnWake);
  bus().AddListener(WakeUpEvent::EventId, listener);
  engine::World::DestroyImmediate(&baby);
  engine::World::Get().EndOfFrame();  // the receiver's memory is gone now

  bus().Fire(WakeUpEvent::EventId, WakeUpEvent());  // must not touch it
  EXPECT_FALSE(listener.receiverAlive());
  // Adding a dead receiver is ignored; removing it still works.
  bus().AddListener(DragStartEvent::EventId, listener);
  EXPECT_FALSE(bus().eventListeners.contains(DragStartEvent::EventId));
  // Removal needs the key alone, and that does not depend on the receiver being alive.
  bus().RemoveListener(WakeUpEvent::EventId, listener);
  EXPECT_FALSE(bus().eventListeners.contains(WakeUpEvent::EventId));
}

TEST_F(EventMgrTest, DestroyingTheBusEmptiesItAndTheNextOneStartsClean) {
  Probe& a = MakeProbe("a");
  EventMgr& first = bus();
  first.AddListener(kId, Listener(a));
  EXPECT_EQ(first.gameObject().name(), "Singleton of  EventMgr");

  engine::World::DestroyImmediate(&first.gameObject());
  // The old bus may still be read here: its memory is released at the end of the frame, which has
  // not come. That also gives the second bus a different address.
  EXPECT_TRUE(first.eventListeners.empty());
  // Asked before bus(), which creates a new instance when there is none.
  EXPECT_FALSE(EventMgr::HasInstance());
  EventMgr& second = bus();
  EXPECT_NE(&second, &first);
  Fire();
  EXPECT_EQ(Calls("a"), 0);
}

TEST_F(EventMgrTest, TheDriverReadsTheListenersAndReachesTheBusByClassName) {
  const engine::TypeInfo* type = engine::Registry::Find("EventMgr");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->singleton);
  EventMgr* reached = dynamic_cast<EventMgr*>(type->singleton());
  ASSERT_NE(reached, nullptr);
  EXPECT_EQ(reached, &bus());

  Probe& a = MakeProbe("a");
  bus().AddListener(kId, Listener(a));
  const engine::FieldInfo* field = type->FindField("eventListeners");
  ASSERT_NE(field, nullptr);
  const engine::Object* self = reached;
  // The field reads as id, then key, then true: id 7 with a listener of key 42 gives {"7": {"42":
  // true}}. JSON object keys are strings, hence to_string.
  const engine::Json expected = {{std::to_string(kId), {{std::to_string(Listener(a).key()), true}}}};
  EXPECT_EQ(field->get(self), expected);
}

TEST(EventClasses, EachHasItsOwnIdAndReportsIt) {
  const GameStartEvent start;
  const DragStartEvent drag;
  const LeadOverEvent lead;
  const OnEndTirggerEvent end;
  const WakeUpEvent wake;
  const std::pair<const CommonEventArgs*, int> events[] = {
      {&start, GameStartEvent::EventId},  {&drag, DragStartEvent::EventId}, {&lead, LeadOverEvent::EventId},
      {&end, OnEndTirggerEvent::EventId}, {&wake, WakeUpEvent::EventId},
  };
  // The bus files listeners by id, so two classes sharing one would reach each other's receivers,
  // whose casts would then be wrong. Five events give 4 + 3 + 2 + 1 = 10 pairs.
  for (size_t i = 0; i < std::size(events); ++i) {
    EXPECT_EQ(events[i].first->Id(), events[i].second);
    for (size_t j = i + 1; j < std::size(events); ++j)
      EXPECT_NE(events[i].second, events[j].second) << i << " " << j;
  }
}

}  // namespace
