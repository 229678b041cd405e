#!/usr/bin/env python3
"""Checks that no source file includes a header of a higher layer.

The layers, from the bottom, are the folders of src/ in LAYERS; a file may
include headers of its own layer and of the layers below it. Prints each
include that reaches up and exits 1 when there is one.
"""
import pathlib
import re
import sys

LAYERS = ["platform", "model", "segmentation", "checks", "necimport", "console", "modelfiles", "nec",
          "compute", "results", "viewer", "plots", "optimiser", "commands", "shell"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main(source_root: pathlib.Path) -> int:
    rank = {layer: i for i, layer in enumerate(LAYERS)}
    upward = []
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        layer = path.relative_to(source_root).parts[0]
        if layer not in rank:
            upward.append(f"{path}: folder {layer} is not a known layer; add it to LAYERS in "
                          "scripts/check_layers.py at its height")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) in rank and rank[match.group(1)] > rank[layer]:
                upward.append(f"{path}:{number}: {layer} includes {match.group(1)}")
    for problem in upward:
        print(problem)
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")))
