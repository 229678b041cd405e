// The names and journals of replacing writes (files.h), shared by the
// writers, the set lock and the completion of interrupted writes.
//
// Beside a target T, and a set whose first file is F:
//   T.korvanex-new.PID.N       a new file being written
//   F.korvanex-started.PID.N   the journal of a set whose new files are not
//                              all complete yet
//   F.korvanex-journal.PID.N   the journal of a set whose new files are all
//                              complete: the renames may go ahead
//   F.korvanex-lock            the set's lock (held only while in use)
// PID is the writer's process id, N a number of its own. Files of the older
// form without PID.N (T.korvanex-new, F.korvanex-journal,
// F.korvanex-journal.korvanex-new) are still completed and removed.
#pragma once

#include <string>
#include <vector>

enum class WriteFileKind { None, Temporary, Journal, StartedJournal, Lock };

struct WriteFileName {
  WriteFileKind Kind = WriteFileKind::None;
  std::string Base;  // the target (a temporary) or the set's first file
  long Writer = 0;   // the writer's process id; 0 in the older form
};
WriteFileName ParseWriteFileName(const std::string& name);

// ".PID.N", new for every call.
std::string NewWriteToken();
std::string TemporaryName(const std::string& target, const std::string& token);
std::string JournalName(const std::string& first, const std::string& token);
std::string StartedJournalName(const std::string& first, const std::string& token);
std::string LockName(const std::string& first);

// Whether the process still runs (this one counts as running).
bool ProcessAlive(long pid);
// The path from the root, so that a journal means the same to every reader.
std::string AbsolutePath(const std::string& path);
void SyncDirectory(const std::string& directory);

// A journal names each new file and its target, every name ended by NUL.
std::string JournalText(const std::vector<std::string>& temporaries,
                        const std::vector<std::string>& targets);
std::vector<std::string> JournalNames(const std::string& journalPath);

// Renames the complete new files a recorded journal names into place, or
// removes the new files a started journal names; then the journal. Only for
// a journal whose writer is gone (its set's lock held).
void CompleteJournal(const std::string& journalPath);
void UndoJournal(const std::string& journalPath);

// The names in a directory ("" is the root), in the order it lists them.
std::vector<std::string> DirectoryNames(const std::string& directory);
