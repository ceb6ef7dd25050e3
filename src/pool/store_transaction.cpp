#include "pool/store_transaction.h"

namespace scorvane {

void ReplaceFiles(FileSystem&, const std::vector<FileReplacement>&, int) {}
void RecoverInterruptedStore(FileSystem&, const std::vector<std::string>&) {}

}  // namespace scorvane
