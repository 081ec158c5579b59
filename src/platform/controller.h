// controller.h: the base of every screen controller, and how controllers find each other.
//
// A controller lives on one element of one screen and dies with that screen,
// unless its element is kept across screen switches. Its delayed calls and
// timed sequences are owned by it and never outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/element.h"
#include "platform/services.h"

namespace lumeno::platform {

class Engine;
class ResourcePack;
class Controller;

// The static `gameControl` slot of a controller class: holds the registered
// instance and reads as empty once that instance is destroyed, so the
// controllers of a newly loaded screen always register themselves.
template <class T>
class GameControl {
 public:
  T* get() const { return instance_.lock().get(); }
  T* operator->() const { return get(); }
  bool empty() const { return instance_.expired(); }
  explicit operator bool() const { return !empty(); }
  // Stores the instance when the slot is empty; a later instance leaves the first in place.
  // The instance may be a controller that is a T among other things.
  template <class C>
  void registerIfEmpty(C& instance) {
    if (empty()) instance_ = std::shared_ptr<T>(instance.shared_from_this(), &instance);
  }

 private:
  std::weak_ptr<T> instance_;
};

// Fills a controller's public references and presets its fields from the layout.
class Binder {
 public:
  virtual ~Binder() = default;
  // A reference to one element. Looked up, in order, as the layout's "refs"
  // entry for the name, an element named "<Type>.<name>", an element named
  // "<name>". A required reference that none of these fills is a layout error.
  virtual void ref(std::string_view name, Element*& out, bool required = true) = 0;
  // An array of elements; only the layout's "refs" entry (a list of names) fills it.
  virtual void refs(std::string_view name, std::vector<Element*>& out) = 0;
  // Preset values from the layout's "fields"; an absent field keeps its value.
  virtual void field(std::string_view name, std::int32_t& out) = 0;
  virtual void field(std::string_view name, float& out) = 0;
  virtual void field(std::string_view name, bool& out) = 0;
  virtual void field(std::string_view name, std::u16string& out) = 0;
  virtual void field(std::string_view name, std::optional<std::u16string>& out) = 0;
};

// One step of a timed sequence: wait `wait` seconds, then run `action`.
struct SequenceStep {
  double wait = 0;
  std::function<void()> action;
};

// What a controller has pending, for tests and scripts.
struct PendingCall {
  std::string controller;  // type name
  std::string name;        // method or sequence name
  double due = 0;          // engine time of the next action
  bool sequence = false;
};

class Controller : public std::enable_shared_from_this<Controller> {
 public:
  Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;
  virtual ~Controller() = default;

  // Declares references and preset fields (called once, before onCreate).
  virtual void bind(Binder&) {}
  // Creation handler: all controllers of a screen, in layout order.
  virtual void onCreate() {}
  // Start handler: all controllers of a screen, in layout order, after every onCreate.
  virtual void onStart() {}
  // Fixed-step update, every 0.02 s of virtual time.
  virtual void fixedUpdate(float step) { (void)step; }
  // Per-frame update with the frame's (capped) elapsed seconds.
  virtual void update(float elapsed) { (void)elapsed; }

  const std::string& typeName() const { return typeName_; }
  Element& element() const { return *element_; }
  Engine& engine() const { return *engine_; }
  Services& services() const;
  System& system() const { return *services().system; }
  const ResourcePack& resources() const;

  // Switches the per-frame update off for good; delayed calls, sequences
  // and press handlers go on.
  void disableUpdate() { updateEnabled_ = false; }
  bool updateEnabled() const { return updateEnabled_; }

  // Runs the method registered under that name after the delay (seconds of
  // virtual time). Calling an unregistered name is a programming error.
  void invoke(const std::string& method, double delaySeconds);
  // Starts a new run of a timed sequence; earlier runs of the same name go on.
  void startSequence(std::string name, std::vector<SequenceStep> steps);
  std::vector<PendingCall> pending() const;

 protected:
  // Registers a method for invoke().
  void method(const std::string& name, std::function<void()> body);

 private:
  friend class Engine;

  struct Timer {
    std::uint64_t id = 0;
    std::string name;
    std::int64_t due = 0;  // engine ticks
    bool sequence = false;
    std::vector<SequenceStep> steps;
    std::size_t next = 0;
  };

  std::string typeName_;
  Element* element_ = nullptr;
  Engine* engine_ = nullptr;
  std::uint64_t screenSerial_ = 0;  // 0 once kept across switches
  bool updateEnabled_ = true;
  std::map<std::string, std::function<void()>> methods_;
  std::vector<Timer> timers_;
};

// Creates controllers by the type names layouts use.
class ControllerRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Controller>()>;

  template <class T>
  void add(const std::string& type) {
    factories_[type] = [] { return std::make_shared<T>(); };
  }
  bool has(const std::string& type) const { return factories_.count(type) != 0; }
  std::shared_ptr<Controller> create(const std::string& type) const;

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace lumeno::platform
