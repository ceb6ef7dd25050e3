#include "results/results_update.h"

namespace scorvane {

void RunResultsUpdate(Program&) {}

}  // namespace scorvane
