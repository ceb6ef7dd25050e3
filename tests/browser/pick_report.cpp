// The module's individual pick report of one participant, run headless through the test kit on a
// pool's files copied from a folder: what the operator would get from menu key 6 on paper.
// Usage: scorvane_pick_report FOLDER POOL NUMBER; the printed bytes go to standard output.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/run_program.h"
#include "support/test_program.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: scorvane_pick_report FOLDER POOL NUMBER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string pool = argv[2];
  auto program = std::make_unique<scorvane::testing::TestProgram>();
  for (const std::string& name : {std::string("TRANSFER"), pool + ".CUR", pool + ".DAT"}) {
    std::ifstream in(folder / name, std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << (folder / name) << '\n';
      return 1;
    }
    program->files.Put(name, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  program->terminal.Type("6");
  program->terminal.TypeLine(argv[3]);
  program->terminal.Type("E");
  if (scorvane::RunProgram(program->program) != scorvane::ProgramOutcome::kLeft) {
    std::cerr << "the module did not end from its menu:\n" << program->terminal.screen().Text();
    return 1;
  }
  std::cout << program->printerSink.bytes();
  return 0;
}
