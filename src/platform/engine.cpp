// engine.cpp: loading, the frame, timers, input and switches.
#include "platform/engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/ads.h"
#include "platform/data_folder.h"
#include "platform/utf.h"

namespace lumeno::platform {

namespace {

constexpr std::int64_t kFixedStepTicks = 20'000;
static_assert(kFixedStepTicks == static_cast<std::int64_t>(kFixedStep * kTicksPerSecond + 0.5));
constexpr int kMaxChainedSwitches = 16;

// Resolves references and fields of one controller against its layout entry.
class LayoutBinder final : public Binder {
 public:
  LayoutBinder(const Layout& layout, const ControllerEntry& entry, const std::map<std::string, Element*>& byName)
      : layout_(layout), entry_(entry), byName_(byName) {}

  void ref(std::string_view name, Element*& out, bool required) override {
    std::string key(name);
    asked_.insert(key);
    if (entry_.refs.contains(key)) {
      const auto& v = entry_.refs[key];
      if (!v.is_string()) fail("reference " + key + " must name one element");
      out = lookup(v.get<std::string>(), key);
      return;
    }
    for (const std::string& candidate : {entry_.type + "." + key, key}) {
      auto it = byName_.find(candidate);
      if (it != byName_.end()) {
        out = it->second;
        return;
      }
    }
    if (required)
      fail("reference " + key + " is not filled (no element named " + key + " or " + entry_.type + "." + key + ")");
    out = nullptr;
  }

  void refs(std::string_view name, std::vector<Element*>& out) override {
    std::string key(name);
    asked_.insert(key);
    out.clear();
    if (!entry_.refs.contains(key)) return;
    const auto& v = entry_.refs[key];
    if (!v.is_array()) fail("reference " + key + " must be a list of element names");
    for (const auto& item : v) {
      if (!item.is_string()) fail("reference " + key + " must be a list of element names");
      out.push_back(lookup(item.get<std::string>(), key));
    }
  }

  void field(std::string_view name, std::int32_t& out) override {
    if (auto* v = value(name)) {
      if (!v->is_number_integer()) fail("field " + std::string(name) + " must be an integer");
      auto n = v->get<std::int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) fail("field " + std::string(name) + " is out of range");
      out = static_cast<std::int32_t>(n);
    }
  }
  void field(std::string_view name, float& out) override {
    if (auto* v = value(name)) {
      if (!v->is_number()) fail("field " + std::string(name) + " must be a number");
      out = v->get<float>();
    }
  }
  void field(std::string_view name, bool& out) override {
    if (auto* v = value(name)) {
      if (!v->is_boolean()) fail("field " + std::string(name) + " must be true or false");
      out = v->get<bool>();
    }
  }
  void field(std::string_view name, std::u16string& out) override {
    if (auto* v = value(name)) {
      if (!v->is_string()) fail("field " + std::string(name) + " must be a string");
      out = utf8ToUtf16Lossy(v->get<std::string>());
    }
  }
  void field(std::string_view name, std::optional<std::u16string>& out) override {
    if (auto* v = value(name)) {
      if (v->is_null()) {
        out.reset();
        return;
      }
      if (!v->is_string()) fail("field " + std::string(name) + " must be a string or null");
      out = utf8ToUtf16Lossy(v->get<std::string>());
    }
  }

  // Layout entries the controller never asked for are typos.
  void checkAllUsed() const {
    for (auto it = entry_.refs.begin(); it != entry_.refs.end(); ++it)
      if (!asked_.count(it.key())) fail("unknown reference " + it.key());
    for (auto it = entry_.fields.begin(); it != entry_.fields.end(); ++it)
      if (!asked_.count(it.key())) fail("unknown field " + it.key());
  }

 private:
  const nlohmann::json* value(std::string_view name) {
    std::string key(name);
    asked_.insert(key);
    if (!entry_.fields.contains(key)) return nullptr;
    return &entry_.fields[key];
  }

  Element* lookup(const std::string& elementName, const std::string& ref) const {
    auto it = byName_.find(elementName);
    if (it == byName_.end()) fail("reference " + ref + " names unknown element '" + elementName + "'");
    return it->second;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw LayoutError(layout_.file + ": element '" + entry_.element->name() + "': controller " + entry_.type + ": " +
                      what);
  }

