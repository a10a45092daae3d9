#!/usr/bin/env python3
"""Runs a test program's cases in a few processes instead of one process per case.

  testrun.py plan PROGRAM OUT NAME RESULTS [--isolate PATTERN ...] [--shard-cases N]
      Lists PROGRAM's cases and writes OUT, a ctest file with one entry per shard (whole
      suites, about N cases each), and one per case matching an --isolate pattern, which
      keeps a process of its own. The entries write their results into the folder RESULTS.
  testrun.py run RESULTS -- PROGRAM [--gtest_filter=...]
      Runs one entry. A case that crashes or hangs (KV_TEST_CASE_TIMEOUT seconds, 300 unless
      set) is named and the remaining cases run on in a new process; a process that fails
      after its cases passed (a leak found at exit) has its cases run alone to name the one.
      Writes the counts and the failures to RESULTS.
  testrun.py summary FOLDER
      Adds up the RESULTS files of a test run.
"""

import fnmatch
import json
import os
import queue
import re
import resource
import signal
import subprocess
import sys
import threading
import time

RUN = re.compile(r"^\[ RUN      \] (\S+)$")
ENDED = re.compile(r"^\[ +(OK|FAILED|SKIPPED) +\] ([^ ,]+)(?:, where .*)? \(\d+ ms\)$")


def list_cases(program, extra=()):
    # Listing runs nothing that a leak check could blame, and runs in the build too.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    out = subprocess.run([program, "--gtest_list_tests", *extra], capture_output=True, text=True,
                         errors="replace", env=dict(os.environ, ASAN_OPTIONS=asan))
    if out.returncode != 0:
        raise RuntimeError(f"{program} --gtest_list_tests failed ({out.returncode}):\n"
                           f"{out.stdout}{out.stderr}")
    suites = []  # (suite, [full case names])
    for line in out.stdout.splitlines():
        name = line.split("#")[0].rstrip()
        if not name:
            continue
        if not line.startswith(" "):
            if name.endswith("."):  # else a line a main printed
                suites.append((name[:-1], []))
        elif suites and name.strip():
            suites[-1][1].append(f"{suites[-1][0]}.{name.strip()}")
    return suites


def cmake_quote(text):
    return "[==[" + text + "]==]"


def plan(program, out, name, results, isolate, shard_cases):
    try:
        suites = list_cases(program)
    except RuntimeError as e:
        # One entry runs the program whole, so that its failure shows in the test run.
        print(f"testrun: {e}", file=sys.stderr)
        suites = [("*", [])]
    lonely = lambda case: any(fnmatch.fnmatchcase(case, p) for p in isolate)
    shards, isolated = [], []
    for suite, cases in suites:
        isolated += [c for c in cases if lonely(c)]
        if not cases or not all(lonely(c) for c in cases):
            if not shards or len(shards[-1][1]) >= shard_cases:
                shards.append(([], []))
            shards[-1][0].append(suite)
            shards[-1][1].extend(c for c in cases if not lonely(c))
    entries = []  # (entry name, filter, number of cases)
    for i, (names, cases) in enumerate(shards):
        filt = ":".join(f"{s}.*" for s in names)
        skipped = [c for s in names for c in dict(suites)[s] if lonely(c)]
        if skipped:
            filt += "-" + ":".join(skipped)
        entries.append((name if len(shards) == 1 else f"{name}/{i + 1}", filt, len(cases)))
    entries += [(f"{name}:{c}", c, 1) for c in isolated]
    runner = os.path.abspath(__file__)
    lines = []
    for entry, filt, count in entries:
        result = os.path.join(results, re.sub(r"[^A-Za-z0-9_.-]", "_", entry))
        args = [sys.executable, runner, "run", result, "--", program, f"--gtest_filter={filt}"]
        lines.append(f"add_test({cmake_quote(entry)} {' '.join(map(cmake_quote, args))})")
        # Larger entries first, so that two cores finish together; the runner times each case
        # out itself, the entry's time-out only stops a runner gone wrong.
        lines.append(f"set_tests_properties({cmake_quote(entry)} PROPERTIES COST {count} "
                     f"TIMEOUT {300 * (count + 1)})")
    lines.append("set(kv_entries " + " ".join(cmake_quote(e) for e, _, _ in entries) + ")")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


def run_once(command, timeout):
    """Runs the program, echoing its output: (status, {case: outcome}, the case left running,
    whether it was stopped for running too long)."""
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            start_new_session=True)
    lines = queue.Queue()

    def read():
        for raw in proc.stdout:
            lines.put(raw.decode("utf-8", "replace"))
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    outcome, current, started, timed_out, ended = {}, None, time.monotonic(), False, None
    while True:
        try:
            line = lines.get(timeout=1)
        except queue.Empty:
            line = ""
        if line is None:
            break
        if line:
            sys.stdout.write(line)
            text = line.rstrip("\n")
            if m := RUN.match(text):
                current, started = m.group(1), time.monotonic()
            elif (m := ENDED.match(text)) and m.group(2) == current:
                outcome[current] = m.group(1)
                current, started = None, time.monotonic()
        elif proc.poll() is not None:
            # A process the program left behind may hold the output open.
            ended = ended or time.monotonic()
            if time.monotonic() - ended > 2:
                break
        # A case, or the program before its first case or after its last, taking too long.
        if time.monotonic() - started > timeout and not timed_out and proc.poll() is None:
            print(f"\ntestrun: {current or 'the program outside its cases'} ran past "
                  f"{timeout:.0f} s; stopping it", flush=True)
            os.killpg(proc.pid, signal.SIGKILL)
            timed_out = True
    status = proc.wait()
    try:
        os.killpg(proc.pid, signal.SIGKILL)  # what the program left running
    except ProcessLookupError:
        pass
    sys.stdout.flush()
    if current:
        outcome[current] = "TIMEOUT" if timed_out else "CRASHED"
    return status, outcome, current, timed_out


