/*
 * Exports a spool conversion and a pick sheet writer under C names. Both pass their work as a
 * lambda to Draw, which turns exceptions into a status and text.
 */
#include "pdf_plugin/pdf_plugin.h"

#include <exception>
#include <type_traits>

#include "base/refusal.h"
#include "picks/pick_sheet.h"

namespace {

// Runs a drawing; a refusal or failure becomes its reason and status 1.
template <typename Drawing>
int Draw(std::string& refusal, Drawing drawing) noexcept {
  // An exception of any type not caught below meets noexcept and ends the process.
  try {
    drawing();
    // On success refusal keeps whatever the caller passed in.
    return 0;
  } catch (const scorvane::Refusal& failure) {
    refusal = failure.Reason();
  } catch (const std::exception& failure) {
    refusal = failure.what();
  }
  return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int scorvane_convert_spool(
    const scorvane::PdfOptions& options, int inputFd, const scorvane::SpoolReport& report,
    scorvane::SpoolConverted& converted, std::string& refusal) noexcept {
  return Draw(refusal, [&] { converted = scorvane::ConvertSpool(options, inputFd, report); });
}

extern "C" __attribute__((visibility("default"))) int scorvane_write_pick_sheet(
    const scorvane::picks::Week& week, const std::string& path, std::string& refusal) noexcept {
  return Draw(refusal, [&] { scorvane::picks::WritePickSheet(week, path); });
}

// The loader calls the entries through these types.
static_assert(
    std::is_convertible_v<decltype(&scorvane_convert_spool), scorvane::ConvertSpoolEntry>);
// The unmangled name carries no parameter types, so this check catches a changed signature.
static_assert(
    std::is_convertible_v<decltype(&scorvane_write_pick_sheet), scorvane::WritePickSheetEntry>);
