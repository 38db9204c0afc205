#!/usr/bin/env python3
"""Writes compare_builds.sh's comparison as Markdown (--markdown FILE) or
JSON (--json FILE), from the files of its results directory. Each file is
written to a temporary file beside it and renamed over it."""

import argparse
import json
import os
import sys
import tempfile

PART_FIELDS = ("name", "state", "verdict", "outcome", "improvements",
               "regressions")


def read(path):
    try:
        with open(path) as source:
            return source.read().splitlines()
    except FileNotFoundError:
        return []


def collect(arguments):
    results = arguments.results
    parts = []
    for line in read(os.path.join(results, "parts.tsv")):
        fields = line.split("\t")
        part = dict(zip(PART_FIELDS, fields))
        part["improvements"] = int(part["improvements"])
        part["regressions"] = int(part["regressions"])
        parts.append(part)
    changes = read(os.path.join(results, "conformance_changes.txt"))
    cases = {}
    for runner in ("suite_runner", "api_runner"):
        cases[runner] = [line for line in
                         read(os.path.join(results, runner + "_changes.txt"))
                         if line and not line.startswith(" ")]
    return {
        "sides": {
            side: {"prefix": getattr(arguments, "prefix_" + side),
                   "library": getattr(arguments, "library_" + side),
                   "version": getattr(arguments, "version_" + side)}
            for side in ("a", "b")},
        "parts": parts,
        "documents_changed": [line for line in changes
                              if line and not line.startswith((" ", "kind "))
                              and " -> " in line],
        "kinds_added": [line[len("kind added: "):] for line in changes
                        if line.startswith("kind added: ")],
        "kinds_gone": [line[len("kind gone: "):] for line in changes
                       if line.startswith("kind gone: ")],
        "cases_changed": cases,
        "observations_changed":
            read(os.path.join(results, "observations_changes.txt")),
        "abi": read(os.path.join(results, "abi.txt")),
        "summary": arguments.summary,
    }


def markdown(report):
    sides = report["sides"]
    lines = ["# jsoncpp %s against %s" % (sides["a"]["version"] or "A",
                                         sides["b"]["version"] or "B"), ""]
    for side, label in (("a", "A (old)"), ("b", "B (new)")):
        lines.append("- **%s**: jsoncpp %s, prefix `%s`, library `%s`"
                     % (label, sides[side]["version"] or "(unknown)",
                        sides[side]["prefix"], sides[side]["library"]))
    lines += ["", "**Summary**: " + report["summary"], "",
              "| Part | State | Verdict |", "| --- | --- | --- |"]
    for part in report["parts"]:
        lines.append("| %s | %s | %s |" % tuple(
            part[key].replace("|", "\\|") for key in ("name", "state", "verdict")))

    def section(title, items):
        if items:
            lines.extend(["", "## " + title, ""])
            lines.extend("- `%s`" % item.replace("`", "'") for item in items)

    section("Documents changed", report["documents_changed"])
    section("Deviation kinds added (regressions)", report["kinds_added"])
    section("Deviation kinds gone (improvements)", report["kinds_gone"])
    for runner, changed in report["cases_changed"].items():
        section(runner + " cases changed", changed)
    section("Observations changed (A -> B)", report["observations_changed"])
    if report["abi"]:
        lines.extend(["", "## ABI", "", "```"] + report["abi"] + ["```"])
    return "\n".join(lines) + "\n"


def write_atomically(path, text):
    directory = os.path.dirname(os.path.abspath(path))
    handle, temporary = tempfile.mkstemp(
        dir=directory, prefix="." + os.path.basename(path) + ".")
    try:
        with os.fdopen(handle, "w") as target:
            target.write(text)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--results", required=True)
    parser.add_argument("--summary", required=True)
    for side in ("a", "b"):
        for what in ("prefix", "library", "version"):
            parser.add_argument("--%s-%s" % (what, side), default="")
    parser.add_argument("--markdown")
    parser.add_argument("--json")
    arguments = parser.parse_args()
    try:
        report = collect(arguments)
        if arguments.markdown:
            write_atomically(arguments.markdown, markdown(report))
        if arguments.json:
            write_atomically(arguments.json,
                             json.dumps(report, indent=2, ensure_ascii=False) + "\n")
    except (OSError, ValueError, KeyError) as failure:
        print("comparison_report.py: %s" % failure, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
