#include "pool/posix_file_system.h"

namespace scorvane {

std::string PosixFileSystem::ReadFile(const std::string&, int) { return {}; }
bool PosixFileSystem::Exists(const std::string&) { return false; }
void PosixFileSystem::WriteFileDurably(const std::string&, std::string_view, int) {}
void PosixFileSystem::Rename(const std::string&, const std::string&, int) {}
void PosixFileSystem::Remove(const std::string&, int) {}
void PosixFileSystem::SyncDirectory(int) {}

}  // namespace scorvane
