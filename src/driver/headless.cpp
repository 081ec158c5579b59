// headless.cpp: fakes, a temporary data folder and the real engine.
#include "driver/headless.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "services/unicode_lower.h"
#include "game/game.h"
#include "platform/utf.h"

namespace lumeno::driver {

namespace fs = std::filesystem;

std::string makeTempFolder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/lumeno-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw DriverError("cannot make a temporary data folder");
  return buf.data();
}

void removeFolder(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

Headless::Headless(const platform::ResourcePack& pack, std::string dataFolder,
                   std::function<void(platform::ControllerRegistry&)> registerControllers)
    : pack_(pack), dataFolder_(std::move(dataFolder)), register_(std::move(registerControllers)) {
  if (dataFolder_.empty()) {
    dataFolder_ = makeTempFolder();
    ownsFolder_ = true;
  }
  system_ =
      std::make_unique<platform::FakeSystem>(dataFolder_, [](std::u16string_view s) { return services::icuLower(s); });
  ads_ = std::make_unique<platform::FakeAds>();
  notifications_ = std::make_unique<platform::FakeNotifications>();
  build();
}

Headless::~Headless() {
  engine_.reset();
  store_.reset();
  folder_.reset();
  if (ownsFolder_) removeFolder(dataFolder_);
}

void Headless::build() {
  engine_.reset();
  store_.reset();
  // Opened again as a start-up would: a group of saves cut short is finished
  // first. Unlocked, so a test may run several games on one folder.
  folder_.reset();
  folder_ = std::make_unique<platform::DataFolder>();
  std::string why;
  if (folder_->open(dataFolder_, platform::DataFolder::Locking::None, why,
                    [this](const std::string& line) { system_->warn(line); }) == platform::DataFolder::Opened::Failed)
    system_->warn(why);
  store_ = std::make_unique<platform::FileKeyValueStore>(dataFolder_ + game::kStoreFile,
                                                         [this](const std::string& line) { system_->debugLog(line); });
  registry_ = std::make_unique<platform::ControllerRegistry>();
  verbs_.clear();
  if (register_) {
    register_(*registry_);
    firstScreen_.clear();
  } else {
    firstScreen_ = game::registerGame(*registry_, &verbs_);
  }
  platform::Services services;
  services.system = system_.get();
  services.store = store_.get();
  services.ads = ads_.get();
  services.notifications = notifications_.get();
  engine_ = std::make_unique<platform::Engine>(services, pack_, *registry_);
}

void Headless::restart() { build(); }

void Headless::start() {
  if (firstScreen_.empty()) throw DriverError("this driver has no game to start");
  engine_->requestScreen(firstScreen_);
}

void Headless::open(const std::string& screen) {
  try {
    engine_->requestScreen(screen);
  } catch (const platform::LayoutError& e) {
    throw DriverError(e.what());
  } catch (const std::logic_error& e) {
    throw DriverError(std::string("screen ") + screen + ": " + e.what());
  }
}

platform::Element& Headless::element(const std::string& name) {
  platform::Element* e = engine_->find(name);
  if (!e) throw DriverError("no element named '" + name + "' on screen '" + engine_->screenName() + "'");
  return *e;
}

void Headless::type(const std::string& input, const std::u16string& text) {
  platform::Element& e = element(input);
  if (e.kind() != platform::ElementKind::TextInput)
    throw DriverError("'" + input + "' is a " + platform::kindName(e.kind()) + ", not a text input");
  if (!e.shown()) throw DriverError("text input '" + input + "' is hidden");
  e.text.clear();
  e.typeText(text);
}

void Headless::queuePress(const std::string& button) { queuePress(element(button)); }

void Headless::queuePress(platform::Element& e) {
  if (e.kind() != platform::ElementKind::Button)
    throw DriverError("'" + e.name() + "' is a " + platform::kindName(e.kind()) + ", not a button");
  if (!e.shown()) throw DriverError("button '" + e.name() + "' is hidden");
  engine_->queuePress(e);
}

void Headless::press(const std::string& button) { press(element(button)); }

void Headless::press(platform::Element& button) {
  queuePress(button);
  engine_->pumpInput();
}

void Headless::setFps(int fps) {
  if (fps < 1 || fps > 1000) throw DriverError("frames per second must be 1 to 1000");
  fps_ = fps;
}

void Headless::advance(double seconds) { advance(seconds, fps_); }

void Headless::advance(double seconds, int fps) {
  if (!(seconds >= 0) || seconds > 1e7) throw DriverError("cannot wait that long");
  // Whole frames of 1/fps; a remainder becomes one shorter last frame.
  const double step = 1.0 / fps;
  auto frames = static_cast<long long>(std::floor(seconds * fps + 1e-9));
  for (long long i = 0; i < frames; ++i) engine_->frame(static_cast<float>(step));
  double rest = seconds - static_cast<double>(frames) * step;
  if (rest > 1e-9) engine_->frame(static_cast<float>(rest));
}

std::u16string Headless::text(const std::string& name) { return element(name).text; }
int Headless::fontSize(const std::string& name) { return element(name).fontSize; }
bool Headless::visible(const std::string& name) { return element(name).shown(); }
float Headless::fill(const std::string& name) { return element(name).fillAmount; }

platform::SoundState Headless::sound(const std::string& name) {
  platform::Element& e = element(name);
  if (!e.sound) throw DriverError("'" + name + "' has no sound source");
  return e.sound->state;
}

}  // namespace lumeno::driver
