#!/usr/bin/env python3
"""huge_pages_times.py [BUILD_DIR] [PAIRS] [open|sort]: whether asking glibc for huge pages
pays as a whole process. Each pair runs a large process first (it fills and frees several
GiB, as a desktop's other programs do), then engine_run opening a 1,000,000-row CSV of
three columns (and, with "sort", sorting it by Key then Amount), once with
GLIBC_TUNABLES=glibc.malloc.hugetlb=1 and once without, in turn.
Prints the median user, system and wall seconds of each and the median paired ratio.
By hand only: the figures depend on the kernel's huge-page mode and the machine."""

import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HOG_BYTES = 3 << 30


def write_csv(path, rows=1_000_000):
    rng = random.Random(7)
    with open(path, "w") as f:
        f.write("Key,Amount,Id\n")
        for i in range(rows):
            f.write(f"K{rng.randrange(100):03d},{rng.randrange(1, 100000) / 100},{i + 1}\n")


def hog():
    """A process that touches HOG_BYTES and exits, leaving the kernel's free memory scattered."""
    subprocess.run([sys.executable, "-c", f"b = bytearray({HOG_BYTES}); b[::4096] = b'\\x01' * len(b[::4096])"],
                   check=True)


SORT = ('{"method":"data.sort","params":{"range":"A1:C1000001",'
        '"keys":[{"column":"A"},{"column":"B","order":"desc"}]}}\n')


def timed_run(engine, csv_path, tunables, sort):
    env = dict(os.environ, GLIBC_TUNABLES=tunables)
    request = '{"method":"file.open","params":{"path":"%s"}}\n' % csv_path + (SORT if sort else "")
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([engine], input=request.encode(), env=env, check=True, capture_output=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime - before.ru_utime, after.ru_stime - before.ru_stime, wall


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    pairs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    sort = len(sys.argv) > 3 and sys.argv[3] == "sort"
    engine = os.path.join(build, "tools", "engine_run", "engine_run")
    modes = {"huge pages": "glibc.malloc.hugetlb=1", "plain pages": "glibc.malloc.hugetlb=0"}
    runs = {name: [] for name in modes}
    with tempfile.TemporaryDirectory() as folder:
        csv_path = os.path.join(folder, "rows.csv")
        write_csv(csv_path)
        for i in range(pairs):
            order = list(modes) if i % 2 == 0 else list(reversed(modes))
            for name in order:
                hog()
                runs[name].append(timed_run(engine, csv_path, modes[name], sort))
    for name, figures in runs.items():
        user, system, wall = (statistics.median(f[k] for f in figures) for k in range(3))
        print(f"{name:12} user {user:.3f} s  sys {system:.3f} s  wall {wall:.3f} s  ({pairs} runs)")
    ratios = [h[2] / p[2] for h, p in zip(runs["huge pages"], runs["plain pages"])]
    print(f"wall ratio huge/plain: median {statistics.median(ratios):.3f} "
          f"(min {min(ratios):.3f}, max {max(ratios):.3f})")


if __name__ == "__main__":
    main()
