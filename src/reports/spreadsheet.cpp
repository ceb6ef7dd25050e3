#include "reports/spreadsheet.h"

namespace scorvane {

void RunSpreadsheetPrint(Program&) {}

}  // namespace scorvane
