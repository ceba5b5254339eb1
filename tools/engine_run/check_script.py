#!/usr/bin/env python3
"""check_script.py ENGINE_RUN SCRIPT: runs the requests of SCRIPT (NAME.jsonl)
through ENGINE_RUN and compares each reply, as parsed JSON, with the line of
NAME.expected.jsonl beside it. A NAME.args file beside them holds the tool's
options, separated by white space. The tool runs in a fresh temporary folder,
so relative paths in the requests name files there; the files of a NAME.files
folder beside the script are copied into it first."""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    tool, script = sys.argv[1], sys.argv[2]
    base = script[: -len(".jsonl")]
    expected_path = base + ".expected.jsonl"
    args = []
    if os.path.exists(base + ".args"):
        with open(base + ".args", encoding="utf-8") as f:
            args = f.read().split()
    with open(script, "rb") as f, tempfile.TemporaryDirectory() as folder:
        if os.path.isdir(base + ".files"):
            shutil.copytree(base + ".files", folder, dirs_exist_ok=True)
        run = subprocess.run([tool, *args], stdin=f, capture_output=True, timeout=120, cwd=folder)
    if run.returncode != 0:
        print(f"engine_run ended with {run.returncode}: {run.stderr.decode(errors='replace')}")
        return 1
    got = run.stdout.decode().splitlines()
    with open(expected_path, encoding="utf-8") as f:
        want = [line for line in f.read().splitlines() if line.strip()]
    failures = 0
    for i in range(max(len(got), len(want))):
        g = got[i] if i < len(got) else None
        w = want[i] if i < len(want) else None
        if g is None or w is None or json.loads(g) != json.loads(w):
            print(f"reply {i + 1}:\n  got:      {g}\n  expected: {w}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
