// A console test whose model folder is a fresh temporary directory, with
// the files in it written and read as raw bytes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/files.h"
#include "tests/support/console_fixture.h"

class ModelDirectoryTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Shell.ModelDirectory = dir.Path();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(dir.File(name), bytes)) << name;
    return bytes;
  }
  TempDir dir;
};
