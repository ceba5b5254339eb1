#!/usr/bin/env python3
"""check_stash_file.py ENGINE_RUN: stores a script and a watch, saves the
workbook as a native document and reads the file back with Python's json: each
store entry must be one hidden, workbook-wide name whose formula is the compact
JSON quoted as a literal, and the reopened file must list the script again."""

import json
import subprocess
import sys
import tempfile

SCRIPT = {"Q \"x\" \u00e9": [{"command": "cell.set", "params": {"cell": "A1", "value": 1}}]}
REQUESTS = [
    {"id": 1, "method": "automate.newScript", "params": {"name": "Q \"x\" \u00e9", "commands": SCRIPT["Q \"x\" \u00e9"]}},
    {"id": 2, "method": "formulas.watchWindow", "params": {"add": "Sheet1!B5"}},
    {"id": 3, "method": "file.save", "params": {"path": "stash.json"}},
    {"id": 4, "method": "file.open", "params": {"path": "stash.json"}},
    {"id": 5, "method": "automate.allScripts", "params": {}},
]


def literal(value):
    text = json.dumps(value, separators=(",", ":"), sort_keys=True, ensure_ascii=False)
    return '"' + text.replace('"', '""') + '"'


def main():
    tool = sys.argv[1]
    lines = "".join(json.dumps(r) + "\n" for r in REQUESTS).encode()
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([tool], input=lines, capture_output=True, timeout=120, cwd=folder)
        if run.returncode != 0:
            print(f"engine_run ended with {run.returncode}: {run.stderr.decode(errors='replace')}")
            return 1
        with open(f"{folder}/stash.json", encoding="utf-8") as f:
            names = json.load(f)["names"]
    replies = [json.loads(line) for line in run.stdout.decode().splitlines()]
    want = [
        {"name": "_vq_scripts", "scope": None, "formula": literal(SCRIPT), "comment": "", "hidden": True},
        {"name": "_vq_watch", "scope": None, "formula": literal(["Sheet1!B5"]), "comment": "", "hidden": True},
    ]
    failures = 0
    if names != want:
        print(f"names:\n  got:      {names}\n  expected: {want}")
        failures += 1
    listed = replies[-1].get("result") if replies else None
    if listed != [{"name": "Q \"x\" \u00e9", "steps": 1}]:
        print(f"scripts after reopening: {listed}")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
