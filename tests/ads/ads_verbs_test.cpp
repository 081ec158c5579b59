// ads_verbs_test.cpp: the script verbs that drive the fake ads service refuse what cannot be.
#include <gtest/gtest.h>

#include "driver/script.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

TEST(AdsVerbs, MisusesFailTheLineWithAReason) {
  struct Case {
    const char* script;
    const char* message;  // part of the failure
    const char* actual;   // of a failed expectation, or ""
  } cases[] = {
      {"start\nfake ads rewarded earn", "no rewarded ad is showing", ""},
      {"start\nfake ads interstitial close", "no interstitial ad is showing", ""},
      {"start\nfake ads banner close", "usage: fake ads", ""},
      {"start\nfake ads interstitial earn", "usage: fake ads", ""},
      {"start\nfake ads video load ok", "usage: fake ads", ""},
      {"start\nfake ads rewarded load maybe", "usage: fake ads", ""},
      {"start\nexpect ad shown video", "not an ad kind: video", ""},
      {"start\nexpect ad shown interstitial", "expectation failed", "no full-screen ad shown"},
      {"fake ads banner load ok\nstart\nwait 30.1\nexpect ad none", "expectation failed", "banner shown"},
      {"start\nexpect ad shown banner", "expectation failed", "no banner shown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    driver::Headless h(test_support::realPack());
    auto result = driver::runScript(h, c.script);
    ASSERT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_EQ(result.actual, c.actual);
  }
}

}  // namespace
}  // namespace lumeno
