// in_child.h: a test body run in a child process, for limits, signals and
// users the test process must not keep.
#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lumeno {

// What a test run in a child process found wrong, one line each; a child
// cannot report through the test framework.
struct Findings {
  std::string lines;
  void expect(bool ok, const std::string& what) {
    if (!ok) lines += what + "\n";
  }
};

// Runs body in a child process, for limits and signals the test process must
// not keep, and returns its findings.
inline std::string inChild(const std::function<void(Findings&)>& body) {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(out[0]);
    Findings f;
    try {
      body(f);
    } catch (const std::exception& e) {
      f.expect(false, std::string("threw: ") + e.what());
    }
    std::size_t done = 0;
    while (done < f.lines.size()) {
      ssize_t n = write(out[1], f.lines.data() + done, f.lines.size() - done);
      if (n <= 0) _exit(2);
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  close(out[1]);
  std::string found;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) found.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    found += "the child died (status " + std::to_string(status) + ")\n";
  return found;
}

// Root reads and writes anywhere: as root, hands folder over to nobody and
// becomes nobody, so permissions hold as they do for a player.
inline void becomeOrdinaryUser(Findings& f, const std::string& folder) {
  if (geteuid() != 0) return;
  const uid_t nobody = 65534;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    f.expect(lchown(e.path().c_str(), nobody, nobody) == 0, "cannot hand over " + e.path().string());
  f.expect(chown(folder.c_str(), nobody, nobody) == 0 && setgroups(0, nullptr) == 0 &&
               setresgid(nobody, nobody, nobody) == 0 && setresuid(nobody, nobody, nobody) == 0,
           "cannot become an ordinary user");
}

}  // namespace lumeno
