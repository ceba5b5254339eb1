"""Runs formula_eval on a document and compares its output with the expected text.

usage: check.py FORMULA_EVAL EXPECTED_FILE EXIT_STATUS ARGUMENT...
"""
import subprocess
import sys


def main():
    exe, expected_file, status = sys.argv[1], sys.argv[2], int(sys.argv[3])
    run = subprocess.run([exe, *sys.argv[4:]], capture_output=True, text=True)
    with open(expected_file, encoding="utf-8") as f:
        expected = f.read()
    if run.returncode != status or run.stdout != expected:
        print(f"exit {run.returncode} (expected {status})\n--- got\n{run.stdout}--- expected\n{expected}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