def describe(status):
    if status < 0:
        return signal.Signals(-status).name
    return f"exit {status}"


def run(results, command):
    timeout = float(os.environ.get("KV_TEST_CASE_TIMEOUT", "300"))
    begun = time.monotonic()
    program, args = command[0], command[1:]
    filt = next((a for a in args if a.startswith("--gtest_filter=")), None)
    outcome, detail, failures, processes = {}, {}, [], 0
    pending = None  # None: the whole entry; else the cases still to run
    while pending is None or pending:
        run_args = args if pending is None else \
            [a for a in args if a != filt] + ["--gtest_filter=" + ":".join(pending)]
        status, seen, left, stopped = run_once([program, *run_args], timeout)
        processes += 1
        outcome.update(seen)
        if status == 0 or (left is None and any(o == "FAILED" for o in seen.values())):
            break
        if left is None and stopped:
            failures.append(f"the process ran {len(seen)} cases and hung outside them")
            break
        if left is None:
            # Every case ended, yet the process failed: at exit (a leak, a crash in tear-down).
            passed = [c for c, o in seen.items() if o == "OK"]
            failures.append(f"the process ran {len(seen)} cases and failed after them "
                            f"({describe(status)})")
            if len(passed) > 1:
                print(f"testrun: the process failed after its cases; running them alone",
                      flush=True)
                for case in passed:
                    alone, _, _, _ = run_once([program, *[a for a in args if a != filt],
                                              f"--gtest_filter={case}"], timeout)
                    processes += 1
                    if alone != 0:
                        outcome[case] = "FAILED ALONE"
            break
        detail[left] = describe(status)
        everything = [c for _, cases in list_cases(program, [filt] if filt else []) for c in cases]
        pending = [c for c in everything if c not in outcome]
    counts = {}
    for o in outcome.values():
        counts[o] = counts.get(o, 0) + 1
    failed = sorted(c for c, o in outcome.items() if o not in ("OK", "SKIPPED"))
    passed = not failed and not failures
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime
    print(f"\ntestrun: {len(outcome)} cases in {processes} process(es), "
          f"{time.monotonic() - begun:.1f} s, {cpu:.1f} CPU-s: "
          + ", ".join(f"{n} {o.lower()}" for o, n in sorted(counts.items())))
    failed = [f"{outcome[c]} {c}" + (f" ({detail[c]})" if c in detail else "") for c in failed]
    for case in failed:
        print(f"testrun: {case}")
    for failure in failures:
        print(f"testrun: {failure}")
    # A retry of the entry (ctest's --repeat) adds its run to the earlier ones.
    runs = []
    try:
        with open(results) as f:
            runs = json.load(f)
    except (OSError, ValueError):
        pass
    if not isinstance(runs, list):  # a runner's older form
        runs = []
    runs.append({"cases": len(outcome), "processes": processes, "counts": counts,
                 "cpu": round(cpu, 1), "failed": failed + failures,
                 "skipped": sorted(c for c, o in outcome.items() if o == "SKIPPED")})
    os.makedirs(os.path.dirname(os.path.abspath(results)), exist_ok=True)
    with open(results, "w") as f:
        json.dump(runs, f)
    return 0 if passed else 1


def summary(folder):
    """The last run of each entry counts; an earlier run's failures were retried."""
    total = {"cases": 0, "processes": 0, "entries": 0, "cpu": 0}
    counts, failed, retried, skipped = {}, [], [], []
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, name)) as f:
            runs = json.load(f)
        if not isinstance(runs, list) or not runs:  # a runner's older form
            continue
        last = runs[-1]
        total["entries"] += 1
        total["cases"] += last["cases"]
        total["processes"] += sum(r["processes"] for r in runs)
        total["cpu"] += sum(r["cpu"] for r in runs)
        for o, n in last["counts"].items():
            counts[o] = counts.get(o, 0) + n
        failed += [f"{name}: {x}" for x in last["failed"]]
        skipped += last.get("skipped", [])
        if not last["failed"]:
            retried += [f"{name}: {x}" for r in runs[:-1] for x in r["failed"]]
    print(f"cases    {total['cases']} in {total['processes']} processes ({total['entries']} "
          f"entries, {total['cpu']:.0f} CPU-seconds): "
          + ", ".join(f"{n} {o.lower()}" for o, n in sorted(counts.items())))
    for x in skipped:
        print(f"  skipped {x}")
    for x in failed:
        print(f"  failed {x}")
    for x in retried:
        print(f"  failed, then passed when run again: {x}")


def main(argv):
    if len(argv) >= 5 and argv[0] == "plan":
        isolate, shard_cases, rest = [], 60, argv[5:]
        while rest:
            option, value, rest = rest[0], rest[1], rest[2:]
            if option == "--isolate":
                isolate.append(value)
            elif option == "--shard-cases":
                shard_cases = int(value)
        plan(*argv[1:5], isolate, shard_cases)
        return 0
    if len(argv) >= 4 and argv[0] == "run" and argv[2] == "--":
        return run(argv[1], argv[3:])
    if len(argv) == 2 and argv[0] == "summary":
        summary(argv[1])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
