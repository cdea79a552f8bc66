#!/usr/bin/env python3
"""tools/check_includes.py on small trees built here: what passes, what fails, and what it says."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "check_includes.py")

LAYERS = """# Architecture

## Layers

| layer | folders | includes from |
|---|---|---|
| base | `base/` | nothing |
| model | `model/`, `helpers/` | `base/` |
| tool | `tool/` | `base/` |
| model windows | `model/win/` | `model/` |
| program | `app/` | any layer below |

## Next section

| not | a | layer |
|---|---|---|
| other | `stray/` | x |
"""

LISTED_FOLDERS = ("base", "model/win", "helpers", "tool", "app")

# name, {file: text}, layer table (None: the one above), expected exit code, expected lines of output
CASES = [
    ("includes going down pass",
     {"base/b.h": "", "model/m.h": '#include "base/b.h"\n', "app/main.cpp": '#include "model/win/w.h"\n',
      "model/win/w.h": '#include "model/m.h"\n'},
     None, 0, ["include check: 4 folders in 5 layers: every include within its layer's row, no cycle"]),
    ("an include beside the includer resolves too",
     {"base/b.h": "", "model/m.h": "", "model/m.cpp": '#include "m.h"\n#include "base/b.h"\n'},
     None, 0, ["include check: 2 folders in 5 layers: every include within its layer's row, no cycle"]),
    ("two folders of one layer may include each other's files",
     {"model/m.h": '#include "helpers/h.h"\n', "helpers/h.h": ""},
     None, 0, ["include check: 2 folders in 5 layers: every include within its layer's row, no cycle"]),
    ("an include up a layer fails, with its line",
     {"base/b.h": "", "model/m.h": "", "model/win/w.h": "",
      "base/b.cpp": '#include "base/b.h"\n\n#include "model/m.h"\n'},
     None, 1, ["include goes up a layer: base/ (base) includes model/ (model)",
               "    base/b.cpp:3 includes model/m.h",
               "include check: 3 folders in 5 layers: FAILED"]),
    ("an angle include of a project file is read, and goes up a layer",
     {"base/b.h": "", "model/m.h": "", "base/b.cpp": '#include <vector>\n#include <model/m.h>\n'},
     None, 1, ["include goes up a layer: base/ (base) includes model/ (model)",
               "    base/b.cpp:2 includes model/m.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("an include sideways, into a layer below that the row does not list, fails",
     {"tool/t.h": "", "model/m.h": "", "model/win/w.cpp": '#include "model/m.h"\n#include "tool/t.h"\n'},
     None, 1, ["include from a layer its row does not list: model/win/ (model windows) includes tool/ (tool)",
               "    model/win/w.cpp:2 includes tool/t.h",
               "include check: 3 folders in 5 layers: FAILED"]),
    ("an include found only through a CMake include folder is checked",
     {"model/api/api.h": "", "base/b.h": "",
      "model/CMakeLists.txt": "target_include_directories(m PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/api ${CMAKE_CURRENT_BINARY_DIR})\n",
      "base/b.cpp": '#include "api.h"\n'},
     None, 1, ["include goes up a layer: base/ (base) includes model/api/ (model)",
               "    base/b.cpp:1 includes model/api/api.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("a quoted include found nowhere fails",
     {"base/b.cpp": '#include "generated.h"\n'},
     None, 1, ['include found nowhere (not beside the file, in the root or an include folder): base/b.cpp:1 includes "generated.h"',
               "include check: 1 folders in 5 layers: FAILED"]),
    ("folders named build below the root, and resource scripts, are read",
     {"base/build/b.rc": '#include "model/m.h"\n', "model/m.h": ""},
     None, 1, ["include goes up a layer: base/build/ (base) includes model/ (model)",
               "    base/build/b.rc:1 includes model/m.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("the build output is not read",
     {"base/b.h": "", "build/gen.cpp": '#include "model/m.h"\n'},
     None, 0, ["include check: 1 folders in 5 layers: every include within its layer's row, no cycle"]),
    ("a folder inside another may be a higher layer than it",
     {"model/m.cpp": '#include "model/win/w.h"\n', "model/win/w.h": ""},
     None, 1, ["include goes up a layer: model/ (model) includes model/win/ (model windows)",
               "    model/m.cpp:1 includes model/win/w.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("a folder below a listed one belongs to its layer",
     {"app/sub/s.cpp": '#include "base/b.h"\n', "base/b.h": '#include "app/sub/s.h"\n', "app/sub/s.h": ""},
     None, 1, ["include goes up a layer: base/ (base) includes app/sub/ (program)",
               "    base/b.h:1 includes app/sub/s.h",
               "include cycle between folders: app/sub -> base -> app/sub",
               "    app/sub/s.cpp:1 includes base/b.h",
               "    base/b.h:1 includes app/sub/s.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("a cycle inside one layer fails",
     {"model/m.h": '#include "helpers/h.h"\n', "helpers/h.h": '#include "model/m.h"\n'},
     None, 1, ["include cycle between folders: helpers -> model -> helpers",
               "    helpers/h.h:1 includes model/m.h",
               "    model/m.h:1 includes helpers/h.h",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("a folder with sources in no layer fails, even without includes",
     {"base/b.h": "", "loose/l.cpp": "int l;\n"},
     None, 1, ["folder in no layer: loose/ (add it to the table in docs/ARCHITECTURE.md)",
               "include check: 2 folders in 5 layers: FAILED"]),
    ("a listed folder that does not exist fails",
     {"base/b.h": ""},
     LAYERS.replace("`helpers/`", "`helper/`"), 2,
     ["include check: docs/ARCHITECTURE.md:8: helper/ does not exist"]),
    ("a folder listed twice fails",
     {"base/b.h": "", "model/win/w.h": "", "helpers/h.h": "", "app/a.h": ""},
     LAYERS.replace("| `app/` |", "| `app/`, `base/` |"), 2,
     ["include check: docs/ARCHITECTURE.md:11: base/ is already in layer 'base'"]),
    ("a row that includes from a layer above it fails",
     {"base/b.h": ""},
     LAYERS.replace("| `tool/` | `base/` |", "| `tool/` | `app/` |"), 2,
     ["include check: docs/ARCHITECTURE.md:9: layer 'tool' includes from app/, which is in no row before it"]),
    ("a row that does not say whom it includes from fails",
     {"base/b.h": ""},
     LAYERS.replace("| `tool/` | `base/` |", "| `tool/` | the base |"), 2,
     ["include check: docs/ARCHITECTURE.md:9: layer 'tool' says whom it includes from neither as `folder/` "
      "nor as 'nothing' or 'any layer below'"]),
    ("a layer row without a folder fails",
     {"base/b.h": ""},
     LAYERS.replace("| `app/` |", "| app |"), 2,
     ["include check: docs/ARCHITECTURE.md:11: layer 'program' names no `folder/`"]),
    ("no layer section fails",
     {"base/b.h": ""},
     LAYERS.replace("## Layers", "## Levels"), 2,
     ["include check: docs/ARCHITECTURE.md: no line '## Layers'"]),
    ("a layer section without a table fails",
     {"base/b.h": ""},
     "## Layers\n\nnone yet\n\n## Next\n", 2,
     ["include check: docs/ARCHITECTURE.md: no table rows under '## Layers'"]),
]


def run_checker(files, layers):
    with tempfile.TemporaryDirectory() as root:
        for folder in LISTED_FOLDERS:
            os.makedirs(os.path.join(root, folder))
        tree = dict(files)
        if layers is not None:
            tree["docs/ARCHITECTURE.md"] = layers
        for path, text in tree.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout.splitlines(), done.stderr


class CheckIncludes(unittest.TestCase):
    def test_cases(self):
        for name, files, layers, code, lines in CASES:
            with self.subTest(name):
                got_code, got_lines, stderr = run_checker(files, LAYERS if layers is None else layers)
                self.assertEqual(stderr, "")
                self.assertEqual(got_lines, lines)
                self.assertEqual(got_code, code)

    def test_missing_table_file_fails(self):
        code, lines, _ = run_checker({"base/b.h": ""}, None)
        self.assertEqual(code, 2)
        self.assertEqual(len(lines), 1)
        self.assertRegex(lines[0], r"^include check: docs/ARCHITECTURE.md: cannot read the layer table: ")


if __name__ == "__main__":
    unittest.main()
