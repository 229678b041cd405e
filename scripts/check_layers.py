#!/usr/bin/env python3
"""Checks that every include of a source file reaches a library it links.

The libraries are those the CMakeLists.txt files under src/ declare
(add_library, add_executable); a file belongs to the library of the deepest
folder that declares one (or to the executable that names it), and a
header it includes must belong to its own library or to one its library
links, directly or through the links of those (target_link_libraries).
Prints each include that reaches a library not linked, and exits 1 when
there is one.
"""
import pathlib
import re
import sys

COMMAND = re.compile(r"\b(add_library|add_executable|target_link_libraries)\s*\(([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "STATIC", "SHARED", "OBJECT"}


class Tree:
    """The libraries of a source tree, their folders, links and files."""

    def __init__(self, source_root: pathlib.Path):
        self.root = source_root
        self.folder_library = {}  # folder relative to the root -> library
        self.file_owner = {}      # file named by an add_executable -> executable
        self.links = {}           # target -> the project targets it links
        for cmake in sorted(source_root.rglob("CMakeLists.txt")):
            folder = cmake.parent.relative_to(source_root)
            text = re.sub(r"#[^\n]*", "", cmake.read_text(encoding="utf-8"))
            for command, arguments in COMMAND.findall(text):
                words = [w for w in arguments.split() if w not in KEYWORDS]
                if not words:
                    continue
                name = words[0]
                self.links.setdefault(name, set())
                if command == "add_library":
                    self.folder_library[folder] = name
                elif command == "add_executable":
                    for word in words[1:]:
                        if not word.startswith("$"):
                            self.file_owner[folder / word] = name
                else:
                    self.links[name].update(w for w in words[1:] if w.startswith("korvanex_"))

    def owner(self, relative: pathlib.Path):
        if relative in self.file_owner:
            return self.file_owner[relative]
        for folder in [relative.parent, *relative.parent.parents]:
            if folder in self.folder_library:
                return self.folder_library[folder]
        return None

    def reachable(self, target):
        seen, todo = {target}, [target]
        while todo:
            for linked in self.links.get(todo.pop(), ()):
                if linked not in seen:
                    seen.add(linked)
                    todo.append(linked)
        return seen


def main(source_root: pathlib.Path) -> int:
    tree = Tree(source_root)
    problems = []
    reach = {}
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(source_root)
        owner = tree.owner(relative)
        if owner is None:
            problems.append(f"{path}: no library of src/ holds this file")
            continue
        if owner not in reach:
            reach[owner] = tree.reachable(owner)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or not (source_root / match.group(1)).is_file():
                continue
            included = tree.owner(pathlib.Path(match.group(1)))
            if included not in reach[owner]:
                problems.append(f"{path}:{number}: {owner} includes {match.group(1)} of {included}, "
                                f"which it does not link")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")))
