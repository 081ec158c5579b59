// reminders_test.cpp: the desktop's pending-reminder file and the delivery of due ones,
// without a notification server: the show step is the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "services/reminders.h"
#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/utf.h"

namespace lumeno {
namespace {

using platform::LocalDateTime;
using services::DesktopNotifications;
using services::PendingReminder;

// Owns one temporary folder for the length of a test or loop round. It is declared ahead of the
// services that write into it, so it is destroyed after them and removes what they left.
struct Folder {
  Folder() : path(driver::makeTempFolder()) {}
  ~Folder() { driver::removeFolder(path); }
  // Joins without adding a separator, so the name has to fit directly after the folder path.
  std::string file(const std::string& name) const { return path + name; }
  std::string path;
};

// The fixed values matter to other tests. The malformed-file test searches the encoded text for
// "Let's" and "largeIcon=large2", and the icon test stores pack entries named after "small" and
// "large2".
platform::Notification reminderAt(LocalDateTime fire, std::u16string text = u"Let's have fun with words?") {
  platform::Notification n;
  n.channel = "default_channel";
  n.title = u"Lumeno";
  n.text = std::move(text);
  n.smallIcon = "small";
  n.largeIcon = "large2";
  n.fireTime = fire;
  return n;
}

// Every field, so a mismatch shows which one.
std::string describe(const platform::Notification& n) {
  // The seconds are appended without padding, so 04:30:15 ends in ":15" and 20:00:00 ends in ":0".
  // Importance belongs to PendingReminder, not to the notification, so tests that care about it
  // check it separately.
  return n.channel + " | " + platform::u8(n.title) + " | " + platform::u8(n.text) + " | " + n.smallIcon + " | " +
         n.largeIcon + " | " + platform::formatMinute(n.fireTime) + ":" + std::to_string(n.fireTime.second);
}

std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(DesktopReminders, TheStoreKeepsOneReminderAcrossRunsAndCancelsIt) {
  Folder dir;
  std::vector<std::string> log;
  {
    // The inner scope destroys this service before the file is read back, so nothing it held in
    // memory can help the second one.
    DesktopNotifications service(dir.path, nullptr, [&](const std::string& l) { log.push_back(l); });
    // Importance 2 differs from the 3 that an unregistered channel gets, so finding 2 later proves
    // that the registered value was used.
    platform::NotificationChannel quiet{"default_channel", u"Default Channel", u"Generic Notification", 2};
    service.registerChannel(quiet);
    service.send(reminderAt({2026, 1, 5, 20, 0, 0}));
    // Awkward text survives the file: accents, a line break, a backslash, an '='.
    service.send(reminderAt({2026, 1, 6, 4, 30, 15}, u"Você sabia?\nx = a\\b"));
  }
  // This service registers no channel, so the importance of 2 expected below has to come from the
  // file. Of the two reminders sent, only the second may be pending: a new send replaces the
  // earlier one.
  DesktopNotifications later(dir.path, nullptr, {});
  auto pending = later.pending();
  ASSERT_TRUE(pending);
  EXPECT_EQ(describe(pending->notification), describe(reminderAt({2026, 1, 6, 4, 30, 15}, u"Você sabia?\nx = a\\b")));
  EXPECT_EQ(pending->importance, 2);
  later.cancelAll();
  EXPECT_FALSE(later.pending());
  EXPECT_FALSE(platform::fileExists(dir.file(services::kReminderFile)));
  later.cancelAll();  // nothing pending: nothing to complain about
  // Only the first service writes to this log, so the check says that registering the channel and
  // both sends raised no complaint, awkward text included.
  EXPECT_TRUE(log.empty());
}

TEST(DesktopReminders, AReminderOnAnUnknownChannelHasTheDefaultImportance) {
  Folder dir;
  DesktopNotifications service(dir.path, nullptr, {});
  auto n = reminderAt({2026, 1, 5, 20, 0, 0});
  n.channel = "other";
  // No channel has been registered at all here, so the service has nothing to look "other" up in
  // and falls back to 3.
  service.send(n);
  ASSERT_TRUE(service.pending());
  EXPECT_EQ(service.pending()->importance, 3);
}

TEST(DesktopReminders, AMalformedFileIsRefusedWithAReason) {
  PendingReminder good{reminderAt({2026, 1, 5, 20, 0, 0}), 3};
  const std::string text = services::encodeReminder(good);
  std::string error;
  // The untouched text must decode first. Otherwise every case below could be refused for a reason
  // that has nothing to do with its one change.
  ASSERT_TRUE(services::decodeReminder(text, error)) << error;
  // Changes the first occurrence in a copy, leaving the good text for the next case. The searched
  // piece must be present: with no match, find gives npos and std::string::replace throws
  // std::out_of_range.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = text;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Each entry breaks one rule of the format. The date case keeps the right shape, but February 30
  // does not exist, so matching digits and separators is not enough to accept it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"another header", replaced("lumeno reminder 1", "lumeno reminder 2")},
      {"cut off", text.substr(0, text.size() - 1)},
      {"a missing key", replaced("largeIcon=large2\n", "")},
      {"an unknown key", text + "sound=ding\n"},
      {"a key twice", text + "title=Again\n"},
      {"not a date", replaced("2026-01-05T20:00:00", "2026-02-30T20:00:00")},
      {"a bad escape", replaced("Let's", "Let\\q")},
      {"a line without a key", text + "just words\n"},
      {"a bad importance", replaced("importance=3", "importance=high")},
  };
  for (const auto& [what, bad] : cases) {
    // A fresh string for each case, so a reason left by an earlier refusal cannot satisfy the
    // check that this one gave its own.
    std::string why;
    EXPECT_FALSE(services::decodeReminder(bad, why)) << what;
    EXPECT_FALSE(why.empty()) << what;
  }
}

TEST(DesktopReminders, OnlyADueReminderIsShownAndThenRemoved) {
  struct Case {
    LocalDateTime now;
    bool due;
  };
  const LocalDateTime fire{2026, 1, 6, 4, 30, 0};
  // The cases close in on the limit: 04:29:59 is one second early and not due, while 04:30:00
  // itself is due. A reminder does not expire either, since one almost a year late is still shown.
  const Case cases[] = {
      {{2026, 1, 5, 20, 30, 0}, false}, {{2026, 1, 6, 4, 29, 59}, false}, {{2026, 1, 6, 4, 30, 0}, true},
      {{2026, 1, 6, 4, 31, 0}, true},   {{2027, 1, 1, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::formatMinute(c.now) + ":" + std::to_string(c.now.second));
    Folder dir;
    // The temporary service is gone by the end of this statement, so delivery has only the folder
    // to work from.
    DesktopNotifications(dir.path, nullptr, {}).send(reminderAt(fire));
    std::vector<PendingReminder> shown;
    // The show step answers with an empty string for success and with a reason for failure.
    // Delivery decides by that answer whether the reminder is finished.
    auto report = services::deliverDueReminders(dir.path, c.now, [&](const PendingReminder& r, const std::string&) {
      shown.push_back(r);
      return std::string();
    });
    EXPECT_EQ(report.shown, c.due ? 1 : 0);
    EXPECT_EQ(report.problem, "");
    EXPECT_EQ(shown.size(), c.due ? 1u : 0u);
    if (c.due) {
      EXPECT_EQ(describe(shown[0].notification), describe(reminderAt(fire)));
    }
    // Read through a new service, so this is the state on disk: a reminder that was due is gone,
    // and one that was not due still waits.
    EXPECT_EQ(DesktopNotifications(dir.path, nullptr, {}).pending().has_value(), !c.due);
  }
}

TEST(DesktopReminders, AReminderThatCannotBeShownStaysForTheNextRun) {
  Folder dir;
  DesktopNotifications(dir.path, nullptr, {}).send(reminderAt({2026, 1, 5, 20, 0, 0}));
  const LocalDateTime now{2026, 1, 5, 21, 0, 0};
  // A non-empty answer means the reminder was not shown. It must not count as shown, and its text
  // has to reach the report's problem.
  auto refused = services::deliverDueReminders(
      dir.path, now, [](const PendingReminder&, const std::string&) { return std::string("no server"); });
  EXPECT_EQ(refused.shown, 0);
  EXPECT_NE(refused.problem.find("no server"), std::string::npos);
  int calls = 0;
  // Runs again at the same time of day, so the reminder can only be shown if the refused attempt
  // left it in place. Counting calls also proves that it is offered once, not twice.
  auto next = services::deliverDueReminders(dir.path, now, [&](const PendingReminder&, const std::string&) {
    ++calls;
    return std::string();
  });
  EXPECT_EQ(next.shown, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(DesktopNotifications(dir.path, nullptr, {}).pending());
}

TEST(DesktopReminders, AReminderScheduledWhileOneIsShownIsKept) {
  Folder dir;
  const auto newer = reminderAt({2026, 1, 6, 5, 0, 0});
  // Both outcomes matter. After a success, delivery must not remove the newer reminder along with
  // the old one; after a failure, it must not put the old one back over the newer.
  for (bool shownOk : {true, false}) {
    SCOPED_TRACE(shownOk ? "shown" : "not shown");
    // In the second round this also replaces the newer reminder that the first round left in the
    // folder, so both rounds start with the old one due.
    DesktopNotifications(dir.path, nullptr, {}).send(reminderAt({2026, 1, 5, 20, 0, 0}));
    services::deliverDueReminders(dir.path, {2026, 1, 5, 21, 0, 0}, [&](const PendingReminder&, const std::string&) {
      // The player starts the game right now: it cancels and schedules anew.
      DesktopNotifications game(dir.path, nullptr, {});
      game.cancelAll();
      game.send(newer);
      return std::string(shownOk ? "" : "no server");
    });
    auto pending = DesktopNotifications(dir.path, nullptr, {}).pending();
    ASSERT_TRUE(pending);
    EXPECT_EQ(describe(pending->notification), describe(newer));
    // The claimed copy must be gone in both outcomes, because a later delivery would take a
    // leftover for an interrupted one and bring the old reminder back.
    EXPECT_FALSE(platform::fileExists(dir.file(std::string(services::kReminderFile) + ".delivering")));
  }
}

TEST(DesktopReminders, AnInterruptedDeliveryPutsItsReminderBack) {
  Folder dir;
  const auto reminder = reminderAt({2026, 1, 5, 20, 0, 0});
  const std::string claimed = dir.file(std::string(services::kReminderFile) + ".delivering");
  // Sets up what a delivery that stopped halfway leaves behind: the reminder exists only under its
  // claimed name, and there is no ordinary reminder file.
  ASSERT_EQ(platform::writeFileAtomic(claimed,
                                      [&] {
                                        std::string t = services::encodeReminder({reminder, 3});
                                        return std::vector<std::uint8_t>(t.begin(), t.end());
                                      }()),
            "");
  int calls = 0;
  // One call has to do both jobs, recovering the claimed reminder and then showing it, since it is
  // already an hour overdue.
  auto report = services::deliverDueReminders(dir.path, {2026, 1, 5, 21, 0, 0},
                                              [&](const PendingReminder& r, const std::string&) {
                                                ++calls;
                                                EXPECT_EQ(describe(r.notification), describe(reminder));
                                                return std::string();
                                              });
  EXPECT_EQ(report.shown, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(platform::fileExists(claimed));
  EXPECT_FALSE(platform::fileExists(dir.file(services::kReminderFile)));
}

TEST(DesktopReminders, AnUnreadableFileIsKeptAsideAndNothingIsShown) {
  Folder dir;
  const std::string path = dir.file(services::kReminderFile);
  // Five bytes without the header that an encoded reminder starts with, so decoding fails whatever
  // the time is.
  ASSERT_EQ(platform::writeFileAtomic(path, {'h', 'e', 'l', 'l', 'o'}), "");
  bool called = false;
  auto report =
      services::deliverDueReminders(dir.path, {2030, 1, 1, 0, 0, 0}, [&](const PendingReminder&, const std::string&) {
        called = true;
        return std::string();
      });
  EXPECT_FALSE(called);
  EXPECT_EQ(report.shown, 0);
  EXPECT_NE(report.problem.find("unreadable"), std::string::npos);
  EXPECT_FALSE(platform::fileExists(path));
  // The content must survive the move, so that the file can still be examined under its new name.
  EXPECT_EQ(textOf(*platform::readFile(path + ".unreadable-1")), "hello");
}

TEST(DesktopReminders, AFifoOrAHugeFileInPlaceOfTheReminderIsKeptAsideWithoutBlocking) {
  for (bool fifo : {true, false}) {
    Folder dir;
    const std::string path = dir.file(services::kReminderFile);
    if (fifo) {
      // Opening a FIFO for reading normally waits until something opens it for writing, and
      // nothing here ever does.
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    } else {
      ASSERT_EQ(platform::writeFileAtomic(path, {}), "");
      // Grows the empty file to 2^30 bytes, 1 GiB, without writing any data. It is a regular file,
      // so a check of the file type alone would not catch it.
      std::filesystem::resize_file(path, std::uintmax_t{1} << 30);
    }
    alarm(20);  // a blocking open fails the test instead of hanging it
    services::DesktopNotifications notifications(dir.path, nullptr, nullptr);
    // Looking for a pending reminder must cope with the same file, and must leave it where it is
    // for the delivery below to report and move.
    EXPECT_FALSE(notifications.pending()) << fifo;
    bool called = false;
    auto report =
        services::deliverDueReminders(dir.path, {2030, 1, 1, 0, 0, 0}, [&](const PendingReminder&, const std::string&) {
          called = true;
          return std::string();
        });
    // Cancels the timer. Left running, its signal would end the whole test process during some
    // later test.
    alarm(0);
    EXPECT_FALSE(called) << fifo;
    EXPECT_NE(report.problem.find("unreadable"), std::string::npos) << report.problem;
    EXPECT_FALSE(platform::fileExists(path)) << fifo;
    // Compares the type and never opens the file, so the check itself cannot block on the FIFO. It
    // also shows that the original was moved, not replaced by a copy of its content.
    EXPECT_EQ(std::filesystem::status(path + ".unreadable-1").type(),
              fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::regular);
  }
}

TEST(DesktopReminders, TheIconsComeOutOfThePackForTheNotificationServer) {
  Folder dir;
  platform::ResourcePack pack;
  pack.put("art/notify/small", "<svg>small</svg>");
  pack.put("art/notify/large2", "<svg>large2</svg>");
  // The service gets the pack's address, so the entries put into the pack further down are seen by
  // later sends.
  DesktopNotifications service(dir.path, &pack, {});
  auto n = reminderAt({2026, 1, 5, 20, 0, 0});
  service.send(n);
  // Sending is what exports the images: each becomes an .svg file in the icon folder, where
  // reminderIcon then finds it by name.
  const std::string large = dir.file(std::string(services::kReminderIconFolder) + "/large2.svg");
  EXPECT_EQ(textOf(*platform::readFile(large)), "<svg>large2</svg>");
  EXPECT_EQ(services::reminderIcon(dir.path, "large2"), large);
  EXPECT_EQ(services::reminderIcon(dir.path, "small"),
            dir.file(std::string(services::kReminderIconFolder) + "/small.svg"));
  // Not in the pack, or not a plain name: handed over as a theme icon name.
  EXPECT_EQ(services::reminderIcon(dir.path, "large"), "large");
  n.largeIcon = "../escape";
  // The pack really holds this entry, so a lookup alone would succeed and the name itself has to
  // be refused. Joined to the icon folder, "../escape.svg" would land one level up, which is the
  // path checked below.
  pack.put("art/notify/../escape", "<svg/>");
  service.send(n);
  EXPECT_FALSE(platform::fileExists(dir.path + "/escape.svg"));
  EXPECT_EQ(services::reminderIcon(dir.path, "../escape"), "../escape");
  EXPECT_EQ(services::reminderIcon(dir.path, ""), "");
  // A changed image is exported again.
  pack.put("art/notify/large2", "<svg>new</svg>");
  n.largeIcon = "large2";
  // The file already exists from the first send, so an export that skipped existing files would
  // leave the old image here.
  service.send(n);
  EXPECT_EQ(textOf(*platform::readFile(large)), "<svg>new</svg>");
}

}  // namespace
}  // namespace lumeno
