#!/usr/bin/python3
"""Writes libs/engine/tests/golden/solver_lp.txt: seeded linear and integer
programs with their status and optimal objective from GLPK, checked against
CBC, and libs/engine/tests/golden/solver_mip.txt: two 0-1 knapsacks (100 and
200 items), a 10 x 10 integer transportation model and three more whose
demands are half units, so their relaxations are fractional, with CBC's proven
optima, checked against GLPK (with its cuts on). Run by hand, never in CI; needs Debian's
glpk-utils (glpsol) and coinor-cbc (cbc).

    /usr/bin/python3 tools/solver_lp_golden.py

Each line is one JSON object: "objective" (minimised), "rows" as
{"a", "sense" ("<=", ">=" or "="), "rhs"}, "lower" and "upper" (null where a
side is open), "integer", then GLPK's "status" ("optimal", "infeasible" or
"unbounded") and, when optimal, its "value". A reader compares the status and
the value within 1e-7 relative, never the point, which may differ at ties.
An instance on which the two solvers disagree is left out.

- 2 to 30 variables, 1 to 40 rows with integer coefficients; a point inside
  the bounds satisfies every row, so the program is feasible unless a
  contradictory pair of rows is added on purpose.
- Bounds: non-negative, a box, only a lower or an upper bound, or free.
- Some programs have boxed integer variables; some have a free variable that
  no row limits and the objective improves along, so they are unbounded.
"""

import json
import os
import random
import re
import subprocess
import tempfile

OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "engine", "tests", "golden", "solver_lp.txt")
MIP_OUT = os.path.join(os.path.dirname(__file__), "..", "libs", "engine", "tests", "golden", "solver_mip.txt")
INSTANCES = 200
rng = random.Random(226)


def version(command, pattern):
    text = subprocess.run(command, capture_output=True, text=True).stdout
    return re.search(pattern, text).group(1)


def instance(kind):
    n = rng.randint(2, 30) if kind != "integer" else rng.randint(2, 8)
    m = rng.randint(1, 40) if kind != "integer" else rng.randint(1, 8)
    lower, upper, point = [], [], []
    for _ in range(n):
        shape = "box" if kind == "integer" else rng.choice(["nonneg", "nonneg", "box", "lower", "upper", "free"])
        x = rng.randint(-5, 5)
        lo, hi = {
            "nonneg": (0, None),
            "box": (x - rng.randint(0, 4), x + rng.randint(0, 4)),
            "lower": (x - rng.randint(0, 6), None),
            "upper": (None, x + rng.randint(0, 6)),
            "free": (None, None),
        }[shape]
        if shape == "nonneg":
            x = abs(x)
        lower.append(lo)
        upper.append(hi)
        point.append(x)
    rows = []
    for _ in range(m):
        a = [rng.randint(-9, 9) if rng.random() < 0.6 else 0 for _ in range(n)]
        value = sum(ai * xi for ai, xi in zip(a, point))
        sense = rng.choice(["<=", "<=", ">=", "="])
        slack = rng.randint(0, 8)
        rhs = value + slack if sense == "<=" else value - slack if sense == ">=" else value
        rows.append({"a": a, "sense": sense, "rhs": rhs})
    objective = [rng.randint(-9, 9) for _ in range(n)]
    if kind == "infeasible":
        a = rows[0]["a"] if any(rows[0]["a"]) else [1] * n
        rows.append({"a": a, "sense": "<=", "rhs": 3})
        rows.append({"a": a, "sense": ">=", "rhs": 4 + rng.randint(0, 5)})
    if kind == "unbounded":
        j = rng.randrange(n)
        lower[j], upper[j] = None, None
        for row in rows:
            row["a"][j] = 0
        objective[j] = rng.choice([-3, -1, 2, 5])
    integer = [kind == "integer" and rng.random() < 0.7 for _ in range(n)]
    return {"objective": objective, "rows": rows, "lower": lower, "upper": upper, "integer": integer}


def terms(coefficients):
    return " ".join(f"{'+' if c >= 0 else '-'} {abs(c)} x{i}" for i, c in enumerate(coefficients))


def lp_text(p):
    lines = ["Minimize", " obj: " + terms(p["objective"]), "Subject To"]
    for k, row in enumerate(p["rows"]):
        lines.append(f" r{k}: {terms(row['a'])} {row['sense']} {row['rhs']}")
    lines.append("Bounds")
    for i, (lo, hi) in enumerate(zip(p["lower"], p["upper"])):
        if lo is None and hi is None:
            lines.append(f" x{i} free")
        else:
            lines.append(f" {'-inf' if lo is None else lo} <= x{i} <= {'+inf' if hi is None else hi}")
    if any(p["integer"]):
        lines.append("General")
        lines.append(" " + " ".join(f"x{i}" for i, flag in enumerate(p["integer"]) if flag))
    lines.append("End")
    return "\n".join(lines) + "\n"


def glpk(path, folder, cuts=False):
    solution = os.path.join(folder, "glpk.txt")
    command = ["glpsol", "--nopresol"] + (["--cuts"] if cuts else []) + ["--lp", path, "-w", solution]
    log = subprocess.run(command, capture_output=True, text=True).stdout
    fields = next(line.split() for line in open(solution) if line.startswith("s "))
    if fields[1] == "bas" and fields[4] == "f" and fields[5] == "f":
        return "optimal", float(fields[6])
    if fields[1] == "mip" and fields[4] == "o":
        return "optimal", float(fields[5])
    if "UNBOUNDED" in log:
        return "unbounded", None
    if "NO PRIMAL FEASIBLE" in log or "INTEGER EMPTY" in log or (fields[1] == "mip" and fields[4] == "n"):
        return "infeasible", None
    raise RuntimeError("glpsol: " + log)


