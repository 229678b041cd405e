/*
 * Keeps six settings of Shell in a text file where only a line's position says what it holds.
 * Reading cuts the file into lines and stores each in its field, or sets defaults when the file
 * cannot be read; writing joins the fields in the same order, so a change on one side needs its
 * match on the other. The place read and the place written are looked up separately and can
 * differ.
 */
#include "shell/configuration.h"

#include <cstdio>

#include "compute/compute_command.h"
#include "model/store.h"
#include "platform/files.h"
#include "terminal/text_screen.h"
#include "shell/configuration_place.h"

namespace {

constexpr size_t MaxDirectoryLength = 255;

// The first `count` characters (code points) of a line.
std::string Leading(const std::string& line, size_t count) {
  std::u32string text = DecodeUtf8(line);
  // Counts code points, not bytes, so a cut never falls inside a multi-byte character.
  if (text.size() <= count) return line;
  return EncodeUtf8(text.substr(0, count));
}

// Line `index` (from 0) of a text ended by LF or CR LF; empty when the text
// has fewer lines.
std::string Line(const std::string& contents, int index) {
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) return "";
    start = end + 1;
  }
  // A line break at the very end of the file opens no further line.
  if (start >= contents.size()) return "";
  size_t end = contents.find('\n', start);
  std::string line = contents.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string ConfigurationPath() { return ConfigurationWritePlace(Shell.ProgramDirectory); }

std::string NoSettingsPlaceText() {
  return "HOME is not set and the user has no home directory, so the settings cannot be kept";
}

void ReadConfiguration() {
  // Only an empty value is filled, so a directory set earlier stays; the file does not hold this
  // one.
  if (Shell.ClusterDirectory.empty()) Shell.ClusterDirectory = DefaultClusterJobDirectory();
  std::string contents;
  if (!ReadWholeFile(ConfigurationReadPlace(Shell.ProgramDirectory), contents)) {
    Shell.ModelDirectory = CurrentDirectory();
    Shell.NecDirectory = CurrentDirectory();
    Shell.GraphicsDriverDirectory = Shell.ProgramDirectory;
    Shell.FormatLetters = "SC";
    Shell.ReferenceOhms = 50;
    Shell.PiecesRunOn = "local";
    return;
  }
  // The defaults above serve an unreadable file only: a line missing among the first four leaves
  // its field empty.
  Shell.ModelDirectory = Leading(Line(contents, 0), MaxDirectoryLength);
  Shell.NecDirectory = Leading(Line(contents, 1), MaxDirectoryLength);
  Shell.GraphicsDriverDirectory = Leading(Line(contents, 2), MaxDirectoryLength);
  Shell.FormatLetters = Leading(Line(contents, 3), 2);
  // Older files end after four lines: the reference stays at 50 ohms.
  long double reference = 50;
  ReadReferenceOhms(Line(contents, 4), reference);
  Shell.ReferenceOhms = static_cast<float>(reference);
  // Older files end before the sixth line: pieces compute here.
  ClusterPlace place;
  // A refused line becomes "local"; an accepted one is stored as ClusterPlaceText writes it.
  Shell.PiecesRunOn = ReadClusterPlace(Line(contents, 5), place) ? ClusterPlaceText(place) : "local";
}

std::string ConfigurationText() {
  std::string contents;
  for (const std::string* line : {&Shell.ModelDirectory, &Shell.NecDirectory,
                                  &Shell.GraphicsDriverDirectory, &Shell.FormatLetters}) {
    contents += *line + "\r\n";
  }
  char reference[32];
  // %g keeps six significant digits: 50 is written as "50", 123.4567 as "123.457".
  std::snprintf(reference, sizeof reference, "%g", static_cast<double>(Shell.ReferenceOhms));
  contents += std::string(reference) + "\r\n";
  contents += Shell.PiecesRunOn + "\r\n";
  return contents;
}

bool WriteConfiguration(std::string& error) {
  const std::string path = ConfigurationPath();
  if (path.empty()) {
    error = NoSettingsPlaceText();
    return false;
  }
  // The folder has to exist before the file is written; a failure there skips the write, so
  // `error` still tells of the folder.
  return MakeDirectories(DirectoryOf(path), error) && WriteFileReplacing(path, ConfigurationText(), error);
}
