#include "pool/store_transaction.h"

#include <optional>
#include <set>

#include "base/error.h"
#include "base/error_locations.h"
#include "pool/file_name.h"

namespace scorvane {

namespace {

// The marker's last line. No file name can be "/", so a marker cut short by a crash never ends
// with it: only a marker that ends with this line counts.
constexpr std::string_view kMarkerEnd = "/\n";

std::string CopyName(const std::string& name) { return name + kCopySuffix; }

// A marker line for a file that goes: "/" then its name. No plain name begins with "/".
constexpr char kGoesPrefix = '/';

struct MarkerContents {
  std::vector<std::string> names;  // the plain names of files replaced, among its whole lines
  std::vector<std::string> gone;   // the plain names of files that go
  bool complete = false;           // ends with the end line and names only plain files
};

MarkerContents ParseMarker(std::string_view bytes) {
  MarkerContents marker;
  bool allPlain = true;
  size_t start = 0;
  for (size_t end = bytes.find('\n'); end != std::string_view::npos;
       start = end + 1, end = bytes.find('\n', start)) {
    std::string line(bytes.substr(start, end - start));
    if (line == "/" && end + 1 == bytes.size()) {
      marker.complete = allPlain;
      break;
    }
    if (IsPlainFileName(line)) {
      marker.names.push_back(line);
    } else if (line.size() > 1 && line[0] == kGoesPrefix && IsPlainFileName(line.substr(1))) {
      marker.gone.push_back(line.substr(1));
    } else {
      allPlain = false;
    }
  }
  return marker;
}

void RemoveIfThere(FileSystem& files, const std::string& name, int location) {
  if (files.Exists(name)) files.Remove(name, location);
}

// The marker's write or its directory sync failed, so it may or may not be on the disk, whole.
// The copies may go only once the marker is durably gone: a marker that comes back after a crash
// with some of its copies removed would replace only some of the files.
void AbandonMarkerQuietly(FileSystem& files, FileCopies& copies, int location) {
  try {
    if (files.Exists(kStoreMarker)) files.Remove(kStoreMarker, location);
    files.SyncDirectory(location);
  } catch (const NumberedError&) {
    return;  // the next start decides by the marker: all new when it is whole, else all old
  }
  copies.RemoveQuietly();
}

}  // namespace

void ReplaceFiles(FileSystem& files, const std::vector<FileReplacement>& set, int location) {
  if (set.empty()) return;
  std::set<std::string> seen;
  for (const FileReplacement& file : set) {
    if (!IsPlainFileName(file.name) || file.name == kStoreMarker ||
        !IsPlainFileName(CopyName(file.name)) || !seen.insert(file.name).second) {
      RaiseError(error::kAccessRefused, location, "file to replace " + file.name);
    }
  }
  std::string marker;
  for (const FileReplacement& file : set) {
    marker += (file.goes ? std::string(1, kGoesPrefix) : std::string()) + file.name + "\n";
  }
  marker += kMarkerEnd;

  std::vector<NewFile> written;
  for (const FileReplacement& file : set) {
    if (!file.goes) written.push_back({file.name, file.bytes});
  }
  FileCopies copies(files, written, std::nullopt, location);
  // The copies' names must be durable before a marker can point at them.
  copies.FlushFolder(location);

  try {
    files.WriteFileDurably(kStoreMarker, marker, location);
    files.SyncDirectory(location);
  } catch (const NumberedError&) {
    AbandonMarkerQuietly(files, copies, location);
    throw;
  }

  // Done from here on: a failure is left to RecoverInterruptedStore at the next start.
  copies.Rename(location);
  for (const FileReplacement& file : set) {
    if (file.goes) RemoveIfThere(files, file.name, location);
  }
  files.SyncDirectory(location);
  files.Remove(kStoreMarker, location);
  files.SyncDirectory(location);
}

std::optional<WholeMarker> ReadWholeMarker(std::string_view bytes) {
  MarkerContents marker = ParseMarker(bytes);
  if (!marker.complete) return std::nullopt;
  return WholeMarker{std::move(marker.names), std::move(marker.gone)};
}

void RecoverInterruptedStore(FileSystem& files, const std::vector<std::string>& poolFiles) {
  std::vector<std::string> leftovers;
  for (const std::string& name : poolFiles) {
    if (IsPlainFileName(name)) leftovers.push_back(name);
  }

  if (files.Exists(kStoreMarker)) {
    std::string markerBytes;
    try {
      markerBytes = files.ReadFile(kStoreMarker, location::kRecoverReadMarker);
    } catch (const NumberedError& failure) {
      // There, yet not found: a link to nothing, which no replacement writes. It counts as a
      // marker cut short, and goes.
      if (failure.number() != error::kFileNotFound) throw;
    }
    MarkerContents marker = ParseMarker(markerBytes);
    if (marker.complete) {
      // A copy already missing was renamed before the interruption.
      for (const std::string& name : marker.names) {
        if (files.Exists(CopyName(name))) {
          files.Rename(CopyName(name), name, location::kRecoverRename);
        }
      }
      for (const std::string& name : marker.gone) {
        RemoveIfThere(files, name, location::kRecoverRemoveGone);
      }
      files.SyncDirectory(location::kRecoverSync);
      files.Remove(kStoreMarker, location::kRecoverRemoveMarker);
      files.SyncDirectory(location::kRecoverSync);
      return;
    }
    // A marker cut short: the replacement never counted as done, so its copies go, then it.
    leftovers.insert(leftovers.end(), marker.names.begin(), marker.names.end());
    for (const std::string& name : leftovers) {
      if (files.Exists(CopyName(name))) files.Remove(CopyName(name), location::kRecoverRemoveCopy);
    }
    files.Remove(kStoreMarker, location::kRecoverRemoveMarker);
    files.SyncDirectory(location::kRecoverSync);
    return;
  }

  for (const std::string& name : leftovers) {
    if (files.Exists(CopyName(name))) files.Remove(CopyName(name), location::kRecoverRemoveCopy);
  }
}

}  // namespace scorvane