def cbc_first_line(path, folder):
    solution = os.path.join(folder, "cbc.txt")
    subprocess.run(["cbc", path, "presolve", "off", "solve", "solu", solution], capture_output=True, text=True)
    return open(solution).readline()


def cbc(p, path, folder):
    first = cbc_first_line(path, folder)
    if first.startswith("Optimal"):
        return "optimal", float(first.rsplit(" ", 1)[1])
    if first.startswith("Unbounded"):
        return "unbounded", None
    if "nfeasible" not in first:
        raise RuntimeError("cbc: " + first)
    # CBC also calls some dual-infeasible programs infeasible: a feasible
    # program without its objective tells them apart.
    feasibility = os.path.join(folder, "feasibility.lp")
    with open(feasibility, "w") as f:
        f.write(lp_text(dict(p, objective=[0] * len(p["objective"]))))
    return ("unbounded" if cbc_first_line(feasibility, folder).startswith("Optimal") else "infeasible"), None


def agree(a, b):
    if a[0] != b[0]:
        return False
    return a[0] != "optimal" or abs(a[1] - b[1]) <= 1e-6 * max(1.0, abs(a[1]))


def knapsack(items, seed):
    """Maximise value under half the total weight; values and weights 10 to 100."""
    draw = random.Random(seed)
    values = [draw.randint(10, 100) for _ in range(items)]
    weights = [draw.randint(10, 100) for _ in range(items)]
    return {"kind": "knapsack", "values": values, "weights": weights, "capacity": sum(weights) // 2}


def transportation(size, seed, half=False):
    """Minimise cost; each source ships at most its supply, each sink gets at least its demand
    (with `half`, half a unit more than a whole number)."""
    draw = random.Random(seed)
    costs = [[draw.randint(1, 30) for _ in range(size)] for _ in range(size)]
    demand = [draw.randint(10, 60) + (0.5 if half else 0) for _ in range(size)]
    supply = [draw.randint(10, 60) for _ in range(size)]
    supply[0] += max(0, sum(demand) - sum(supply)) + 15
    return {"kind": "transportation", "costs": costs, "supply": supply, "demand": demand}


def mip_program(model):
    """The model as a minimising program for lp_text."""
    if model["kind"] == "knapsack":
        n = len(model["values"])
        return {"objective": [-v for v in model["values"]],
                "rows": [{"a": model["weights"], "sense": "<=", "rhs": model["capacity"]}],
                "lower": [0] * n, "upper": [1] * n, "integer": [True] * n}
    size = len(model["supply"])
    objective = [c for row in model["costs"] for c in row]
    rows = [{"a": [1 if k // size == i else 0 for k in range(size * size)], "sense": "<=", "rhs": model["supply"][i]}
            for i in range(size)]
    rows += [{"a": [1 if k % size == j else 0 for k in range(size * size)], "sense": ">=", "rhs": model["demand"][j]}
             for j in range(size)]
    n = size * size
    return {"objective": objective, "rows": rows, "lower": [0] * n, "upper": [None] * n, "integer": [True] * n}


def write_mip(folder, glpk_version, cbc_version):
    lines = [f"# generated by tools/solver_lp_golden.py with cbc {cbc_version}, checked with glpsol {glpk_version}",
             "# \"optimum\" is the objective cell's proven optimum (a knapsack's value, a transportation cost)"]
    path = os.path.join(folder, "mip.lp")
    models = [knapsack(100, 100), knapsack(200, 200), transportation(10, 10)]
    models += [transportation(10, seed, half=True) for seed in (10, 11, 12)]
    for model in models:
        program = mip_program(model)
        with open(path, "w") as f:
            f.write(lp_text(program))
        first, second = cbc(program, path, folder), glpk(path, folder, cuts=True)
        if not agree(first, second) or first[0] != "optimal":
            raise RuntimeError(f"the solvers disagree on a {model['kind']}: {first} {second}")
        model["optimum"] = -first[1] if model["kind"] == "knapsack" else first[1]
        lines.append(json.dumps(model, separators=(",", ":")))
    with open(MIP_OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    glpk_version = version(["glpsol", "--version"], r"Solver ([0-9.]+)")
    cbc_version = version(["cbc", "-quit"], r"Version: ([0-9.]+)")
    kinds = ["continuous"] * 6 + ["integer"] * 2 + ["infeasible", "unbounded"]
    lines = [f"# generated by tools/solver_lp_golden.py with glpsol {glpk_version}, checked with cbc {cbc_version}"]
    left_out = 0
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "p.lp")
        for k in range(INSTANCES):
            p = instance(kinds[k % len(kinds)])
            with open(path, "w") as f:
                f.write(lp_text(p))
            first, second = glpk(path, folder), cbc(p, path, folder)
            if not agree(first, second):
                left_out += 1
                continue
            p["status"] = first[0]
            if first[1] is not None:
                p["value"] = first[1]
            lines.append(json.dumps(p, separators=(",", ":")))
        write_mip(folder, glpk_version, cbc_version)
    lines.insert(1, f"# {len(lines) - 1} instances; {left_out} left out where the solvers disagreed")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
