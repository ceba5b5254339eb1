#!/usr/bin/python3
"""calculating_window.py [--build DIR] [--rows N] [--keep FILE]: the large mixed
workbook of tools/make_mixed_workbook.py (200,000 rows by default) opened in the
real window and, for comparison, in engine_run, measured in the same run.
Run under xvfb-run -a from the checkout, after building orlith and engine_run.

Prints, one "name value" a line:
  engine_open_ms    engine_run's file.open of it, which calculates it in one command
  engine_eval_ms    of which evaluating formulas (ORLITH_PROFILE's "eval" lines)
  window_shown_ms   from orlith's start until no "Calculating" is shown in the
                    status bar of the opened workbook: its values are on screen
  calc_window_ms    how long its status bar said "Calculating"
  calc_fps          the window's frame rate meanwhile ("perf"."fps" of
                    ui.inspect), the median of its samples
  calc_fps_low      the tenth of those samples from the slowest
  page_down_px      how far 40 Page Down keys, one a frame, scrolled meanwhile
  window_eval_ms    the window's time evaluating formulas, over
  window_slices     that many slices
  window_peak_mib   orlith's peak resident memory (VmHWM) once calculated
  engine_peak_mib   engine_run's peak resident memory
--keep FILE reads or writes the workbook there, so runs need not write it again."""

import argparse
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def peak_mib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Evaluations:
    """Sums the "eval N formulas T ms" lines ORLITH_PROFILE has a program write
    for each stretch of calculation (one a slice in the window)."""

    def __init__(self, stream, watch=None):
        self.ms, self.stretches, self.watch, self.seen = 0.0, 0, watch, threading.Event()
        self.thread = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.thread.start()

    def read(self, stream):
        for line in stream:
            words = line.split()
            if len(words) == 5 and words[0] == "eval" and words[4] == "ms":
                self.ms += float(words[3])
                self.stretches += 1
            elif self.watch and self.watch in line:
                self.seen.set()


def engine_open(engine_run, path):
    """engine_run's time to open (and so calculate) the workbook, its time in
    evaluation and its peak."""
    process = subprocess.Popen([engine_run], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, env=dict(os.environ, ORLITH_PROFILE="1"))
    evaluations = Evaluations(process.stderr)
    started = time.monotonic()
    process.stdin.write(json.dumps({"method": "file.open", "params": {"path": path}}) + "\n")
    process.stdin.flush()
    reply = json.loads(process.stdout.readline())
    elapsed = (time.monotonic() - started) * 1000
    if not reply.get("ok"):
        sys.exit(f"engine_run could not open {path}: {reply}")
    peak = peak_mib(process.pid)
    process.stdin.close()
    process.wait()
    evaluations.thread.join()
    return elapsed, evaluations.ms, peak


class Channel:
    def __init__(self, port, token):
        self.socket = socket.create_connection(("127.0.0.1", port))
        self.file = self.socket.makefile("rw")
        if not self.ask("auth", token=token).get("ok"):
            sys.exit("the control channel refused the token")

    def ask(self, method, **params):
        self.file.write(json.dumps({"method": method, "params": params}) + "\n")
        self.file.flush()
        return json.loads(self.file.readline())


def status_texts(seen):
    """The status bar's texts; none before its first frame."""
    items = seen.get("views", {}).get("statusBar", {}).get("items", [])
    return [item.get("label", "") for item in items]


def window(orlith, path, home):
    port_socket = socket.socket()
    port_socket.bind(("127.0.0.1", 0))
    port = port_socket.getsockname()[1]
    port_socket.close()
    runtime = os.path.join(home, "run")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
               ORLITH_PROFILE="1")
    started = time.monotonic()
    process = subprocess.Popen([orlith, "--control", str(port), path], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    evaluations = Evaluations(process.stderr, f"listening on 127.0.0.1:{port}")
    if not evaluations.seen.wait(120):
        sys.exit("orlith did not open its control channel")
    with open(f"{runtime}/plenara-zarara/control-{port}.token") as token:
        channel = Channel(port, token.read().strip())
    name = os.path.basename(path)
    figures = {}
    rates = []  # the window's own frame rate, sampled while calculating
    calculating_from = None
    keys = 0
    scroll_from = None
    scroll_to = 0.0
    while time.monotonic() - started < 600:
        seen = channel.ask("ui.inspect").get("result", {})
        texts = status_texts(seen)
        if not texts or not any(doc.get("title") == name for doc in seen.get("documents", [])):
            continue
        now = time.monotonic()
        if not any(text.startswith("Calculating") for text in texts):
            figures["window_shown_ms"] = (now - started) * 1000
            break
        if calculating_from is None:
            calculating_from = now
        # The rate is smoothed over the frames before: its first second still holds the opening.
        if now - calculating_from > 1:
            rates.append(seen["perf"]["fps"])
        scroll_to = seen["scroll"][1]
        if scroll_from is None:
            scroll_from = scroll_to
        if keys < 40:
            channel.ask("ui.key", key="PageDown")
            keys += 1
    else:
        sys.exit("the workbook was still calculating after 10 minutes")
    figures["calc_window_ms"] = (now - (calculating_from or now)) * 1000
    if rates:
        rates.sort()
        figures["calc_fps"] = rates[len(rates) // 2]
        figures["calc_fps_low"] = rates[len(rates) // 10]
    figures["page_down_px"] = scroll_to - (scroll_from or 0)
    cell = channel.ask("cell.get", cell="G2").get("result", {})
    figures["g2"] = json.dumps(cell.get("value"))
    figures["window_peak_mib"] = peak_mib(process.pid)
    figures["window_eval_ms"] = evaluations.ms
    figures["window_slices"] = evaluations.stretches
    channel.ask("app.quit")
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        process.kill()
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--rows", type=int, default=200_000)
    parser.add_argument("--keep")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no X display: run under xvfb-run -a")
    with tempfile.TemporaryDirectory(prefix="orlith-calculating-") as home:
        path = args.keep or os.path.join(home, "mixed.xlsx")
        if not os.path.exists(path):
            subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_mixed_workbook.py"), path,
                            str(args.rows)], check=True)
        path = os.path.abspath(path)
        engine_ms, engine_eval, engine_peak = engine_open(os.path.join(args.build, "tools", "engine_run", "engine_run"), path)
        figures = window(os.path.join(args.build, "apps", "orlith", "orlith"), path, home)
        figures["engine_open_ms"] = engine_ms
        figures["engine_eval_ms"] = engine_eval
        figures["engine_peak_mib"] = engine_peak
    for name in sorted(figures):
        value = figures[name]
        print(name, f"{value:.1f}" if isinstance(value, float) else value)


if __name__ == "__main__":
    main()
