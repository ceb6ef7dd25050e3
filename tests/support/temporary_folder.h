#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace scorvane::testing {

// A fresh folder beside the system's temporary files, for files named by their path in it (the
// program's current folder is left as it is). The folder goes at the end, whatever it holds.
// Throws std::system_error when it cannot be made.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A test with a TemporaryFolder; directory_ is its path (absolute), there before the members of a
// test's own fixture are made.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  TemporaryFolderTest() : folder_(std::in_place), directory_(folder_->path()) {}
  void TearDown() override { folder_.reset(); }

 private:
  std::optional<TemporaryFolder> folder_;

 protected:
  std::filesystem::path directory_;
};

// A test of whole command lines as an operator types them in a folder: the TemporaryFolder is the
// program's current folder while the test runs, since the paths of a command line (--dir run,
// teams.csv) are taken from where the operator is. The folder before comes back at the end.
class CommandLineFolderTest : public TemporaryFolderTest {
 protected:
  CommandLineFolderTest() : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory_);
  }
  ~CommandLineFolderTest() override {
    std::error_code ignored;
    std::filesystem::current_path(before_, ignored);
  }

 private:
  std::filesystem::path before_;
};

}  // namespace scorvane::testing
