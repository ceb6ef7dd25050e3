#include "whatif/what_if.h"

namespace scorvane {

void RunWhatIf(Program&) {}

}  // namespace scorvane
