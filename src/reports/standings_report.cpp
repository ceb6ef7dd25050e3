#include "reports/standings_report.h"

namespace scorvane {

void RunStandingsReport(Program&) {}
void StandingsOutputQuestion(Program&) {}

}  // namespace scorvane
