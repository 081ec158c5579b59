// text_mode.cpp: the game in a terminal, read line by line, in real time.
#include <poll.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "desktop/frontends.h"
#include "desktop/run_common.h"
#include "view/scene_queries.h"
#include "view/text_view.h"
#include "desktop/text/text_command.h"
#include "platform/utf.h"

namespace lumeno::desktop {

namespace {

using Clock = std::chrono::steady_clock;

class TextSession {
 public:
  explicit TextSession(const RunContext& context) : game_(context), last_(Clock::now()) {}

  int run() {
    std::fputs(textHelp(), stdout);
    game_.start();
    show();
    std::string pending;  // bytes of a line still being typed
    bool eof = false;
    while (true) {
      // Time goes on while the player thinks: wake every 100 ms to tick.
      pollfd in{STDIN_FILENO, POLLIN, 0};
      int ready = poll(&in, 1, 100);
      tick();
      if (ready > 0) {
        char buf[4096];
        ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n > 0) {
          pending.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
          eof = true;
        }
      } else if (ready < 0 && errno != EINTR) {
        eof = true;
      }
      for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
        std::string line = pending.substr(0, nl);
        pending.erase(0, nl + 1);
        if (!handle(line)) return 0;
      }
      if (eof) {
        if (!pending.empty()) handle(pending);
        show();
        return 0;
      }
      show();
    }
  }

 private:
  void tick() {
    auto now = Clock::now();
    double seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    game_.engine().frame(static_cast<float>(seconds));
  }

  // Prints the screen when something but the clock changed; while only the
  // clock runs, a screen reader hears the time at 30 and 10 seconds left.
  const view::TextView& show() {
    const platform::Screen* screen = game_.engine().screen();
    std::uint64_t serial = screen ? screen->serial : 0;
    if (serial != serial_) {
      numbers_.forget();
      serial_ = serial;
    }
    // What changed unasked comes first, in a line of its own: it happened
    // before the screen it leads to.
    for (const std::u16string& line : game_.engine().takeAnnouncements()) say(platform::u8(line));
    view_ = view::formatScreen(game_.engine(), &numbers_);
    int seconds = view::clockSeconds(view_.clock);
    if (view_.steady != printed_) {
      std::fputs(("\n" + view_.text).c_str(), stdout);
      std::fflush(stdout);
      printed_ = view_.steady;
    } else if (seconds >= 0 && shownSeconds_ >= 0 && seconds < shownSeconds_) {
      for (int mark : {30, 10})
        if (seconds <= mark && shownSeconds_ > mark) {
          say(view_.clock);
          break;
        }
    }
    shownSeconds_ = seconds;
    return view_;
  }

  void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  }

  void pressNow(platform::Element& button) {
    platform::Engine& engine = game_.engine();
    engine.queuePress(button);
    engine.pumpInput();
    // A screen the press opened fills its labels in its first frame.
    engine.frame(0);
  }

  // Returns false when the player asked to quit.
  bool handle(const std::string& line) {
    const view::TextView& view = show();  // numbers refer to what is on screen now
    TextCommand cmd = parseTextCommand(line);
    platform::Engine& engine = game_.engine();
    switch (cmd.kind) {
      case TextCommand::Kind::None: break;
      case TextCommand::Kind::Quit: return false;
      case TextCommand::Kind::Help: say(textHelp()); break;
      case TextCommand::Kind::Invalid: say(cmd.text); break;
      case TextCommand::Kind::Press:
        if (platform::Element* button = view.button(cmd.number)) {
          pressNow(*button);
        } else {
          say("no button " + line + " on this screen");
        }
        break;
      case TextCommand::Kind::Time: say(view.clock.empty() ? "no clock on this screen" : view.clock); break;
      case TextCommand::Kind::Type:
        if (!view.input) {
          say("there is no text input on this screen");
          break;
        }
        view.input->text.clear();
        view.input->typeText(platform::u16(cmd.text));
        if (platform::Element* ok = cmd.submit ? view::enterButton(engine.drawRoots()) : nullptr) pressNow(*ok);
        break;
      case TextCommand::Kind::Wait: {
        constexpr double kStep = 1.0 / 60;
        for (double left = cmd.seconds; left > 1e-9; left -= kStep)
          engine.frame(static_cast<float>(std::min(left, kStep)));
        last_ = Clock::now();
        break;
      }
    }
    return true;
  }

  DesktopGame game_;
  Clock::time_point last_;
  view::TextView view_;
  std::string printed_;          // the steady part of the screen last printed
  int shownSeconds_ = -1;        // the clock when last looked at; -1 without one
  view::ButtonNumbers numbers_;  // of the screen with that serial
  std::uint64_t serial_ = 0;
};

}  // namespace

int runText(const RunContext& context) { return TextSession(context).run(); }

}  // namespace lumeno::desktop
