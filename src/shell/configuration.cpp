#include "shell/configuration.h"

#include "model/store.h"
#include "platform/files.h"
#include "platform/text_screen.h"

namespace {

constexpr size_t MaxDirectoryLength = 255;

// The first `count` characters (code points) of a line.
std::string Leading(const std::string& line, size_t count) {
  std::u32string text = DecodeUtf8(line);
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
  if (start >= contents.size()) return "";
  size_t end = contents.find('\n', start);
  std::string line = contents.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::string ConfigurationPath() { return Shell.ProgramDirectory + "/KORVANEX.CFG"; }

void ReadConfiguration() {
  std::string contents;
  if (!ReadWholeFile(ConfigurationPath(), contents)) {
    Shell.ModelDirectory = CurrentDirectory();
    Shell.NecDirectory = CurrentDirectory();
    Shell.GraphicsDriverDirectory = Shell.ProgramDirectory;
    Shell.FormatLetters = "SC";
    return;
  }
  Shell.ModelDirectory = Leading(Line(contents, 0), MaxDirectoryLength);
  Shell.NecDirectory = Leading(Line(contents, 1), MaxDirectoryLength);
  Shell.GraphicsDriverDirectory = Leading(Line(contents, 2), MaxDirectoryLength);
  Shell.FormatLetters = Leading(Line(contents, 3), 2);
}

std::string ConfigurationText() {
  std::string contents;
  for (const std::string* line : {&Shell.ModelDirectory, &Shell.NecDirectory,
                                  &Shell.GraphicsDriverDirectory, &Shell.FormatLetters}) {
    contents += *line + "\r\n";
  }
  return contents;
}

bool WriteConfiguration(std::string& error) {
  return WriteFileReplacing(ConfigurationPath(), ConfigurationText(), error);
}
