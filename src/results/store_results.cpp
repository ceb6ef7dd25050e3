#include "results/store_results.h"

namespace scorvane {

void StoreResults(Program&) {}

}  // namespace scorvane
