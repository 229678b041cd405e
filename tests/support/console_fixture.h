// Test fixture: a fresh model store on the in-memory console, with graphics
// shown by the in-memory presenter.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "console/screen.h"
#include "model/store.h"
#include "graphics/graphics.h"
#include "graphics/graphics_memory_presenter.h"
#include "terminal/memory_console.h"

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConInstall(&con);
    ResetModelStore();
    NormalColours();
    graphics.Install();
  }
  void TearDown() override {
    if (GraphIsOpen()) GraphClose();
    SetPresenterOpener(nullptr);
    ConInstall(nullptr);
  }

  // Row `row` of the screen as text (80 characters).
  std::string Row(int row) const { return ConScreen().RowText(row); }
  // Rows first..last read as running text: each row without its trailing
  // blanks, joined by one blank (a message broken between words reads whole).
  std::string Rows(int first, int last) const;
  // Columns x1..x2 of a row as text (a wide character once).
  std::string Cells(int row, int x1, int x2) const;
  const TextCell& Cell(int column, int row) const { return ConScreen().Cell(column, row); }
  std::string Screen() const { return ConScreen().Dump(); }

  // Types `script` and runs `action`; a script that runs dry, or keys left
  // over, fail the test with the screen printed.
  void Drive(const std::string& script, const std::function<void()>& action,
             bool allowLeftoverKeys = false);

  MemoryConsole con;
  MemoryPresenter graphics;
};

// A fresh temporary directory, removed when the object goes away.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
