#!/usr/bin/python3
"""Prints why each skipped test was skipped, from ctest's JUnit report: ctest's own summary names them only.

A test that skips says why on a line of its output that starts with "skipped: "; without one, ctest's own
word for the skip is given. With --fail, any skipped test makes the exit status 1: on a machine that has
everything the tests need (CI: root and the network), a skip is a fault.
Usage: tests/skip_reasons.py [--fail] JUNIT_XML
"""
import argparse
import sys
import xml.etree.ElementTree as ElementTree

MARK = "skipped: "


def reasons(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        output = case.findtext("system-out") or ""
        said = [line[len(MARK):] for line in output.splitlines() if line.startswith(MARK)]
        yield case.get("name"), said or [skipped.get("message", "")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fail", action="store_true", help="exit with status 1 when a test was skipped")
    parser.add_argument("report")
    args = parser.parse_args()
    found = list(reasons(args.report))
    if found:
        print("Skipped tests, and why:")
    for name, why in found:
        for line in why:
            print(f"  {name}: {line}")
    if found and args.fail:
        print("A test was skipped where none may be.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
