// engine.h: screens, the controller lifecycle, virtual time and input.
//
// One thread. The front end owns main() and the loop and calls frame() with
// the seconds that passed; a test calls it with whatever it likes, so ninety
// seconds of play take microseconds and come out the same every run. The
// engine never reads the wall clock.
//
// Loading a screen: the layout "screens/<name>" is read from the pack, the
// element tree is built, sounds marked playOnLoad start, every controller is
// created and bound in layout order, then every creation handler runs in
// layout order, then every start handler in layout order.
//
// Virtual time is kept in whole ticks (microseconds), never as a running sum
// of floats. Delays are rounded to the nearest tick; a frame's elapsed time is
// rounded up to a whole tick (to the nearest when within float noise of one),
// so frames never add up to less than the time that passed and a delay falls
// due on the very frame its time is reached: exactly at rates whose frame is
// a whole number of ticks (50, 100 fps), within a tick per frame at others.
//
// One frame, frame(elapsed):
//   1. elapsed is clamped to [0, kMaxFrameSeconds]; virtual time advances by it;
//   2. fixed-step updates, one round per 0.02 s accumulated (kept controllers
//      first, then the screen's, in layout order);
//   3. per-frame updates with elapsed, same order, skipping controllers whose
//      update was switched off;
//   4. delayed calls and sequence steps that are due, earliest first (ties in
//      the order they were scheduled); those scheduled during this phase wait
//      for a later frame;
//   5. ads service events;
//   6. queued input (presses), in arrival order.
// A screen switch ends the frame at once: the new screen's first update comes
// with the next frame.
//
// Screen switches requested inside a handler take effect when that handler
// returns; from the request on, the old screen gets no further input or
// handler calls. Its controllers, delayed calls and sequences are destroyed
// with it. Elements kept across switches (and their controllers) survive and
// keep receiving their updates on every screen.
#pragma once

#include <cstdint>
#include <deque>
#include <typeindex>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/element.h"
#include "platform/layout.h"
#include "platform/resource_pack.h"
#include "platform/services.h"

namespace lumeno::platform {

inline constexpr double kFixedStep = 0.02;
inline constexpr float kMaxFrameSeconds = 1.0f / 3.0f;
inline constexpr std::int64_t kTicksPerSecond = 1'000'000;

// Seconds to the nearest whole tick; negative and NaN give 0.
std::int64_t ticksOf(double seconds);
// A frame's elapsed seconds in whole ticks, rounded up past float noise.
std::int64_t frameTicksOf(float elapsed);

// A loaded screen; lives until the next switch.
struct Screen {
  std::string name;
  Layout layout;
  // The title and language a person meets, from the layout until a
  // controller describes the screen otherwise (describeScreen).
  std::u16string title;
  std::string language;
  std::vector<std::shared_ptr<Controller>> controllers;
  std::uint64_t serial = 0;
};

class Engine {
 public:
  Engine(Services services, const ResourcePack& resources, const ControllerRegistry& registry);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Asks for a switch to the screen. Inside a handler it waits for the
  // handler to return; outside one it happens now. Throws LayoutError when
  // the screen cannot be loaded.
  void requestScreen(const std::string& name);
  bool switchPending() const { return !pendingScreen_.empty(); }

  void frame(float elapsed);

  // Queues a press of a button; it is handled in the input phase of the next
  // frame, or by pumpInput(). A press of an element that is hidden, not a
  // button, or gone with its screen by then does nothing.
  void queuePress(Element& button);
  // Handles queued input now, without advancing time.
  void pumpInput();

  const Screen* screen() const { return screen_.get(); }
  std::string screenName() const { return screen_ ? screen_->name : std::string(); }
  // Names the current screen for a person, in the language it is played in
  // ("pt", "en"): "Nível 3" rather than the screen's own name.
  void describeScreen(std::u16string title, std::string language);

  // A line for the player about something that changed without being asked
  // for (a prize paid between two screens). Kept across screen switches until
  // a front end takes them; only the latest kAnnouncementsKept stay.
  void announce(std::u16string line);
  std::vector<std::u16string> takeAnnouncements();
  const std::deque<std::u16string>& announcements() const { return announcements_; }
  static constexpr std::size_t kAnnouncementsKept = 16;
  // Element by name on the current screen, then among the kept elements.
  Element* find(const std::string& name) const;
  // First element carrying the tag (pre-order, shown or not), screen then kept elements.
  Element* findWithTag(const std::string& tag) const;
  // The controller of that type on the current screen or among the kept ones.
  Controller* findController(const std::string& type) const;

  // The controllers attached to that element, in layout order.
  std::vector<Controller*> controllersOn(const Element& element) const;

  // Keeps the element (and the controllers on it and below it) across screen switches.
  void keepAcrossScreens(Element& element);
  // Roots to draw, in order: the screen's tree, then every kept element.
  std::vector<Element*> drawRoots() const;
  std::vector<PendingCall> pendingCalls() const;

  double now() const { return static_cast<double>(now_) / kTicksPerSecond; }
  std::int64_t nowTicks() const { return now_; }
  Services& services() { return services_; }
  // State that lives as long as this engine, across screens: one T per type,
  // value-initialised on first use.
  template <class T>
  T& local() {
    std::shared_ptr<void>& slot = locals_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  const ResourcePack& resources() const { return resources_; }

 private:
  friend class Controller;

  struct QueuedPress {
    Element* element;
    std::uint64_t serial;  // the screen it belonged to; 0 for kept elements
  };

  bool onClosedScreen(const Controller& c) const;
  template <class F>
  void dispatch(const Controller* owner, F&& body);
  void performSwitches();
  void loadNow(const std::string& name);
  void runTimers();
  void press(Element& button, std::uint64_t serial);
  std::vector<std::shared_ptr<Controller>> liveControllers() const;
  std::uint64_t serialOf(const Element& element) const;

  Services services_;
  const ResourcePack& resources_;
  const ControllerRegistry& registry_;
  std::unique_ptr<Screen> screen_;
  std::vector<std::unique_ptr<Element>> keptElements_;
  std::vector<std::shared_ptr<Controller>> keptControllers_;
  std::string pendingScreen_;
  bool closed_ = false;  // a switch was requested; the screen is done
  int depth_ = 0;        // handler nesting
  std::uint64_t nextSerial_ = 1;
  std::uint64_t nextTimerId_ = 1;
  std::int64_t now_ = 0;               // ticks
  std::int64_t fixedAccumulator_ = 0;  // ticks
  std::deque<QueuedPress> input_;
  std::map<std::type_index, std::shared_ptr<void>> locals_;
  std::deque<std::u16string> announcements_;
};

}  // namespace lumeno::platform
