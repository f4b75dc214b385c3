#!/usr/bin/env python3
"""scripts/check-layering on small projects, each with one fault planted (or none).

Each case writes a project of three libraries (low; middle and side both on low; top on middle)
plus an engine/ folder, changes one file, and runs the check on it.
"""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "scripts" / "check-layering"

PROJECT = {
    "CMakeLists.txt": """cmake_minimum_required(VERSION 3.25)
project(Layers CXX)
add_library(low STATIC low/Low.cpp)
add_library(middle STATIC middle/Middle.cpp)
target_link_libraries(middle PUBLIC low)
add_library(side STATIC side/Side.cpp)
target_link_libraries(side PRIVATE low)
add_library(top STATIC top/Top.cpp)
target_link_libraries(top PUBLIC middle)
add_library(device STATIC engine/Device.cpp engine/detail/Native.cpp)
""",
    "low/Low.h": "#pragma once\n",
    "low/Low.cpp": '#include "low/Low.h"\n#include <vector>\n',
    "middle/Middle.h": '#pragma once\n#include "low/Low.h"\n',
    "middle/Middle.cpp": '#include "middle/Middle.h"\n',
    "side/Side.h": "#pragma once\n",
    "side/Side.cpp": '#include "side/Side.h"\n#include "low/Low.h"\n',
    "top/Top.cpp": '#include "middle/Middle.h"\n#include "low/Low.h"\n',
    "engine/Device.h": "#pragma once\n",
    "engine/Device.cpp": '#include "engine/Device.h"\n#include <SDL.h>\n#include <GLES3/gl3.h>\n',
    "engine/detail/Native.h": "#pragma once\n#include <SDL.h>\n",
    "engine/detail/Native.cpp": '#include "engine/detail/Native.h"\n',
}

# Name, the files changed from the project above, the fault the check must name (None: it passes).
CASES = [
    ("includes down the links, through a library between", {}, None),
    ("include goes up", {"low/Low.cpp": '#include "middle/Middle.h"\n'},
     "low/Low.cpp:1: includes middle/Middle.h (middle), which low does not link"),
    ("include goes up from a header", {"low/Low.h": '#pragma once\n#include "top/Top.h"\n', "top/Top.h": ""},
     "low/Low.h:2: includes top/Top.h (top), which low does not link"),
    ("include goes sideways", {"side/Side.cpp": '#include "middle/Middle.h"\n'},
     "side/Side.cpp:1: includes middle/Middle.h (middle), which side does not link"),
    ("libraries that link each other",
     {"CMakeLists.txt": PROJECT["CMakeLists.txt"] + "target_link_libraries(low PUBLIC top)\n"},
     "the link graph has a cycle: low -> top -> middle -> low"),
    ("SDL outside the engine", {"middle/Middle.cpp": '#include "middle/Middle.h"\n#include <SDL.h>\n'},
     "middle/Middle.cpp:2: includes <SDL.h> outside the engine"),
    ("GL outside the engine", {"top/Top.cpp": "#include <GLES3/gl3.h>\n"},
     "top/Top.cpp:1: includes <GLES3/gl3.h> outside the engine"),
    ("SDL in a public engine header", {"engine/Device.h": "#pragma once\n#include <SDL2/SDL_events.h>\n"},
     "engine/Device.h:2: includes <SDL2/SDL_events.h> in a public engine header"),
    ("a source folder no target builds", {"loose/Loose.h": "#pragma once\n"},
     "loose/Loose.h: no target builds this file or anything in its folder"),
    ("a source no target builds", {"low/Forgotten.cpp": '#include "low/Low.h"\n'},
     "low/Forgotten.cpp: no target builds this source"),
]


def run_check(files):
    with tempfile.TemporaryDirectory(prefix="layering-case-") as folder:
        root = Path(folder)
        for name, text in {**PROJECT, **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        return subprocess.run([sys.executable, str(CHECK), "--source", str(root)],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


class CheckLayeringTest(unittest.TestCase):
    def test_cases(self):
        for name, files, fault in CASES:
            with self.subTest(name):
                result = run_check(files)
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn("check-layering: " + fault, result.stdout)
                    self.assertIn("check-layering: 1 fault(s)", result.stdout)


if __name__ == "__main__":
    unittest.main()
