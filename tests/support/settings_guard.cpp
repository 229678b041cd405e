// Every test binary keeps the user's own settings out of reach: the user's
// configuration folder ($XDG_CONFIG_HOME) is a fresh temporary directory,
// also for the programs the tests start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class SettingsGuard : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/korvanex-settings-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    setenv("XDG_CONFIG_HOME", (directory_ + "/config").c_str(), 1);
  }
  void TearDown() override {
    if (directory_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::string directory_;
};

::testing::Environment* const guard = ::testing::AddGlobalTestEnvironment(new SettingsGuard);

}  // namespace
