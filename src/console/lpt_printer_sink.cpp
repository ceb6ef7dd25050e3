#include "console/lpt_printer_sink.h"

namespace scorvane {

LptPrinterSink::LptPrinterSink(std::string path) : path_(std::move(path)) {}
LptPrinterSink::~LptPrinterSink() = default;
void LptPrinterSink::Write(std::string_view) {}
void LptPrinterSink::Close() {}

}  // namespace scorvane
