/*
 * Hands its arguments, without the program name, and standard streams to RunPdfCommand.
 */
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "pdf/pdf_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return scorvane::RunPdfCommand(args, STDIN_FILENO, std::cout, std::cerr);
}
