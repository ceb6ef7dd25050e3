#include <unistd.h>

#include <filesystem>
#include <memory>

#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pdf/pdf_command.h"

namespace scorvane::command {

namespace {

constexpr char kPrinterFile[] = "LPT1";

struct PdfRequest {
  std::string folder = ".";
  PdfOptions options;
  CLI::Option* spool = nullptr;
};

int Pdf(PdfRequest& request, CommandEnvironment& environment) {
  if (request.spool->count() == 0) {
    request.options.input = (std::filesystem::path(request.folder) / kPrinterFile).string();
  }
  if (request.options.follow && request.options.input == "-") {
    environment.err << "scorvane-pool pdf: --follow needs a spool file to open again\n";
    return kStatusUsage;
  }
  SpoolReport report;
  // A file is listed as soon as it is complete: a followed FIFO is converted without end.
  report.written = [&](const std::string& path) { environment.out << path << std::endl; };
  report.warn = [&](const std::string& warning) {
    environment.err << "scorvane-pool: " << warning << '\n';
  };
  SpoolConverted converted = ConvertSpool(request.options, STDIN_FILENO, report);
  return converted.limited ? kStatusFailed : 0;
}

}  // namespace

void AddPdfSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<PdfRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& pdf = subcommands.Add("pdf", "Turns the module's printouts into PDF files",
                                  [request, &environment] { return Pdf(*request, environment); });
  pdf.footer(
      "Writes PREFIX-1.pdf, PREFIX-2.pdf, ..., one for each printout (a printout begins at a\n"
      "printer reset), and lists them.");
  PdfOptions& options = request->options;
  request->spool =
      pdf.add_option("SPOOL", options.input,
                     "the printer's file, - for standard input (default: LPT1 in the folder)");
  pdf.add_option("--dir", request->folder, "the folder whose LPT1 is read")
      ->type_name("FOLDER")
      ->default_str(".");
  pdf.add_option("-o,--output", options.prefix, "the beginning of the PDF files' names")
      ->type_name("PREFIX")
      ->default_str("printout");
  pdf.add_flag("-f,--follow", options.follow,
               "when the module closes its printer (a FIFO), the printout under way ends; open "
               "it again and wait for the next one, until stopped");
}

}  // namespace scorvane::command
