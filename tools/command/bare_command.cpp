#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

// The yardstick of scorvane-pool's start-up (measure_startup.sh): a program of the same argument
// parser with a subcommand of the same shape, which reads its command line and does nothing more.
int main(int argc, char** argv) {
  CLI::App app("The front end of a Scorvane pool.", "scorvane-pool");
  app.set_version_flag("--version", "bare 1");
  app.require_subcommand(1);
  std::string folder = ".";
  std::string name;
  CLI::App* check = app.add_subcommand("check", "Tells whether the pool's files agree");
  check->add_option("NAME", name, "the pool's name");
  check->add_option("--dir", folder, "the folder of the pool's files")->type_name("FOLDER");
  CLI11_PARSE(app, argc, argv);
  std::cout << name << '\n';
  return 0;
}
