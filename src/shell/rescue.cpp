/*
 * Keeps a ready-to-write copy of the unsaved model and the configuration in static memory, so that
 * a signal handler can put them on disk without allocating. KeepRescueSnapshot does the encoding
 * in normal code and copies the result into `snapshot` with signals blocked;
 * WriteRescueOnAbruptEnd later reads nothing but that snapshot. Whatever the handler path calls
 * must stay async-signal-safe, hence PathBuilder and plain system calls. At the next start
 * FindRescueCopies knows the files by the names RescuePath gave them.
 */
#include "shell/rescue.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "modelfiles/electrical_file.h"
#include "modelfiles/element_record.h"
#include "terminal/console.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/configuration_place.h"

namespace {

constexpr size_t PathBytes = 4096;
constexpr int MaxRescueNumber = 99;

// A text held in fixed memory, so that a signal handler can read it.
template <size_t Capacity>
struct FixedText {
  char Bytes[Capacity];
  size_t Length = 0;

  // A text that does not fit leaves Length 0, so readers find it empty, never cut short. No
  // terminator is stored: FixedText<4> holds four full bytes, and users must go by Length.
  bool Set(const std::string& text) {
    Length = 0;
    if (text.size() > Capacity) return false;
    std::memcpy(Bytes, text.data(), text.size());
    Length = text.size();
    return true;
  }
};

struct RescueSnapshot {
  bool ModelUnsaved = false;
  FixedText<MaxElements * MajorElementBytes> ElementFile;
  FixedText<4> LengthFile;
  FixedText<64 * 1024> ElectricalFile;  // empty: the model needs no .elec
  FixedText<256> Name;
  FixedText<PathBytes> Directories[2];
  FixedText<PathBytes> ConfigurationPath;
  FixedText<4 * PathBytes> Configuration;
};

RescueSnapshot snapshot;
volatile sig_atomic_t snapshotTaken = 0;

// The model's name as a file name: no directory part, never empty.
std::string RescueName() {
  std::string name = Shell.ModelName.empty() ? "unnamed" : Shell.ModelName;
  std::replace(name.begin(), name.end(), '/', '_');
  // 200 bytes fit Name's 256 and leave room for the longest ending, ".rescue-99.elec" with 15
  // bytes. "a/b" has become "a_b" by now.
  return name.substr(0, 200);
}

// Builds a path in `out` from pieces without any call that a signal
// handler may not make; false when it does not fit.
class PathBuilder {
 public:
  bool Add(const char* bytes, size_t length) {
    if (length_ + length + 1 > sizeof text_) return false;
    std::memcpy(text_ + length_, bytes, length);
    length_ += length;
    text_[length_] = '\0';
    return true;
  }
  bool Add(const char* text) { return Add(text, std::strlen(text)); }
  template <size_t N>
  bool Add(const FixedText<N>& text) {
    return Add(text.Bytes, text.Length);
  }
  bool AddNumber(int number) {
    char digits[12];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (n > 0) {
      if (!Add(&digits[--n], 1)) return false;
    }
    return true;
  }
  const char* Text() const { return text_; }

