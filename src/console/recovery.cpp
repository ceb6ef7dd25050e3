/*
 * Draws the full-screen report of a failed operation and turns one key press into a continue or
 * exit answer. ClassifyError maps the error number to a kind with its heading word and frame size;
 * MessagesFor picks the advice lines from the kind and, within disk and file errors, from the
 * number. RunRecoveryScreen draws the heading frame, the advice, an optional note and the key
 * prompt in that order, then reads the key. Only the device kind can yield true.
 */
#include "console/recovery.h"

#include <string>

#include "base/error.h"
#include "base/number_forms.h"
#include "console/screen_pieces.h"

namespace scorvane {

// The frame width is fixed here instead of measured, and fits a location of four digits. For error
// 25 at 1234 the text between the borders is " DEVICE ERROR 25 AT 1234  ", 26 characters. Internal
// errors allow for one-digit numbers too, hence 27 or 28.
RecoveryLayout ClassifyError(int number) {
  switch (number) {
    case error::kPrinterWriteFault:
    case error::kPrinterOutOfPaper:
    case error::kDeviceIo:
    case error::kNoSuchDevice:
      return {RecoveryKind::kDevice, "DEVICE", 27, 26};
    case error::kWriteProtected:
    case error::kDiskNotReady:
    case error::kDiskMedia:
      return {RecoveryKind::kDisk, "DISK", 28, 24};
    case error::kFileNotFound:
    case error::kDiskFull:
    case error::kTooManyFiles:
      return {RecoveryKind::kFileHandling, "FILE HANDLING", 24, 33};
    default:
      return {RecoveryKind::kInternal, "INTERNAL", 27, number < 10 ? 27 : 28};
  }
}

namespace {

// A null text marks an unused line; entries left out of a braced list get it by default.
struct MessageLine {
  int column = 0;
  const char* text = nullptr;
};

struct Messages {
  MessageLine lines[4];
};

Messages MessagesFor(RecoveryKind kind, int number) {
  switch (kind) {
    case RecoveryKind::kDevice:
      return {{{19, "Please check your printer to be sure that:"},
               {24, "+ It has been turned on."},
               {24, "+ It is not out of paper."},
               {24, "+ The cable is properly connected."}}};
    case RecoveryKind::kDisk:
      if (number == 70) return {{{30, "Disk Write Protected."}, {28, "Remove write protect tab."}}};
      if (number == 71)
        return {{{32, "Disk not ready."},
                 {19, "Make sure the Scorvane disk is in the"},
                 {15, "default drive and the door is completely closed."}}};
      return {{{32, "Disk media failure."}, {24, "Copy all files onto another disk."}}};
    case RecoveryKind::kFileHandling:
      if (number == 53)
        return {{{33, "File not found."},
                 {19, "Make sure that all files for this pool are on"},
                 {19, "the disk.  See page 5 of the User's Guide."}}};
      // Any file-handling number other than 53 gets the full-disk advice.
      return {{{34, "Disk is Full."},
               {24, "Create another Working Disk and"},
               {21, "Copy all files for thid pool onto it."}}};
    case RecoveryKind::kInternal:
      break;
  }
  return {{{21, "Note the Error number and Location, then"},
           {25, "reload the program and try again."}}};
}

}  // namespace

bool RunRecoveryScreen(Console& console, int number, int location, std::string_view note) {
  // No return-to-menu action may run while this screen is up.
  console.trap().Disarm();
  RecoveryLayout layout = ClassifyError(number);

  console.UsePoolColours();
  console.Clear();
  TitleBanner(console);
  console.Bell();
  console.Locate(4, layout.frameColumn);
  console.PrintLine("\xC9" + Repeat(0xCD, layout.frameWidth) + "\xBB");
  console.Locate(5, layout.frameColumn);
  // NumberItem puts a blank on both sides of the number, so the words next to it carry none there.
  console.PrintLine("\xBA " + std::string(layout.headingWord) + " ERROR" + NumberItem(number) +
                    "AT" + NumberItem(location) + " \xBA");
  console.Locate(6, layout.frameColumn);
  console.PrintLine("\xC8" + Repeat(0xCD, layout.frameWidth) + "\xBC");

  Messages messages = MessagesFor(layout.kind, number);
  const int rows[4] = {9, 11, 13, 15};
  for (int i = 0; i < 4; ++i) {
    if (messages.lines[i].text == nullptr) continue;
    console.Locate(rows[i], messages.lines[i].column);
    console.PrintLine(messages.lines[i].text);
  }
  constexpr int kNoteLine = 2;  // row 13
  constexpr size_t kNoteWidth = 78;
  // The third advice line shares row 13 with the note and wins: error 71 hides a note, error 70 or
  // 72 shows it.
  if (!note.empty() && messages.lines[kNoteLine].text == nullptr) {
    std::string_view shown = note.substr(0, kNoteWidth);
    console.Locate(rows[kNoteLine], CentredColumn(40, static_cast<int>(shown.size())));
    console.PrintLine(std::string(shown));
  }

  SingleFrame(console, 17, 24, 20, 60);
  console.Locate(18, 23);
  console.PrintLine("After making the proper adjustments,");
  console.Locate(20, 23);
  console.PrintLine("PRESS:");
  if (layout.kind == RecoveryKind::kDevice) {
    console.Locate(21, 25);
    console.PrintLine("C - To continue the program.   or");
  }
  console.Locate(22, 25);
  console.PrintLine("Any key to exit to DOS.");

  Key key = console.ReadKey();
  // An extended key is refused even if its code equals that of C.
  return layout.kind == RecoveryKind::kDevice && !key.extended &&
         (key.code == 'C' || key.code == 'c');
}

}  // namespace scorvane
