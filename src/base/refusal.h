#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace scorvane {

// What the front end will not do, and why, in the operator's words: a pool that is not there, a
// request its files do not allow, input files with problems. The front end's libraries throw it
// and write nothing to the operator; the command line catches it in one place, says it on stderr
// and ends with status 1. (A failing disk or file stays a NumberedError.)
class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& reason) : std::runtime_error(reason) {}
  // A refusal concerning one pool or file, told as "OFFICE: reason"; what() is the reason.
  Refusal(std::string subject, const std::string& reason)
      : std::runtime_error(reason), subject_(std::move(subject)) {}

  // Problems found all at once, each told on a line of its own just as it is ("picks.csv, row 5,
  // column G: ..."), the last one summing up.
  static Refusal Listing(std::vector<std::string> lines) {
    Refusal refusal(lines.empty() ? std::string() : lines.back());
    refusal.listing_ = std::move(lines);
    return refusal;
  }

  const std::string& subject() const { return subject_; }
  // The lines of a Listing; empty for a refusal of one reason.
  const std::vector<std::string>& listing() const { return listing_; }
  // The reason with its subject: "OFFICE: no result is stored".
  std::string Reason() const { return subject_.empty() ? what() : subject_ + ": " + what(); }

 private:
  std::string subject_;
  std::vector<std::string> listing_;
};

}  // namespace scorvane
