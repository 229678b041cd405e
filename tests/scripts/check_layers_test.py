#!/usr/bin/env python3
"""The layer check passes the tree and fails an include of a library that
is not linked: in a small tree of its own, and in a copy of src/ with one
include added where the links do not reach."""
import contextlib
import io
import pathlib
import shutil
import sys
import tempfile
import unittest

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"
sys.path.insert(0, str(SCRIPTS))
import check_layers  # noqa: E402


def write(root: pathlib.Path, files: dict):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def check(root: pathlib.Path):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = check_layers.main(root)
    return status, out.getvalue()


# base <- middle <- top (top links middle, middle links base); side links base.
SMALL_TREE = {
    "base/CMakeLists.txt": "add_library(korvanex_base base.cpp)\n",
    "base/base.h": "#pragma once\n",
    "base/base.cpp": '#include "base/base.h"\n',
    "middle/CMakeLists.txt": "add_library(korvanex_middle m.cpp)\n"
                             "target_link_libraries(korvanex_middle PUBLIC korvanex_base)\n",
    "middle/m.h": '#pragma once\n#include "base/base.h"\n',
    "middle/m.cpp": '#include "middle/m.h"\n',
    "side/CMakeLists.txt": "add_library(korvanex_side s.cpp)\n"
                           "target_link_libraries(korvanex_side\n  PRIVATE korvanex_base)  # a comment\n",
    "side/s.h": "#pragma once\n",
    "side/s.cpp": '#include "side/s.h"\n#include "base/base.h"\n',
    "top/CMakeLists.txt": "add_library(korvanex_top t.cpp)\n"
                          "target_link_libraries(korvanex_top PUBLIC korvanex_middle)\n"
                          "add_executable(tool main.cpp)\n"
                          "target_link_libraries(tool PRIVATE korvanex_top korvanex_side)\n",
    "top/t.cpp": '#include "base/base.h"\n#include "middle/m.h"\n#include <vector>\n',
    "top/main.cpp": '#include "side/s.h"\n#include "top/t.h"\n',
    "top/t.h": "#pragma once\n",
}


class CheckLayersTest(unittest.TestCase):
    def test_links_directly_and_through_links_pass(self):
        with tempfile.TemporaryDirectory() as d:
            write(pathlib.Path(d), SMALL_TREE)
            self.assertEqual(check(pathlib.Path(d)), (0, ""))

    def test_includes_that_no_link_reaches_fail(self):
        cases = [
            ("a lower layer includes a higher one", "base/base.cpp", "middle/m.h", "korvanex_base"),
            ("a sibling is not linked", "middle/m.cpp", "side/s.h", "korvanex_middle"),
            ("a library does not reach the executable's links", "top/t.cpp", "side/s.h",
             "korvanex_top"),
        ]
        for name, source, header, owner in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as d:
                root = pathlib.Path(d)
                write(root, SMALL_TREE)
                with open(root / source, "a", encoding="utf-8") as f:
                    f.write(f'#include "{header}"\n')
                status, out = check(root)
                self.assertEqual(status, 1, name)
                self.assertIn(f"{owner} includes {header}", out)

    def test_a_file_outside_every_library_fails(self):
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            write(root, {**SMALL_TREE, "loose/x.cpp": "int x;\n"})
            status, out = check(root)
            self.assertEqual(status, 1)
            self.assertIn("no library", out)

    def test_the_program_passes_and_a_viewer_include_of_the_results_screens_fails(self):
        source = pathlib.Path(__file__).resolve().parents[2] / "src"
        self.assertEqual(check(source), (0, ""))
        with tempfile.TemporaryDirectory() as d:
            copy = pathlib.Path(d) / "src"
            shutil.copytree(source, copy)
            with open(copy / "viewer/view_random.cpp", "a", encoding="utf-8") as f:
                f.write('#include "results/compute_screens.h"\n')
            status, out = check(copy)
            self.assertEqual(status, 1)
            self.assertIn("korvanex_viewer includes results/compute_screens.h", out)


if __name__ == "__main__":
    unittest.main()
