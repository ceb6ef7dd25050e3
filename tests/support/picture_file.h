#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace scorvane::testing {

// A screen picture kept in tests/support/pictures, where the tests of the headless screen and of
// a real terminal share it (SCORVANE_PICTURES_DIR comes with the test support library).
inline std::string PictureFile(const std::string& name) {
  std::ifstream file(std::string(SCORVANE_PICTURES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << name;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace scorvane::testing