 private:
  // A full directory of 4096 bytes, "/", a 200-byte name, ".rescue-99", ".elec" and the terminator
  // take 4313 bytes, within the 4396 here.
  char text_[PathBytes + 300] = "";
  size_t length_ = 0;
};

bool WriteBytes(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  // EINVAL means that the file does not support fsync, which is not counted as a failed write.
  return fsync(fd) == 0 || errno == EINVAL;
}

template <size_t N>
bool WriteAndClose(int fd, const FixedText<N>& text) {
  bool ok = WriteBytes(fd, text.Bytes, text.Length);
  return close(fd) == 0 && ok;
}

// Rescue file `number` (1: NAME.rescue, then NAME.rescue-2 ...) in
// `directory` with `extension`.
bool RescuePath(PathBuilder& path, const FixedText<PathBytes>& directory, int number, const char* extension) {
  return path.Add(directory) && path.Add("/") && path.Add(snapshot.Name) && path.Add(".rescue") &&
         (number == 1 || (path.Add("-") && path.AddNumber(number))) && path.Add(extension);
}

// Creates both files under the first free rescue name of `directory`; an
// existing file of either name is never opened.
bool WriteRescuePair(const FixedText<PathBytes>& directory) {
  // All names of a number are claimed before any byte is written, so the files of one copy share a
  // number. If X.rescue.he is free but X.rescue.seg exists, the new .he is removed again and
  // number 2 is tried.
  for (int number = 1; number <= MaxRescueNumber; ++number) {
    PathBuilder he, seg;
    if (!RescuePath(he, directory, number, ".he") || !RescuePath(seg, directory, number, ".seg")) return false;
    int heFd = open(he.Text(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (heFd < 0) {
      // Only a taken name is worth another number; an error such as a missing directory would meet
      // them all, so the caller moves on to its next directory.
      if (errno == EEXIST) continue;
      return false;
    }
    int segFd = open(seg.Text(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (segFd < 0) {
      // Read errno first: close and unlink may change it.
      const bool taken = errno == EEXIST;
      close(heFd);
      unlink(he.Text());
      if (taken) continue;
      return false;
    }
    int elecFd = -1;
    PathBuilder elec;
    if (snapshot.ElectricalFile.Length > 0) {
      if (!RescuePath(elec, directory, number, ".elec")) {
        elecFd = -2;
        // A path that is too long is made to look like a failed open. Setting errno keeps an old
        // EEXIST from passing for a taken name, and -2 skips the open below.
        errno = ENAMETOOLONG;
      }
      if (elecFd == -1) elecFd = open(elec.Text(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (elecFd < 0) {
        const bool taken = errno == EEXIST;
        close(heFd);
        close(segFd);
        unlink(he.Text());
        unlink(seg.Text());
        if (taken) continue;
        return false;
      }
    }
    bool ok = WriteAndClose(heFd, snapshot.ElementFile);
    // The call stands before `ok` so that the file is written and closed even when an earlier one
    // failed.
    if (elecFd >= 0) ok = WriteAndClose(elecFd, snapshot.ElectricalFile) && ok;
    return WriteAndClose(segFd, snapshot.LengthFile) && ok;
  }
  return false;
}

void WriteConfigurationFile() {
  PathBuilder temporary;
  if (snapshot.ConfigurationPath.Length == 0 || !temporary.Add(snapshot.ConfigurationPath) ||
      !temporary.Add(".korvanex-new")) {
    return;
  }
  // The new text goes to a file beside the old one and is renamed over it only when complete, so a
  // failed write leaves the old configuration in place. O_TRUNC reuses a temporary file left from
  // an earlier end.
  int fd = open(temporary.Text(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  PathBuilder target;
  target.Add(snapshot.ConfigurationPath);
  if (WriteAndClose(fd, snapshot.Configuration)) {
    rename(temporary.Text(), target.Text());
  } else {
    unlink(temporary.Text());
  }
}

// Accepts "ant.rescue.he" and "ant.rescue-2.he"; refuses ".rescue.he" (nothing before the mark),
// "ant.rescue-.he" (no number) and "ant.rescue-2x.he".
bool IsRescueName(const std::string& name) {
  if (!name.ends_with(".he")) return false;
  const std::string base = name.substr(0, name.size() - 3);
  if (base.ends_with(".rescue")) return base.size() > 7;
  const size_t mark = base.rfind(".rescue-");
  if (mark == std::string::npos || mark == 0 || mark + 8 == base.size()) return false;
  return std::all_of(base.begin() + static_cast<long>(mark) + 8, base.end(),
                     [](char ch) { return ch >= '0' && ch <= '9'; });
}

}  // namespace

std::string RescueDirectory() {
  // Without a place for the settings the copies stay in the model directory.
  const std::string configuration = ConfigurationPath();
  return configuration.empty() ? Shell.ModelDirectory : DirectoryOf(configuration);
}

void KeepRescueSnapshot() {
  const bool unsaved = !Model.ModelSaved && Model.ElementCount > 0;
  // A signal handler cannot make the user's configuration folder, so the
  // folder an exit would make is made now.
  static std::string made;
  if (made != RescueDirectory()) {
    std::string error;
    if (MakeDirectories(RescueDirectory(), error)) made = RescueDirectory();
  }
  // A saved or empty model gives empty texts here, which also clear an older model out of the
  // snapshot.
  const std::string elements = unsaved ? EncodeElementFile(Model.Elements, Model.ElementCount) : "";
  const std::string length = unsaved ? EncodeSegmentLength(Model.NominalSegmentLength) : "";
  const std::string electrical =
      unsaved && NeedsElectricalFile(Model)
          ? EncodeElectricalFile(Model.Electrical, Model.Elements, Model.ElementCount)
          : "";
  const std::string configuration = ConfigurationText();
  // The user's configuration folder of a first run may not exist yet; the
  // handler could not make it.
  std::string unmade;
  MakeDirectories(RescueDirectory(), unmade);
  // The encoding is done by now, so signals are held up only for the copying. A handler running in
  // the middle could otherwise write the elements of one moment with the segment length of
  // another.
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  snapshot.ModelUnsaved = unsaved;
  snapshot.ElementFile.Set(elements);
  snapshot.LengthFile.Set(length);
  snapshot.ElectricalFile.Set(electrical);
  snapshot.Name.Set(RescueName());
  snapshot.Directories[0].Set(RescueDirectory());
  snapshot.Directories[1].Set(Shell.ModelDirectory);
  snapshot.ConfigurationPath.Set(ConfigurationPath());
  snapshot.Configuration.Set(configuration);
  snapshotTaken = 1;
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void WriteRescueOnAbruptEnd() {
  if (!snapshotTaken) return;
  if (snapshot.ModelUnsaved) {
    // The first directory that takes the files ends the search. The configuration is written
    // afterwards whether or not a rescue was needed or worked.
    for (const FixedText<PathBytes>& directory : snapshot.Directories) {
      if (WriteRescuePair(directory)) break;
    }
  }
  WriteConfigurationFile();
}

std::vector<std::string> FindRescueCopies() {
  std::vector<std::string> found;
  std::vector<std::string> directories = {RescueDirectory()};
  if (Shell.ModelDirectory != directories[0]) directories.push_back(Shell.ModelDirectory);
  for (const std::string& directory : directories) {
    std::vector<std::string> names = ListFilesWithExtension(directory, "he");
    // Byte order puts "-" before ".", so "A.rescue-2.he" is listed ahead of "A.rescue.he".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string base = directory + "/" + name.substr(0, name.size() - 3);
      // A ".he" without its ".seg" is only half a copy and is not offered.
      if (IsRescueName(name) && RegularFileExists(base + ".seg")) found.push_back(base + ".he");
    }
  }
  return found;
}

void ReportRescueCopies() {
  const std::vector<std::string> copies = FindRescueCopies();
  if (copies.empty()) return;
  NormalColours();
  ConClearScreen();
  ConTextColour(Yellow);
  ConWrite(copies.size() == 1 ? "A rescue copy of a model that was not saved when KORVANEX ended abruptly is"
                              : "Rescue copies of models that were not saved when KORVANEX ended abruptly are");
  ConNewLine();
  ConWrite("kept in:");
  ConNewLine();
  ConTextColour(White);
  for (size_t i = 0; i < copies.size() && i < 15; ++i) {
    ConWrite("  " + copies[i]);
    ConNewLine();
  }
  ConNewLine();
  NormalColours();
  ConWrite(std::string(copies.size() == 1 ? "Load it" : "Load each") +
           " with \"Load a model.\" and save it under a name of your own.");
  ConNewLine();
  ConWrite("Press any key to proceed...");
  WaitForKey();
  ConClearScreen();
}
