#!/usr/bin/env python3
"""solver_process_times.py [BUILD_DIR] [RUNS] [BEFORE_BUILD_DIR]: the dense linear program of 100
variables and 100 rows (every coefficient drawn from 1 to 10, each row's bound
its sum plus 10, the objective maximised) solved as whole processes: engine_run
opening the model's workbook, running data.solver with the simplex method,
saving the workbook and exiting; glpsol and cbc reading the same program as an
LP file and writing their solution. The three run in turn, RUNS times each
(default 15). Prints the median user, system and wall seconds of each, the
median ratio of ours to each peer's wall time over the rounds, and the three
optima, which must agree. With BEFORE_BUILD_DIR its engine_run runs in the
same rounds as "before", for a change's figures from one run. By hand only, never in CI; needs Debian's glpk-utils
(glpsol) and coinor-cbc (cbc)."""

import json
import os
import random
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

N = 100


def dense_program():
    rng = random.Random(226)
    objective = [rng.uniform(1, 10) for _ in range(N)]
    rows = []
    for _ in range(N):
        a = [rng.uniform(1, 10) for _ in range(N)]
        rows.append((a, sum(a) + 10))
    return objective, rows


def column(index):
    """Column letters of a 1-based column number."""
    letters = ""
    while index > 0:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def write_lp(path, objective, rows):
    def terms(coefficients):
        return " + ".join(f"{c!r} x{j}" for j, c in enumerate(coefficients))

    with open(path, "w") as f:
        f.write(f"Maximize\n obj: {terms(objective)}\nSubject To\n")
        for i, (a, rhs) in enumerate(rows):
            f.write(f" r{i}: {terms(a)} <= {rhs!r}\n")
        f.write("End\n")


def engine_lines(requests):
    return "".join(json.dumps({"id": i + 1, **r}) + "\n" for i, r in enumerate(requests))


def write_workbook(engine, path, objective, rows):
    """Variables in B1:CW1, row i + 2 its coefficients in B:CW, their SUMPRODUCT
    with the variables in A and its bound in CX; the objective in row 102."""
    last = column(N + 1)
    variables = f"$B$1:${last}$1"
    values = [[0] * N] + [a for a, _ in rows] + [objective]
    requests = [{"method": "range.setValues", "params": {"range": f"B1:{last}{N + 2}", "values": values}},
                {"method": "range.setValues",
                 "params": {"range": f"{column(N + 2)}2:{column(N + 2)}{N + 1}", "values": [[rhs] for _, rhs in rows]}}]
    for row in range(2, N + 3):
        requests.append({"method": "cell.set",
                         "params": {"cell": f"A{row}", "input": f"=SUMPRODUCT({variables},B{row}:{last}{row})"}})
    requests.append({"method": "file.saveAs", "params": {"path": path}})
    replies = subprocess.run([engine], input=engine_lines(requests).encode(), capture_output=True, check=True)
    for line in replies.stdout.decode().splitlines():
        if not json.loads(line).get("ok"):
            sys.exit(f"engine_run: {line}")


def ours(engine, workbook, saved):
    bounds = column(N + 2)
    requests = [{"method": "file.open", "params": {"path": workbook}},
                {"method": "data.solver",
                 "params": {"objective": f"A{N + 2}", "goal": "max", "variables": f"B1:{column(N + 1)}1",
                            "method": "simplex", "constraints": [f"A2:A{N + 1} <= {bounds}2:{bounds}{N + 1}"]}},
                {"method": "cell.get", "params": {"cell": f"A{N + 2}"}},
                {"method": "file.saveAs", "params": {"path": saved}}]
    return [engine], engine_lines(requests).encode()


def our_optimum(stdout):
    replies = [json.loads(line) for line in stdout.decode().splitlines()]
    for reply in replies:
        if not reply.get("ok"):
            sys.exit(f"engine_run: {reply}")
    if replies[1]["result"]["status"] != "optimal":
        sys.exit(f"engine_run: {replies[1]}")
    return replies[2]["result"]["value"]


def glpsol_optimum(solution):
    with open(solution) as f:
        return float(re.search(r"Objective:\s+obj = (\S+)", f.read()).group(1))


def cbc_optimum(solution):
    with open(solution) as f:
        return float(re.search(r"Optimal - objective value (\S+)", f.read()).group(1))


def timed(command, stdin=b""):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    run = subprocess.run(command, input=stdin, capture_output=True, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime, wall), run.stdout


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    engine = os.path.join(build, "tools", "engine_run", "engine_run")
    before = sys.argv[3] if len(sys.argv) > 3 else None
    objective, rows = dense_program()
    with tempfile.TemporaryDirectory() as folder:
        workbook = os.path.join(folder, "dense.xlsx")
        lp = os.path.join(folder, "dense.lp")
        write_workbook(engine, workbook, objective, rows)
        write_lp(lp, objective, rows)
        glpk_out, cbc_out = os.path.join(folder, "glpsol.txt"), os.path.join(folder, "cbc.txt")
        solvers = {
            "ours": ours(engine, workbook, os.path.join(folder, "solved.xlsx")),
            "glpsol": (["glpsol", "--lp", lp, "-o", glpk_out], b""),
            "cbc": (["cbc", lp, "solve", "solution", cbc_out], b""),
        }
        if before:
            solvers["before"] = ours(os.path.join(os.path.abspath(before), "tools", "engine_run", "engine_run"),
                                     workbook, os.path.join(folder, "solved_before.xlsx"))
        figures = {name: [] for name in solvers}
        optima = {}
        for i in range(runs):
            order = list(solvers)
            order = order[i % len(order):] + order[:i % len(order)]
            for name in order:
                command, stdin = solvers[name]
                figure, stdout = timed(command, stdin)
                figures[name].append(figure)
                if name in ("ours", "before"):
                    optima[name] = our_optimum(stdout)
        optima["glpsol"] = glpsol_optimum(glpk_out)
        optima["cbc"] = cbc_optimum(cbc_out)
    for name, runs_of in figures.items():
        user, system, wall = (statistics.median(f[k] for f in runs_of) for k in range(3))
        print(f"{name:7} user {user:.4f} s  sys {system:.4f} s  wall {wall:.4f} s  optimum {optima[name]!r}")
    for peer in [p for p in figures if p != "ours"]:
        ratios = [o[2] / p[2] for o, p in zip(figures["ours"], figures[peer])]
        print(f"wall ratio ours/{peer}: median {statistics.median(ratios):.3f} "
              f"(min {min(ratios):.3f}, max {max(ratios):.3f})")
    if max(abs(optima["ours"] - v) for v in optima.values()) > 1e-7 * max(1.0, abs(optima["ours"])):
        sys.exit(f"the optima differ: {optima}")


if __name__ == "__main__":
    main()
