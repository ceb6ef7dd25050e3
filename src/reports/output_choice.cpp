/*
 * Draws the fixed text of the question once, then loops on the answer field until one of the
 * accepted letters is entered.
 */
#include "reports/output_choice.h"

#include <string>

#include "console/screen_pieces.h"

namespace scorvane {

bool AskScreenOrPrinter(Console& console, std::string_view question, int questionColumn) {
  console.Locate(7, questionColumn);
  console.PrintLine(question);
  console.Locate(10, 26);
  console.PrintLine("DISPLAYED ON THE SCREEN  (S)");
  console.Locate(12, 37);
  console.PrintLine("-OR-");
  console.Locate(14, 30);
  console.PrintLine("SENT TO THE PRINTER  (P)");
  console.Locate(16, 2);
  console.PrintLine(Repeat('_', 78));
  for (;;) {
    // The 21 blanks cover columns 60 to 80 and wipe a refused answer; the cursor must then go back
    // to column 60.
    console.Locate(12, 60);
    console.Blanks(21);
    console.Locate(12, 60);
    std::string answer = console.ReadLine();
    if (answer == "P" || answer == "p") return true;
    if (answer == "S" || answer == "s") return false;
  }
}

}  // namespace scorvane
