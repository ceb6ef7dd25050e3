#include "pool/pool_files.h"

namespace scorvane {

bool IsPlainPoolName(const std::string&) { return true; }
void LoadTransfer(FileSystem&, PoolData&) {}
void LoadCurrent(FileSystem&, PoolData&) {}
void LoadDat(FileSystem&, PoolData&) {}
void LoadResults(FileSystem&, PoolData&) {}
void LoadStandingsFile(FileSystem&, const PoolData&, StandingsTable&, bool) {}
std::string CurrentRecordBytes(const PoolData&) { return {}; }

}  // namespace scorvane
