// The start-up services and outside links: the attribution start follows the ads consent, the
// consent question asks once, and links open exactly the address they carry, http(s) only.
#include "TestFiles.h"
#include "game/GameFixture.h"

#include "engine/core/UrlOpener.h"
#include "missions/ConsentQuestion.h"
#include "missions/Link.h"
#include "missions/MoreGames.h"
#include "missions/TInit.h"
#include "services/AdsConsent.h"
#include "services/Attribution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using services::AdsConsent;
using services::Attribution;
using services::ConsentStatus;

// Runs the game from a small project written to disk, whose menu scene puts the question, the
// attribution start and the two link components on plain objects. The tests then drive those
// components directly and read the stored answer, the attribution instance or the captured log.
class StartupServicesTest : public gametest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    root_ = testfiles::freshTestFolder("startup");
    testfiles::writeText(root_, "project.json", "{}");
    testfiles::writeText(root_, "build.json", R"({"scenes":[{"name":"Menu","kind":"menu","file":"scenes/menu.json"}]})");
    // The answer event calls InitAttribution on the same object, so the attribution start hangs on
    // the question alone. The Question child starts inactive, so a test that sees it active knows
    // the component showed it.
    testfiles::writeText(root_, "scenes/menu.json", R"({"objects":[
      {"name": "Consent", "components": [
        {"type": "ConsentQuestion", "panel": "Consent/Question",
         "onAnswered": [{"target": "Consent", "component": "TInit", "call": "InitAttribution"}]},
        {"type": "TInit", "AttributionId": "test-key"}],
       "children": [{"name": "Question", "active": false}]},
      {"name": "Credits", "components": [{"type": "Link"}, {"type": "MoreGames", "URL": "https://example.org/games?a=1&b=2"}]}
    ]})");
    startGame(root_, 3);
    // Added after the game has started, so lines holds only what is logged from here on.
    sink_ = eng::log::addSink([this](eng::log::Level, std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    // The sink appends to a member of this fixture, so it must be gone before the fixture is.
    eng::log::removeSink(sink_);
    GameRunTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  // Loads scene 0, the only one in build.json, and runs one frame of it. A second call loads the
  // scene anew, which stands for the next start of the menu while the prefs stay as they were.
  void startMenu() {
    engine_->loadSceneNow(0);
    engine_->runFrame(1.0f / 60.0f);
  }
  bool questionShown() { return engine_->scene().find("Consent/Question")->activeSelf(); }
  ConsentQuestion& question() { return *engine_->scene().find("Consent")->getComponent<ConsentQuestion>(); }
  // Compares whole lines, so an address that was cut, extended or re-encoded on its way to the log
  // does not match.
  bool logged(const std::string& text) const {
    for (const auto& line : lines)
      if (line == text) return true;
    return false;
  }

  std::vector<std::string> lines;

 private:
  std::filesystem::path root_;
  int sink_ = 0;
};

TEST_F(StartupServicesTest, AttributionOptsInUnlessTheConsentIsDeniedAndAlwaysConnects) {
  struct Case {
    int stored;  // -1: never answered
    bool optedIn;
  };
  // The unanswered case has to come first: prefs last through the loop and nothing removes the key
  // again. Only 2 opts out; 5, which no other case uses, still opts in.
  for (Case c : {Case{-1, true}, Case{0, true}, Case{1, true}, Case{2, false}, Case{5, true}}) {
    SCOPED_TRACE(c.stored);
    // The instance for a key is shared, so without this the choice and the connection of the
    // previous case would satisfy the checks of the next one.
    Attribution::resetAll();
    if (c.stored >= 0) prefs.setInt(std::string(AdsConsent::kKey), c.stored);
    TInit init;
    init.AttributionId = "key";
    init.InitAttribution();
    Attribution& attribution = Attribution::sharedInstance("key");
    EXPECT_TRUE(attribution.optChosen());
    EXPECT_EQ(attribution.optedIn(), c.optedIn);
    EXPECT_EQ(attribution.appStore(), services::AppStore::GooglePlay);
    EXPECT_TRUE(attribution.connected());
  }
}

TEST_F(StartupServicesTest, TheConsentIsReadAnewOnEveryStart) {
  TInit init;
  init.AttributionId = "key";
  init.InitAttribution();
  EXPECT_TRUE(Attribution::sharedInstance("key").optedIn());
  // No reset in between: the second start must change the choice on the instance that is already
  // connected, which is why the count below reaches 2.
  AdsConsent::setStatus(ConsentStatus::Denied);
  init.InitAttribution();
  EXPECT_FALSE(Attribution::sharedInstance("key").optedIn());
  EXPECT_EQ(Attribution::sharedInstance("key").connectCount(), 2);
  EXPECT_EQ(&Attribution::sharedInstance("key"), &Attribution::sharedInstance("key")) << "one instance for the run";
}

TEST_F(StartupServicesTest, TheQuestionIsAskedUntilAnsweredAndTheAnswerStartsAttribution) {
  startMenu();
  EXPECT_TRUE(questionShown());
  EXPECT_EQ(AdsConsent::status(), ConsentStatus::Undefined);
  EXPECT_FALSE(Attribution::sharedInstance("test-key").connected()) << "not before the player has answered";

  // Deny has to store the answer before it raises onAnswered, since InitAttribution reads the
  // stored status: in the other order the consent would still be undefined and attribution would
  // opt in.
  engine_->scene().find("Consent")->getComponent<ConsentQuestion>()->Deny();
  EXPECT_FALSE(questionShown());
  EXPECT_EQ(prefs.getInt(std::string(AdsConsent::kKey), -1), int(ConsentStatus::Denied));
  EXPECT_TRUE(Attribution::sharedInstance("test-key").connected());
  EXPECT_FALSE(Attribution::sharedInstance("test-key").optedIn());

  // Drops the connection made by the answer, so the one found below can only come from the second
  // load of the menu.
  Attribution::resetAll();
  startMenu();  // the next start of the menu: remembered, not asked again, attribution starts at once
  EXPECT_FALSE(questionShown());
  EXPECT_TRUE(Attribution::sharedInstance("test-key").connected());
  EXPECT_FALSE(Attribution::sharedInstance("test-key").optedIn());
}

TEST_F(StartupServicesTest, AcceptingStoresTheAnswer) {
  startMenu();
  question().Accept();
  // The stored status is checked as well because an unanswered consent opts in too, so optedIn
  // alone would not show that the answer was kept.
  EXPECT_EQ(AdsConsent::status(), ConsentStatus::Accepted);
  EXPECT_TRUE(Attribution::sharedInstance("test-key").optedIn());
}

TEST_F(StartupServicesTest, OnlyHttpAndHttpsAddressesAreOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"https://example.org/a?b=1&c=$(reboot)", true},  // handed over as one argument, never to a shell
      {"", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org", false},
      {" https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"-https://example.org", false},
      {"HTTPS://EXAMPLE.ORG", false},
  };
  for (const Case& c : cases) {
    // The rule is checked both on its own and through open, which must refuse by itself and not
    // rely on callers asking first. With true as second argument an accepted address ends as
    // Logged.
    EXPECT_EQ(eng::UrlOpener::isOpenable(c.url), c.openable) << '"' << c.url << '"';
    auto outcome = eng::UrlOpener::open(c.url, true);
    EXPECT_EQ(outcome, c.openable ? eng::UrlOpener::Outcome::Logged : eng::UrlOpener::Outcome::Refused) << c.url;
  }
}

TEST_F(StartupServicesTest, LinksOpenExactlyTheAddressTheyCarryAndAHeadlessRunOnlyLogsIt) {
  startMenu();
  eng::GameObject& credits = *engine_->scene().find("Credits");
  // Link gets its address from the call, MoreGames from its URL field in the scene. The fragment
  // and the query must both arrive unchanged.
  credits.getComponent<Link>()->URL_PP("https://example.org/privacy#top");
  EXPECT_TRUE(logged("would open https://example.org/privacy#top"));
  credits.getComponent<MoreGames>()->URL_Open();
  EXPECT_TRUE(logged("would open https://example.org/games?a=1&b=2"));
  credits.getComponent<Link>()->URL_PP("file:///etc/passwd");
  EXPECT_TRUE(logged("not opening \"file:///etc/passwd\": only http and https addresses are opened"));
}

}  // namespace
