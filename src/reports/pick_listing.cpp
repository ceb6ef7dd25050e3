#include "reports/pick_listing.h"

namespace scorvane {

void RunPickListing(Program&) {}

}  // namespace scorvane
