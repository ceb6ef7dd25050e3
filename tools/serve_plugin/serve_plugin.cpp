/*
 * Runs the service behind a C entry point, turning a Refusal or a standard exception into its
 * reason as text and status 1, and a normal stop into 0.
 */
#include "serve_plugin/serve_plugin.h"

#include <exception>
#include <type_traits>

#include "base/refusal.h"

// C linkage keeps the symbol's name unmangled, so that it matches the text in kServeWeekEntry.
extern "C" __attribute__((visibility("default"))) int scorvane_serve_week(
    const scorvane::serve::ServeSettings& settings, std::ostream& out,
    std::string& refusal) noexcept {
  try {
    scorvane::serve::ServeWeek(settings, out);
    return 0;
  } catch (const scorvane::Refusal& failure) {
    refusal = failure.Reason();
  } catch (const std::exception& failure) {
    refusal = failure.what();
  }
  return 1;
}

// The loader calls the entry through this type.
static_assert(std::is_convertible_v<decltype(&scorvane_serve_week), scorvane::ServeWeekEntry>);
