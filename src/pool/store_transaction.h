#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pool/file_system.h"

namespace scorvane {

// Replacing a set of files as one step, so that a crash, a kill, a power loss or a full disk at
// any moment leaves either all of them as before or all of them as after. A file of the set may
// also go instead of being replaced. The copies are the folder's FileCopies (file_system.h), with
// the marker between their writing and their renames:
//   1. each new content is written beside its file as NAME.new and flushed, and the directory
//      flushed;
//   2. the marker file STORE.JNL, naming the files one per line (a file that goes as "/" and its
//      name) and ending with a line holding only "/", is written and flushed, and the directory
//      flushed: from here the replacement counts as done;
//   3. each NAME.new is renamed over NAME, then each file that goes is removed; the directory is
//      flushed; the marker is removed and the directory flushed again.
// A failure before step 2 removes the copies and leaves the old files untouched. At start-up,
// RecoverInterruptedStore completes a replacement whose marker is whole, and removes copies that
// no whole marker covers. A marker without its end line was cut short while being written.
// Storing a game, and setting up a pool over an old one:
//   STORE.JNL   OFFICE.RES          STORE.JNL   OFFICE.DAT
//               OFFICE.STA                      OFFICE.CUR
//               OFFICE.CUR                      TRANSFER
//               /                               /OFFICE.RES
//                                               /OFFICE.STA
//                                               /
struct FileReplacement {
  std::string name;
  std::string bytes;
  // The file goes in this step instead (nothing happens when it is not there); bytes are unused.
  bool goes = false;
};

// The entry of a replacement for a file that goes.
inline FileReplacement FileRemoval(std::string name) { return {std::move(name), {}, true}; }

inline constexpr const char* kStoreMarker = "STORE.JNL";

// Throws NumberedError (at location) when a step before the marker fails; the old files are then
// as they were. A failure after the marker is written also throws; the next start completes it.
// Names must be plain file names of the folder's files (error 75 before anything is written).
void ReplaceFiles(FileSystem& files, const std::vector<FileReplacement>& set, int location);

// What a whole marker says a replacement does: the files its copies replace and the files that go.
struct WholeMarker {
  std::vector<std::string> replaced;
  std::vector<std::string> gone;
};
// The marker's bytes read; nothing when they are not a whole marker (one cut short while written,
// which never counted as done).
std::optional<WholeMarker> ReadWholeMarker(std::string_view bytes);

// Finishes a replacement that a crash cut short (the marker exists), and removes the leftover
// copies of the given files that no marker covers. Safe to run again after a crash of its own.
void RecoverInterruptedStore(FileSystem& files, const std::vector<std::string>& poolFiles);

}  // namespace scorvane