  const Layout& layout_;
  const ControllerEntry& entry_;
  const std::map<std::string, Element*>& byName_;
  std::set<std::string> asked_;
};

}  // namespace

// ---- Controller -------------------------------------------------------------

std::int64_t ticksOf(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  // Far beyond any delay a game asks for, and still exact in an int64.
  constexpr double kLongest = 1e12;
  return std::llround(std::min(seconds, kLongest) * kTicksPerSecond);
}

std::int64_t frameTicksOf(float elapsed) {
  if (!(elapsed > 0)) return 0;
  // A float frame time is off by far less than this share of a tick.
  constexpr double kFloatNoise = 0.05;
  return static_cast<std::int64_t>(std::ceil(static_cast<double>(elapsed) * kTicksPerSecond - kFloatNoise));
}

Services& Controller::services() const { return engine_->services(); }
const ResourcePack& Controller::resources() const { return engine_->resources(); }

void Controller::method(const std::string& name, std::function<void()> body) { methods_[name] = std::move(body); }

void Controller::invoke(const std::string& name, double delaySeconds) {
  if (!methods_.count(name)) throw std::logic_error(typeName_ + ": no method named " + name + " to call later");
  Timer t;
  t.id = engine_->nextTimerId_++;
  t.name = name;
  t.due = engine_->now_ + ticksOf(delaySeconds);
  timers_.push_back(std::move(t));
}

void Controller::startSequence(std::string name, std::vector<SequenceStep> steps) {
  Timer t;
  t.id = engine_->nextTimerId_++;
  t.name = std::move(name);
  t.sequence = true;
  t.steps = std::move(steps);
  // Steps with no wait before them run at once, as the start of a coroutine would.
  while (t.next < t.steps.size() && t.steps[t.next].wait <= 0) {
    auto action = t.steps[t.next++].action;
    if (action) action();
  }
  if (t.next >= t.steps.size()) return;
  t.due = engine_->now_ + ticksOf(t.steps[t.next].wait);
  timers_.push_back(std::move(t));
}

std::vector<PendingCall> Controller::pending() const {
  std::vector<PendingCall> out;
  for (const Timer& t : timers_)
    out.push_back({typeName_, t.name, static_cast<double>(t.due) / kTicksPerSecond, t.sequence});
  return out;
}

