#pragma once

#include <cstdint>
#include <string>

#include "pool/kickoff_file.h"

namespace scorvane::common {

// A kickoff as a person reads it, in the local time it was given in: "Sun 10 Jan 2027, 13:00
// (UTC-05:00)".
std::string KickoffShown(const Kickoff& kickoff);

// A moment to the second, in UTC, as the pages tell the time of record: "2027-01-10 18:00:05 UTC".
std::string UtcSecondText(std::int64_t utcSeconds);

}  // namespace scorvane::common
