#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "pool/posix_file_system.h"
#include "serve/service.h"

namespace scorvane::serve {

// What `serve` runs on: the forms folder that picks form wrote, the pool's folder (opened) and how
// its pool is found, and the service's address and bounds.
struct ServeSettings {
  std::string formsFolder;
  std::string poolPath;
  PosixFileSystem* poolFolder = nullptr;
  // The pool's name, or nothing while there is no pool yet.
  std::function<std::optional<std::string>()> findPool;
  // The page's chances count a tie among the outcomes of every game left, as export --ties.
  bool withTies = false;
  ServiceOptions service;
};

// Serves the week until SIGTERM or SIGINT, then lets the requests under way finish and stops;
// tells on `out` where it serves and what waits to enter the pool at its stop. Throws Refusal
// when the forms folder is taken by another service or the address cannot be taken.
void ServeWeek(const ServeSettings& settings, std::ostream& out);

}  // namespace scorvane::serve
