// A model built in the store, saved as ANT.he / ANT.seg in `dir` with a
// configuration that points every directory there; the store is emptied
// again, so the program under test finds the model only on disc.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "model/store.h"
#include "modelfiles/element_record.h"
#include "platform/files.h"
#include "tests/support/console_fixture.h"

inline void SaveStoreAsFiles(const TempDir& dir, const std::string& formatLetters) {
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("ANT.he"),
                                 EncodeElementFile(Model.Elements, Model.ElementCount), error));
  ASSERT_TRUE(WriteFileReplacing(dir.File("ANT.seg"),
                                 EncodeSegmentLength(Model.NominalSegmentLength), error));
  ASSERT_TRUE(WriteFileReplacing(dir.File("KORVANEX.CFG"),
                                 dir.Path() + "\r\n" + dir.Path() + "\r\n" + dir.Path() + "\r\n" +
                                     formatLetters + "\r\n",
                                 error));
  ResetModelStore();
}
