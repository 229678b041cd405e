#include "shell/configuration_place.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/files.h"

namespace {

const char* const FileName = "/KORVANEX.CFG";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// An installed program lives in PREFIX/bin. A first run there (by root, who
// can write it) must not leave a file beside it: every user would then read
// root's settings, and could not write them back.
bool InstalledProgramDirectory(const std::string& programDirectory) {
  std::string directory = programDirectory;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory == "bin" || (directory.size() >= 4 &&
                                directory.compare(directory.size() - 4, 4, "/bin") == 0);
}

}  // namespace

std::string HomeOfPasswordEntry() {
  const struct passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string UserConfigurationDirectory() {
  // Relative values are to be ignored, as the XDG base directory rules say.
  const std::string xdg = Variable("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/korvanex";
  const std::string home = Variable("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config/korvanex";
  // Without HOME (a service, root's cron) the password entry still knows it.
  const std::string entry = PasswordHome();
  if (!entry.empty() && entry[0] == '/' && entry != "/") return entry + "/.config/korvanex";
  return "";
}

std::string ConfigurationReadPlace(const std::string& programDirectory) {
  const std::string beside = programDirectory + FileName;
  const std::string user = UserConfigurationDirectory();
  // A copy beside a program whose directory cannot be written is written
  // back into the user's folder: read that one once it exists, or every
  // start would forget what the last run changed.
  if (RegularFileExists(beside) &&
      (user.empty() || DirectoryWritable(programDirectory) || !RegularFileExists(user + FileName))) {
    return beside;
  }
  return user.empty() ? beside : user + FileName;
}

std::string ConfigurationWritePlace(const std::string& programDirectory) {
  const std::string beside = programDirectory + FileName;
  const std::string user = UserConfigurationDirectory();
  if (user.empty()) return InstalledProgramDirectory(programDirectory) ? "" : beside;
  if (RegularFileExists(beside) && DirectoryWritable(programDirectory)) return beside;
  if (RegularFileExists(user + FileName) || !DirectoryWritable(programDirectory) ||
      InstalledProgramDirectory(programDirectory)) {
    return user + FileName;
  }
  return beside;
}

std::string DefaultClusterJobDirectory() {
  const std::string xdg = Variable("XDG_CACHE_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/korvanex/jobs";
  std::string home = Variable("HOME");
  if (home.empty() || home[0] != '/') home = PasswordHome();
  if (home.empty() || home[0] != '/' || home == "/") return "";
  return home + "/.cache/korvanex/jobs";
}
