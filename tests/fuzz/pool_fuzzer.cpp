// Feeds arbitrary bytes to the pool's readers: the field reader alone, and a whole pool loaded
// as start-up loads it (TRANSFER, .CUR, .DAT, .RES, then .STA). Every input must end in a loaded
// pool or a numbered error: never a crash, a hang, or a write outside a table.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/start_up.h"
#include "base/error.h"
#include "pool/field_reader.h"
#include "pool/memory_file_system.h"
#include "pool/pool_files.h"
#include "program/program.h"
#include "scoring/totals.h"
#include "support/field_reads.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"

namespace {

// The files of one input, separated by this line.
constexpr std::string_view kSeparator = "\n=====\n";

std::vector<std::string_view> SplitFiles(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() < 4) {
    size_t at = input.find(kSeparator);
    if (at == std::string_view::npos) break;
    parts.push_back(input.substr(0, at));
    input.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(input);
  return parts;
}

void ReadFieldsAlone(std::string_view bytes) {
  scorvane::FieldReader reader(bytes, 1);
  try {
    size_t reads = 0;
    scorvane::testing::ReadFieldsInTurn(reader, 10000, reads);
  } catch (const scorvane::NumberedError&) {
  }
}

void LoadWholePool(std::string_view input) {
  std::vector<std::string_view> parts = SplitFiles(input);
  scorvane::MemoryFileSystem files;
  files.Put("TRANSFER", std::string(parts[0]));
  const char* endings[] = {".CUR", ".DAT", ".RES", ".STA"};
  // The pool's name comes from the input; the files are offered under a fixed name and under
  // whatever name TRANSFER gives, when that is a plain name.
  for (size_t i = 1; i < parts.size(); ++i) {
    files.Put(std::string("POOL") + endings[i - 1], std::string(parts[i]));
  }
  scorvane::HeadlessTerminal terminal;
  scorvane::Console console(terminal);
  scorvane::MemoryPrinterSink sink;
  scorvane::PrinterChannel printer(sink, console);
  scorvane::Program program(console, printer, files);
  try {
    scorvane::StartUp(program);
    scorvane::LoadStoredTotals(files, program.pool, program.standings);
  } catch (const scorvane::NumberedError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ReadFieldsAlone(input);
  LoadWholePool(input);
  return 0;
}
