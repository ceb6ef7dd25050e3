/*
 * Runs ConvertSpool behind one exported C-named entry and turns a thrown refusal or standard
 * exception into status 1 with its text.
 */
#include "pdf/pdf_plugin.h"

#include <exception>

#include "base/refusal.h"

extern "C" __attribute__((visibility("default"))) int scorvane_convert_spool(
    const scorvane::PdfOptions& options, int inputFd, const scorvane::SpoolReport& report,
    scorvane::SpoolConverted& converted, std::string& refusal) noexcept {
  try {
    // If ConvertSpool throws, the assignment never happens and converted keeps the caller's value.
    converted = scorvane::ConvertSpool(options, inputFd, report);
    return 0;
  } catch (const scorvane::Refusal& failure) {
    refusal = failure.Reason();
  } catch (const std::exception& failure) {
    refusal = failure.what();
  }
  return 1;
}

// The loader calls the entry through this type.
static_assert(
    std::is_convertible_v<decltype(&scorvane_convert_spool), scorvane::ConvertSpoolEntry>);
