#include "reports/results_list.h"

namespace scorvane {

void RunResultsList(Program&) {}

}  // namespace scorvane
