#!/usr/bin/env python3
"""Headless start-up time and peak memory of `dossier`, as a player's start would see them.

  bench/startup_and_memory.py [BUILD_DIR] [--runs N]

Prints, as medians of N runs (default 21):
  - start to first frame: process start to the end of the first frame and exit (`--headless --script` with
    `frames 1`), for a start with a store already there (every start but the first) and for a first start
    (a fresh data folder: the store is created and the new record written durably);
  - what loading the shared libraries alone takes (`--help`: loaded, parsed, out), and the part of it that
    libjvm.so costs when it is linked in (timed as a bare program linked to it against one linked to
    nothing), so the figure without it can be read off;
  - peak resident memory (the kernel's maximum resident set) of a headless run into the main menu
    (`until-scene MainMenu`, then a second of frames), and of the first frame.
The goals: first frame 8 ms or less, menu 16 MB or less. Timings include process exit.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

JVM_PROBE = "int main() { return 0; }\n"


def run(command, data_dir=None):
    """Wall-clock seconds from fork to exit, and the child's peak resident set in KB."""
    args = list(command) + (["--data-dir", data_dir] if data_dir else [])
    start = time.perf_counter()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 2):  # --help exits with 0, usage errors with 2
        raise SystemExit(f"{' '.join(args)} failed")
    return elapsed, usage.ru_maxrss


def median_ms(samples):
    return 1000 * statistics.median(s[0] for s in samples)


def linked_libjvm(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if "libjvm.so" in line and "=>" in line:
            return line.split("=>")[1].split("(")[0].strip()
    return None


def libjvm_share_ms(libjvm, work, runs):
    """What linking libjvm.so adds to a process start: the same empty program with and without it."""
    source = os.path.join(work, "probe.cpp")
    with open(source, "w") as f:
        f.write(JVM_PROBE)
    bare, with_jvm = os.path.join(work, "bare"), os.path.join(work, "with_jvm")
    folder = os.path.dirname(libjvm)
    subprocess.run(["g++", "-O2", source, "-o", bare], check=True)
    subprocess.run(["g++", "-O2", source, "-o", with_jvm, f"-L{folder}", f"-Wl,-rpath,{folder}",
                    "-Wl,--no-as-needed", "-ljvm"], check=True)
    bare_ms = median_ms([run([bare]) for _ in range(runs)])
    jvm_ms = median_ms([run([with_jvm]) for _ in range(runs)])
    return max(0.0, jvm_ms - bare_ms)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--runs", type=int, default=21)
    options = parser.parse_args()
    binary = os.path.abspath(os.path.join(options.build, "app", "dossier"))
    work = tempfile.mkdtemp(prefix="startup-bench-")
    try:
        first_frame = os.path.join(work, "first_frame.txt")
        menu = os.path.join(work, "menu.txt")
        with open(first_frame, "w") as f:
            f.write("frames 1\n")
        with open(menu, "w") as f:
            f.write("until-scene MainMenu\nframes 60\n")
        headless = [binary, "--headless", "--host", "none", "--script"]
        store = os.path.join(work, "store")
        run(headless + [first_frame], store)  # the store exists from here on
        warm = [run(headless + [first_frame], store) for _ in range(options.runs)]
        cold = []
        for i in range(options.runs):
            fresh = os.path.join(work, f"fresh{i}")
            cold.append(run(headless + [first_frame], fresh))
        loading = [run([binary, "--help"]) for _ in range(options.runs)]
        menus = [run(headless + [menu], store) for _ in range(options.runs)]
        libjvm = linked_libjvm(binary)
        jvm_ms = libjvm_share_ms(libjvm, work, options.runs) if libjvm else 0.0

        print(f"start to first frame, store present   {median_ms(warm):6.1f} ms   (goal <= 8 ms)")
        if libjvm:
            print(f"  of which loading libjvm.so           {jvm_ms:6.1f} ms   (without it: "
                  f"{median_ms(warm) - jvm_ms:.1f} ms)")
        print(f"start to first frame, first start     {median_ms(cold):6.1f} ms   (store created, record synced)")
        print(f"loading the program alone (--help)    {median_ms(loading):6.1f} ms")
        print(f"peak resident memory, headless menu   {max(m[1] for m in menus) / 1024:6.1f} MB   (goal <= 16 MB)")
        print(f"peak resident memory, first frame     {max(w[1] for w in warm) / 1024:6.1f} MB")
        print(f"medians of {options.runs} runs; memory the largest of them")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