std::shared_ptr<Controller> ControllerRegistry::create(const std::string& type) const {
  auto it = factories_.find(type);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

// ---- Engine -----------------------------------------------------------------

Engine::Engine(Services services, const ResourcePack& resources, const ControllerRegistry& registry)
    : services_(services), resources_(resources), registry_(registry) {}

Engine::~Engine() {
  // Screen controllers first, then the kept ones, each before their elements.
  if (screen_) screen_->controllers.clear();
  screen_.reset();
  keptControllers_.clear();
  keptElements_.clear();
}

bool Engine::onClosedScreen(const Controller& c) const {
  if (c.screenSerial_ == 0) return false;
  return closed_ || !screen_ || c.screenSerial_ != screen_->serial;
}

template <class F>
void Engine::dispatch(const Controller* owner, F&& body) {
  if (owner && onClosedScreen(*owner)) return;
  // What one handler saves, in however many files, lands as one step.
  SaveGroup saves;
  ++depth_;
  try {
    body();
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
  if (depth_ == 0 && switchPending()) performSwitches();
}

void Engine::requestScreen(const std::string& name) {
  pendingScreen_ = name;
  closed_ = true;
  if (depth_ == 0) performSwitches();
}

void Engine::performSwitches() {
  SaveGroup saves;  // what the new screens save at start lands as one step
  int chained = 0;
  while (switchPending()) {
    if (++chained > kMaxChainedSwitches)
      throw LayoutError("screens switch to each other endlessly (last: " + pendingScreen_ + ")");
    std::string name = pendingScreen_;
    pendingScreen_.clear();
    loadNow(name);
  }
}

void Engine::loadNow(const std::string& name) {
  std::string file = "screens/" + name;
  auto text = resources_.find(file);
  if (!text) throw LayoutError(file + ": no such screen in the resource pack");
  auto next = std::make_unique<Screen>();
  next->name = name;
  next->layout = parseLayout(file + ".json", *text, [this](const std::string& part) { return resources_.find(part); });
  next->serial = nextSerial_++;

  std::map<std::string, Element*> byName;
  next->layout.root->forEach([&](Element& e) {
    if (!e.name().empty()) byName[e.name()] = &e;
  });
  for (const ControllerEntry& entry : next->layout.controllers) {
    auto c = registry_.create(entry.type);
    if (!c)
      throw LayoutError(file + ".json: element '" + entry.element->name() + "': unknown controller type " + entry.type);
    c->typeName_ = entry.type;
    c->element_ = entry.element;
    c->engine_ = this;
    c->screenSerial_ = next->serial;
    LayoutBinder binder(next->layout, entry, byName);
    c->bind(binder);
    binder.checkAllUsed();
    next->controllers.push_back(std::move(c));
  }

  // The old screen goes before the new one's handlers run, so the new
  // controllers find the statics of the old ones empty.
  input_.clear();
  if (screen_) screen_->controllers.clear();
  screen_ = std::move(next);
  screen_->title = screen_->layout.title;
  screen_->language = screen_->layout.language;
  closed_ = false;
  fixedAccumulator_ = 0;

  screen_->layout.root->forEach([](Element& e) {
    if (e.sound && e.sound->playOnLoad) e.sound->play();
  });
  auto controllers = screen_->controllers;
  // Handlers run nested so that a switch they request waits for them; the
  // guard undoes the nesting even when a handler throws.
  struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    ~Nested() { --depth; }
  };
  for (auto& c : controllers) {
    if (onClosedScreen(*c)) break;
    Nested nested(depth_);
    c->onCreate();
  }
  for (auto& c : controllers) {
    if (onClosedScreen(*c)) break;
    Nested nested(depth_);
    c->onStart();
  }
}

void Engine::describeScreen(std::u16string title, std::string language) {
  if (!screen_) return;
  screen_->title = std::move(title);
  screen_->language = std::move(language);
}

void Engine::announce(std::u16string line) {
  announcements_.push_back(std::move(line));
  while (announcements_.size() > kAnnouncementsKept) announcements_.pop_front();
}

std::vector<std::u16string> Engine::takeAnnouncements() {
  std::vector<std::u16string> out(announcements_.begin(), announcements_.end());
  announcements_.clear();
  return out;
}

std::vector<std::shared_ptr<Controller>> Engine::liveControllers() const {
  std::vector<std::shared_ptr<Controller>> out = keptControllers_;
  if (screen_) out.insert(out.end(), screen_->controllers.begin(), screen_->controllers.end());
  return out;
}

void Engine::frame(float elapsed) {
  if (!(elapsed > 0)) elapsed = 0;  // also catches NaN
  if (elapsed > kMaxFrameSeconds) elapsed = kMaxFrameSeconds;
  std::uint64_t serial = screen_ ? screen_->serial : 0;
  auto switched = [&] { return (screen_ ? screen_->serial : 0) != serial; };
  const std::int64_t ticks = frameTicksOf(elapsed);
  now_ += ticks;

  fixedAccumulator_ += ticks;
  while (fixedAccumulator_ >= kFixedStepTicks) {
    fixedAccumulator_ -= kFixedStepTicks;
    for (auto& c : liveControllers()) {
      dispatch(c.get(), [&] { c->fixedUpdate(static_cast<float>(kFixedStep)); });
      if (switched()) return;
    }
  }
  for (auto& c : liveControllers()) {
    if (!c->updateEnabled()) continue;
    dispatch(c.get(), [&] { c->update(elapsed); });
    if (switched()) return;
  }
  runTimers();
  if (switched()) return;
  if (services_.ads) {
    dispatch(nullptr, [&] { services_.ads->pump(now()); });
    if (switched()) return;
  }
  pumpInput();
}

void Engine::runTimers() {
  struct Due {
    std::int64_t due;
    std::uint64_t id;
    std::weak_ptr<Controller> owner;
  };
  std::vector<Due> due;
  for (auto& c : liveControllers())
    for (const auto& t : c->timers_)
      if (t.due <= now_) due.push_back({t.due, t.id, c});
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
  std::uint64_t serial = screen_ ? screen_->serial : 0;
  for (const Due& d : due) {
    if ((screen_ ? screen_->serial : 0) != serial) return;
    auto c = d.owner.lock();
    if (!c || onClosedScreen(*c)) continue;
    auto it =
        std::find_if(c->timers_.begin(), c->timers_.end(), [&](const Controller::Timer& t) { return t.id == d.id; });
    if (it == c->timers_.end()) continue;
    std::function<void()> action;
    if (!it->sequence) {
      action = c->methods_[it->name];
      c->timers_.erase(it);
    } else {
      action = it->steps[it->next++].action;
      if (it->next >= it->steps.size()) {
        c->timers_.erase(it);
      } else {
        it->due = now_ + ticksOf(it->steps[it->next].wait);
      }
    }
    if (action) dispatch(c.get(), action);
  }
}

std::uint64_t Engine::serialOf(const Element& element) const {
  for (const Element* e = &element; e; e = e->parent()) {
    for (const auto& kept : keptElements_)
      if (kept.get() == e) return 0;
    if (screen_ && e == screen_->layout.root.get()) return screen_->serial;
  }
  return UINT64_MAX;  // not part of anything live
}

void Engine::queuePress(Element& button) { input_.push_back({&button, serialOf(button)}); }

void Engine::pumpInput() {
  while (!input_.empty()) {
    QueuedPress p = input_.front();
    input_.pop_front();
    press(*p.element, p.serial);
  }
}

void Engine::press(Element& button, std::uint64_t serial) {
  if (serial == UINT64_MAX) return;
  if (serial != 0 && (closed_ || !screen_ || screen_->serial != serial)) return;
  if (button.kind() != ElementKind::Button || !button.shown()) return;
  // A copy: a handler may replace the list, or end the screen that owns it.
  // Most buttons have one handler, copied alone so a press allocates nothing.
  const auto& listed = button.pressHandlers();
  if (listed.size() == 1) {
    std::function<void()> handler = listed.front();
    dispatch(nullptr, handler);
    return;
  }
  auto handlers = listed;
  std::uint64_t current = screen_ ? screen_->serial : 0;
  for (auto& handler : handlers) {
    if (serial != 0 && (closed_ || !screen_ || screen_->serial != current)) return;
    dispatch(nullptr, handler);
  }
}

Element* Engine::find(const std::string& name) const {
  Element* found = nullptr;
  auto search = [&](Element& root) {
    root.forEach([&](Element& e) {
      if (!found && e.name() == name) found = &e;
    });
  };
  if (screen_) search(*screen_->layout.root);
  for (const auto& kept : keptElements_)
    if (!found) search(*kept);
  return found;
}

Element* Engine::findWithTag(const std::string& tag) const {
  Element* found = nullptr;
  auto search = [&](Element& root) {
    root.forEach([&](Element& e) {
      if (!found && !tag.empty() && e.tag == tag) found = &e;
    });
  };
  if (screen_) search(*screen_->layout.root);
  for (const auto& kept : keptElements_)
    if (!found) search(*kept);
  return found;
}

Controller* Engine::findController(const std::string& type) const {
  for (auto& c : liveControllers())
    if (c->typeName() == type) return c.get();
  return nullptr;
}

std::vector<Controller*> Engine::controllersOn(const Element& element) const {
  std::vector<Controller*> out;
  for (auto& c : liveControllers())
    if (&c->element() == &element) out.push_back(c.get());
  return out;
}

void Engine::keepAcrossScreens(Element& element) {
  if (serialOf(element) == 0) return;
  if (!screen_ || !element.parent()) return;
  // Controllers on the element or below it go along with it.
  std::set<const Element*> subtree;
  element.forEach([&](Element& e) { subtree.insert(&e); });
  auto& list = screen_->controllers;
  for (auto it = list.begin(); it != list.end();) {
    if (subtree.count(&(*it)->element())) {
      (*it)->screenSerial_ = 0;
      keptControllers_.push_back(*it);
      it = list.erase(it);
    } else {
      ++it;
    }
  }
  keptElements_.push_back(element.parent()->detachChild(element));
}

std::vector<Element*> Engine::drawRoots() const {
  std::vector<Element*> out;
  if (screen_) out.push_back(screen_->layout.root.get());
  for (const auto& kept : keptElements_) out.push_back(kept.get());
  return out;
}

std::vector<PendingCall> Engine::pendingCalls() const {
  std::vector<PendingCall> out;
  for (auto& c : liveControllers()) {
    auto p = c->pending();
    out.insert(out.end(), p.begin(), p.end());
  }
  std::sort(out.begin(), out.end(), [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
  return out;
}

}  // namespace lumeno::platform
