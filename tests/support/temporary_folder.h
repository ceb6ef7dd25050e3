#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace scorvane::testing {

// A fresh folder beside the system's temporary files, the current one while this lives, since the
// pool's files are named relative to it. The folder goes at the end, whatever it holds, and the
// one before comes back. Throws std::system_error when it cannot be made.
class TemporaryFolder {
 public:
  TemporaryFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "scorvane-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder that was current before.
  const std::filesystem::path& previous() const { return previous_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A test that runs in a TemporaryFolder; directory_ is its path (absolute), there before the
// members of a test's own fixture are made.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  TemporaryFolderTest()
      : folder_(std::in_place), directory_(folder_->path()), previous_(folder_->previous()) {}
  void TearDown() override { folder_.reset(); }

 private:
  std::optional<TemporaryFolder> folder_;

 protected:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace scorvane::testing
