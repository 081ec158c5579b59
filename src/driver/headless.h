// headless.h: the game without a window, for tests, scripts and screenshots.
//
// Runs the real engine and game over fakes for every service, on a data
// folder of its own (a fresh temporary one unless given, removed with the
// driver). Time only moves when advance() says so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "platform/resource_pack.h"
#include "platform/script.h"

namespace lumeno::driver {

// A driver call that cannot be done: a missing or hidden element, a bad screen.
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Headless final : public platform::ScriptHost {
 public:
  // Registers the game's controllers, or only what registerControllers adds
  // when it is given (engine tests bring their own).
  explicit Headless(const platform::ResourcePack& pack, std::string dataFolder = {},
                    std::function<void(platform::ControllerRegistry&)> registerControllers = {});
  ~Headless() override;

  // ScriptHost
  platform::Engine& engine() override { return *engine_; }
  platform::FakeSystem& system() override { return *system_; }
  platform::FakeAds& ads() override { return *ads_; }
  platform::FakeNotifications& notifications() override { return *notifications_; }
  platform::KeyValueStore& store() override { return *store_; }
  const std::string& dataFolder() const override { return dataFolder_; }
  void restart() override;
  void start() override;
  void advance(double seconds) override;
  platform::Element& element(const std::string& name) override;

  // Opens a screen by name at once.
  void open(const std::string& screen);
  // Replaces the text of a text input, as a player clearing it and typing.
  void type(const std::string& input, const std::u16string& text);
  // Presses a button by name; a missing, hidden or non-button element is an error.
  void press(const std::string& button);
  // Presses a button already found, as a tap that reached it: the same checks
  // as by name, without looking the name up again.
  void press(platform::Element& button);
  // Queues a press without handling it (input waits for the next frame).
  void queuePress(const std::string& button);
  // Runs `seconds` of virtual time in frames of 1/fps (the last one shorter).
  void advance(double seconds, int fps);
  void setFps(int fps);
  int fps() const { return fps_; }

  std::u16string text(const std::string& name);
  int fontSize(const std::string& name);
  bool visible(const std::string& name);
  float fill(const std::string& name);
  platform::SoundState sound(const std::string& name);
  std::vector<platform::PendingCall> pending() const { return engine_->pendingCalls(); }
  std::string screenName() const { return engine_->screenName(); }
  const std::vector<platform::ScriptVerb>& gameVerbs() const { return verbs_; }
  int storeWrites() const { return store_->writes(); }

 private:
  void queuePress(platform::Element& button);

  void build();

  const platform::ResourcePack& pack_;
  std::string dataFolder_;
  bool ownsFolder_ = false;
  std::function<void(platform::ControllerRegistry&)> register_;
  std::string firstScreen_;
  int fps_ = 60;
  std::vector<platform::ScriptVerb> verbs_;
  std::unique_ptr<platform::FakeSystem> system_;
  std::unique_ptr<platform::FakeAds> ads_;
  std::unique_ptr<platform::FakeNotifications> notifications_;
  std::unique_ptr<platform::DataFolder> folder_;
  std::unique_ptr<platform::FileKeyValueStore> store_;
  std::unique_ptr<platform::ControllerRegistry> registry_;
  std::unique_ptr<platform::Engine> engine_;
};

// A fresh empty folder under $TMPDIR (or /tmp).
std::string makeTempFolder();
void removeFolder(const std::string& path);

}  // namespace lumeno::driver
