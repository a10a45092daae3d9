#!/usr/bin/env python3
"""The test runner against a probe whose cases crash, hang, fail or fail the process at its end.

  testrun_test.py PROBE
"""

import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "testrun.py")
PROBE = None


class TestRunner(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = os.path.join(self.folder.name, "results")

    def tearDown(self):
        self.folder.cleanup()

    def run_probe(self, asked, *args, timeout="300"):
        env = dict(os.environ, KV_PROBE=asked, KV_TEST_CASE_TIMEOUT=timeout)
        done = subprocess.run([sys.executable, RUNNER, "run", self.results, "--", PROBE, *args],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        with open(self.results) as f:
            return done.returncode, json.load(f)[-1], done.stdout

    def test_a_clean_run_passes_with_its_skipped_case(self):
        status, result, _ = self.run_probe("")
        self.assertEqual(status, 0)
        self.assertEqual(result["counts"], {"OK": 7, "SKIPPED": 1})
        self.assertEqual(result["processes"], 1)

    def test_a_failing_case_is_named_and_the_others_pass(self):
        status, result, output = self.run_probe("fail")
        self.assertEqual(status, 1)
        self.assertEqual(result["failed"], ["FAILED Probe.Fails"])
        self.assertEqual(result["counts"]["OK"], 6)
        self.assertIn("testrun: FAILED Probe.Fails", output)

    def test_a_crash_is_named_and_the_cases_after_it_still_run(self):
        status, result, _ = self.run_probe("crash")
        self.assertEqual(status, 1)
        self.assertEqual(result["failed"], ["CRASHED Probe.Crashes (SIGABRT)"])
        self.assertEqual(result["cases"], 8)
        self.assertEqual(result["processes"], 2)

    def test_a_hanging_case_is_stopped_and_the_rest_run(self):
        status, result, _ = self.run_probe("hang", timeout="2")
        self.assertEqual(status, 1)
        self.assertEqual(result["failed"], ["TIMEOUT Probe.Hangs (SIGKILL)"])
        self.assertEqual(result["cases"], 8)

    def test_a_process_failing_at_its_end_has_its_cases_run_alone_to_name_the_one(self):
        status, result, _ = self.run_probe("exit", "--gtest_filter=AtExit.*")
        self.assertEqual(status, 1)
        self.assertEqual(result["failed"][0], "FAILED ALONE AtExit.FailsTheProcess")
        self.assertIn("failed after them (exit 3)", result["failed"][1])

    def test_a_process_that_never_ends_after_its_cases_is_stopped_and_said_so(self):
        status, result, _ = self.run_probe("endless", "--gtest_filter=AtExit.*", timeout="2")
        self.assertEqual(status, 1)
        self.assertEqual(result["failed"], ["the process ran 3 cases and hung outside them"])

    def test_the_summary_counts_the_last_run_and_names_what_passed_only_when_run_again(self):
        self.run_probe("fail")
        self.run_probe("")
        done = subprocess.run([sys.executable, RUNNER, "summary", self.folder.name],
                              stdout=subprocess.PIPE, text=True, check=True)
        self.assertRegex(done.stdout,
                         r"8 in 2 processes \(1 entries, \d+ CPU-seconds\): 7 ok, 1 skipped")
        self.assertIn("then passed when run again: results: FAILED Probe.Fails", done.stdout)

    def test_a_plan_keeps_suites_whole_and_gives_an_isolated_case_its_own_entry(self):
        out = os.path.join(self.folder.name, "entries.cmake")
        subprocess.run([sys.executable, RUNNER, "plan", PROBE, out, "Probe", self.results,
                        "--shard-cases", "1", "--isolate", "Probe.Hangs"], check=True)
        with open(out) as f:
            text = f.read()
        filters = re.findall(r"--gtest_filter=([^\]]*)\]", text)
        self.assertEqual(filters, ["Probe.*-Probe.Hangs", "AtExit.*", "Probe.Hangs"])
        entries = re.search(r"set\(kv_entries (.*)\)", text).group(1)
        self.assertEqual(re.findall(r"\[==\[([^\]]*)\]==\]", entries),
                         ["Probe/1", "Probe/2", "Probe:Probe.Hangs"])


if __name__ == "__main__":
    PROBE = sys.argv.pop(1)
    unittest.main()
