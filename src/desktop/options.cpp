// options.cpp: flag parsing without a library.
#include "desktop/options.h"

#include <cerrno>
#include <cstdlib>

namespace lumeno::desktop {

std::string helpText() {
  return "usage: lumeno [OPTIONS]\n"
         "       lumeno remind              deliver a due reminder and exit\n"
         "\n"
         "Lumeno, a word game in Brazilian Portuguese and English.\n"
         "\n"
         "  --data-dir DIR       where saves live (default $XDG_DATA_HOME/lumeno,\n"
         "                       or ~/.local/share/lumeno)\n"
         "  --pack FILE          the resource pack (default: found beside the program)\n"
         "  --text               play in the terminal instead of a window\n"
         "  --script FILE        play a scenario script headless; exit 0 when every\n"
         "                       expectation holds, 1 otherwise (in a folder of its\n"
         "                       own unless --data-dir names one)\n"
         "  --screenshot OUT.png render one frame of a screen to a PNG and exit; with\n"
         "                       --script, the frame after the script's last line\n"
         "  --screen NAME        the screen for --screenshot (default: the first); the\n"
         "                       level and theme screens play in their own language\n"
         "  --level N            the level to show with --screenshot, in the screen's\n"
         "                       language (default: saved)\n"
         "  --night              the night theme with --screenshot (default: day)\n"
         "  --panel NAME         also show that element (and what holds it) with\n"
         "                       --screenshot; ad:interstitial, ad:rewarded or\n"
         "                       ad:banner draws a house advertisement on top\n"
         "  --size WxH           window or screenshot size (default 540x960)\n"
         "  --ads=house|none     house advertisements always fill, or never (default house)\n"
         "  --debug              show the reset button on the language screen and\n"
         "                       print the game's debug lines on stderr\n"
         "  --version            print the version and exit\n"
         "  -h, --help           print this help and exit\n"
         "\n"
         "In the window, Ctrl+Q quits.\n"
         "\n"
         "LUMENO_PACK names the resource pack when --pack does not; LUMENO_TIMING=1\n"
         "prints how long the window took from start to its first picture.\n";
}

namespace {

bool parseInt(const std::string& s, int lo, int hi, int& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0 || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

bool parseOptions(int argc, char** argv, Options& out, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool hasInline = false;
    if (arg.rfind("--", 0) == 0) {
      auto eq = arg.find('=');
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasInline = true;
      }
    }
    auto next = [&](std::string& target) {
      if (hasInline) {
        target = value;
        return true;
      }
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      target = argv[++i];
      return true;
    };
    // A path or a name given as "" would quietly mean the default (the real
    // data folder, say), so it is a wrong command line.
    auto nextNonEmpty = [&](std::string& target) {
      if (!next(target)) return false;
      if (target.empty()) error = arg + " needs a value that is not empty";
      return !target.empty();
    };
    auto noValue = [&] {
      if (hasInline) error = arg + " takes no value";
      return !hasInline;
    };
    if (arg == "--help" || arg == "-h") {
      if (!noValue()) return false;
      out.help = true;
    } else if (arg == "--version") {
      if (!noValue()) return false;
      out.version = true;
    } else if (arg == "--text") {
      if (!noValue()) return false;
      out.text = true;
    } else if (arg == "--night") {
      if (!noValue()) return false;
      out.night = true;
    } else if (arg == "--debug") {
      if (!noValue()) return false;
      out.debug = true;
    } else if (arg == "--data-dir") {
      if (!nextNonEmpty(out.dataDir)) return false;
    } else if (arg == "--pack") {
      if (!nextNonEmpty(out.pack)) return false;
    } else if (arg == "--script") {
      if (!nextNonEmpty(out.script)) return false;
    } else if (arg == "--screenshot") {
      if (!nextNonEmpty(out.screenshot)) return false;
    } else if (arg == "--screen") {
      if (!nextNonEmpty(out.screen)) return false;
    } else if (arg == "--panel") {
      if (!nextNonEmpty(out.panel)) return false;
    } else if (arg == "--level") {
      std::string v;
      if (!next(v)) return false;
      if (!parseInt(v, -100000, 100000, out.level)) {
        error = "--level needs a whole number, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--size") {
      std::string v;
      if (!next(v)) return false;
      auto x = v.find('x');
      if (x == std::string::npos || !parseInt(v.substr(0, x), 90, 8000, out.width) ||
          !parseInt(v.substr(x + 1), 160, 8000, out.height)) {
        error =
            "--size needs WIDTHxHEIGHT with a width of 90 to 8000 and a height of 160 to 8000 pixels, such as "
            "540x960, not \"" +
            v + "\"";
        return false;
      }
    } else if (arg == "--ads") {
      if (!next(out.ads)) return false;
      if (out.ads != "house" && out.ads != "none") {
        error = "--ads must be house or none";
        return false;
      }
    } else if (arg.rfind("-", 0) == 0) {
      error = "unknown option " + arg + " (see lumeno --help)";
      return false;
    } else {
      out.command.push_back(arg);
    }
  }
  if (!out.command.empty() && out.command[0] != "remind") {
    error = "unknown command " + out.command[0] + " (see lumeno --help)";
    return false;
  }
  return true;
}

}  // namespace lumeno::desktop
