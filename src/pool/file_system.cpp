/*
 * Replaces files of a folder by way of copies written beside them. The FileCopies constructor
 * checks the whole list of names and then writes the copies; Rename moves them over their files in
 * list order. names_ and renamed_ carry the state from step to step: entries before renamed_ are
 * done, the others may still have a copy, and RemoveQuietly goes by that.
 */
#include "pool/file_system.h"

#include <set>

#include "base/error.h"
#include "pool/file_name.h"

namespace scorvane {

void RaiseFileTooLarge(const std::string& name, uintmax_t size, size_t limit, int location) {
  RaiseError(error::kOutOfMemory, location,
             name + " holds " + std::to_string(size) + " bytes; at most " + std::to_string(limit) +
                 " are read");
}

FileCopies::FileCopies(FileSystem& folder, const std::vector<NewFile>& files, CopyMode mode,
                       int location)
    : folder_(folder), location_(location) {
  std::set<std::string> seen;
  for (const NewFile& file : files) {
    // The copy's name is checked too, since the suffix adds four bytes: a name of 252 bytes passes
    // by itself, but its copy would need 256.
    if (!IsPlainFileName(file.name) || !IsPlainFileName(file.name + kCopySuffix) ||
        !seen.insert(file.name).second) {
      RaiseError(error::kAccessRefused, location, "file to replace " + file.name);
    }
  }
  try {
    for (const NewFile& file : files) {
      const std::string copy = file.name + kCopySuffix;
      // Noted before the copy is written, so that the cleanup below also covers a copy that failed
      // halfway.
      names_.push_back(file.name);
      if (folder_.Exists(copy)) folder_.Remove(copy, location);
      if (mode) {
        folder_.CreateFileDurably(copy, file.bytes, *mode, location);
      } else {
        folder_.WriteFileDurably(copy, file.bytes, location);
      }
    }
  } catch (const NumberedError&) {
    RemoveQuietly();
    throw;
  }
}

void FileCopies::FlushFolder(int location) {
  try {
    folder_.SyncDirectory(location);
  } catch (const NumberedError&) {
    RemoveQuietly();
    throw;
  }
}

void FileCopies::Rename(int location) {
  // Counts up after a rename has returned: after a throw, renamed_ still points at the file whose
  // rename failed.
  for (; renamed_ < names_.size(); ++renamed_) {
    folder_.Rename(names_[renamed_] + kCopySuffix, names_[renamed_], location);
  }
}

void FileCopies::RemoveQuietly() {
  for (size_t i = renamed_; i < names_.size(); ++i) {
    const std::string copy = names_[i] + kCopySuffix;
    try {
      if (folder_.Exists(copy)) folder_.Remove(copy, location_);
    } catch (const NumberedError&) {
    }
  }
}

void ReplaceWholeFiles(FileSystem& folder, const std::vector<NewFile>& files, CopyMode mode,
                       int writeLocation, int renameLocation) {
  FileCopies copies(folder, files, mode, writeLocation);
  try {
    copies.Rename(renameLocation);
    folder.SyncDirectory(renameLocation);
  } catch (const NumberedError&) {
    copies.RemoveQuietly();
    throw;
  }
}

}  // namespace scorvane
