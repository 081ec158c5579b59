// options.h: the lumeno command line.
#pragma once

#include <string>
#include <vector>

namespace lumeno::desktop {

struct Options {
  std::string dataDir;            // --data-dir; default: defaultDataFolder()
  std::string pack;               // --pack; default: found beside the program
  std::string script;             // --script FILE
  bool text = false;              // --text
  std::string screenshot;         // --screenshot OUT.png
  std::string screen;             // --screen NAME (with --screenshot)
  int level = 0;                  // --level N (with --screenshot), 0 for the saved level
  bool night = false;             // --night (with --screenshot)
  std::string panel;              // --panel NAME (with --screenshot): show a panel element
  std::string ads = "house";      // --ads=house|none
  bool debug = false;             // --debug
  int width = 540, height = 960;  // --size WxH
  bool help = false;
  bool version = false;
  std::vector<std::string> command;  // a subcommand such as "remind"
};

// Parses argv; on a bad flag returns false and sets error to one line.
bool parseOptions(int argc, char** argv, Options& out, std::string& error);
std::string helpText();

}  // namespace lumeno::desktop
