#!/usr/bin/env python3
"""Compares library_benchmark's throughput between two builds, A and B.

  throughput_comparison.py [options] A B [-- benchmark options]

A and B are library_benchmark programs, run in turn on this machine (A B,
B A, A B, ...) so that both see the same changes of load. Each run is a
process of its own: one process can be slower than the next throughout,
by more than its repetitions differ among themselves, so many short runs
measure the noise better than a few long ones. Each side's runs are merged
and handed to Google Benchmark's compare.py, whose U test tells a change
from the noise. One verdict per benchmark follows in plain words, for
example "reading numbers-heavy with Json::Reader: 38% slower, significant".
A and B may also be the JSON results of earlier runs (--benchmark_out).

Benchmark options go to every run; --benchmark_min_time=0.1 unless one is
given. PRELOAD_A and PRELOAD_B in the environment name a shared object to
preload into that side's runs only.

Exit status: 0, or 1 when --fail-slower PERCENT is given and a benchmark is
significantly slower on B by more than PERCENT; 2 when a run fails, the
command line is wrong (a PERCENT or level that is not a finite number), no
benchmark ran, a benchmark is measured on one side only, or a time is not
a positive number.
"""

import argparse
import json
import math
import os
import statistics
import subprocess
import sys
import tempfile

DEFAULT_COMPARE_PY = "/usr/share/benchmark/compare.py"

# Benchmarks are named "operation/shape".
OPERATION_WORDS = {
    "read_rfc8259": "reading {} with CharReader (rfc8259)",
    "read_default": "reading {} with CharReader (default)",
    "read_legacy": "reading {} with Json::Reader",
    "read_simdjson": "reading {} with simdjson (the limit)",
    "write_default": "writing {} with writeString (default)",
    "write_compact": "writing {} with writeString (compact)",
    "write_fast": "writing {} with FastWriter",
    "write_styled": "writing {} with StyledWriter",
    "copy": "copying {}",
    "compare": "comparing {} with ==",
}


class Failure(Exception):
    pass


def parse_arguments(argv):
    benchmark_options = []
    if "--" in argv:
        split = argv.index("--")
        argv, benchmark_options = argv[:split], argv[split + 1:]
    parser = argparse.ArgumentParser(
        description="Compares library_benchmark's throughput between two "
                    "builds, A and B.")
    parser.add_argument("a", help="library_benchmark of A, or its JSON results")
    parser.add_argument("b", help="library_benchmark of B, or its JSON results")
    parser.add_argument("--rounds", type=int, default=10,
                        help="runs of each side, in turn (default 10)")
    parser.add_argument("--repetitions", type=int, default=1,
                        help="repetitions within each run (default 1)")
    # Stricter than compare.py's 0.05: of 38 benchmarks of a build compared
    # with itself, two would be called changed by chance at 0.05.
    parser.add_argument("--alpha", type=float, default=0.01,
                        help="significance level of the U test (default 0.01)")
    parser.add_argument("--min-change", type=float, default=3, metavar="PERCENT",
                        help="smaller changes count as none (default 3)")
    parser.add_argument("--fail-slower", type=float, metavar="PERCENT",
                        help="exit with 1 when a benchmark is significantly "
                             "slower by more than PERCENT")
    parser.add_argument("--report", metavar="FILE",
                        help="the report of every benchmark, also written "
                             "to FILE (atomically)")
    parser.add_argument("--svg", metavar="FILE",
                        help="a chart: one bar per benchmark, the ratio B/A "
                             "of the medians with its spread, a line at 1")
    parser.add_argument("--significant-only", action="store_true",
                        help="print only the significant changes (the "
                             "--report file keeps every benchmark)")
    parser.add_argument("--work-dir",
                        help="where runs and reports are kept (default: a new "
                             "temporary directory)")
    parser.add_argument("--compare-py",
                        default=os.environ.get("GBENCH_COMPARE_PY",
                                               DEFAULT_COMPARE_PY),
                        help="Google Benchmark's compare.py (default %s)"
                             % DEFAULT_COMPARE_PY)
    arguments = parser.parse_args(argv)
    if arguments.rounds < 1 or arguments.repetitions < 1:
        parser.error("--rounds and --repetitions take a number of at least 1")
    # float() takes "nan" and "inf", which would make every gate pass.
    for option, value in (("--alpha", arguments.alpha),
                          ("--min-change", arguments.min_change),
                          ("--fail-slower", arguments.fail_slower)):
        if value is not None and (not math.isfinite(value) or value < 0):
            parser.error("%s takes a finite number of at least 0, not %s"
                         % (option, value))
    if not 0 < arguments.alpha < 1:
        parser.error("--alpha takes a level between 0 and 1")
    if not any(option.startswith("--benchmark_min_time")
               for option in benchmark_options):
        benchmark_options.insert(0, "--benchmark_min_time=0.1")
    arguments.benchmark_options = benchmark_options
    return arguments


def side_environment(side):
    environment = dict(os.environ)
    preload = os.environ.get("PRELOAD_" + side, "")
    if preload:
        earlier = environment.get("LD_PRELOAD", "")
        environment["LD_PRELOAD"] = preload + (":" + earlier if earlier else "")
        # AddressSanitizer wants its runtime loaded first; the preloaded
        # object comes first instead.
        options = environment.get("ASAN_OPTIONS", "")
        environment["ASAN_OPTIONS"] = (options + ":" if options else "") + \
            "verify_asan_link_order=0"
    return environment


def run_side(arguments, side, program, round_index, log):
    output = os.path.join(arguments.work_dir, "%s%d.json" % (side, round_index))
    command = [program,
               "--benchmark_out=" + output,
               "--benchmark_out_format=json",
               "--benchmark_repetitions=%d" % arguments.repetitions,
               "--benchmark_enable_random_interleaving=true"]
    command += arguments.benchmark_options
    print("run %d of %d: %s" % (round_index + 1, arguments.rounds, side),
          file=sys.stderr, flush=True)
    log.write("$ %s\n" % " ".join(command))
    log.flush()
    status = subprocess.call(command, env=side_environment(side), stdout=log,
                             stderr=subprocess.STDOUT)
    if status != 0:
        raise Failure("%s exited with %d; its output is in %s"
                      % (program, status, log.name))
    if not os.path.exists(output) or os.path.getsize(output) == 0:
        raise Failure("%s ran no benchmark (does a --benchmark_filter match "
                      "none?); its output is in %s" % (program, log.name))
    return output


def check_preload(side):
    """A preload that is missing or cannot be loaded would only make the
    dynamic loader complain, and the side would run without it."""
    preload = os.environ.get("PRELOAD_" + side, "")
    if not preload:
        return
    if not os.path.isfile(preload):
        raise Failure("PRELOAD_%s: %s does not exist" % (side, preload))
    probe = subprocess.run(["/bin/true"], env=side_environment(side),
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if b"cannot be preloaded" in probe.stderr:
        raise Failure("PRELOAD_%s: %s cannot be loaded: %s"
                      % (side, preload, probe.stderr.decode(errors="replace")))


def run_both(arguments):
    outputs = {"A": [], "B": []}
    programs = {"A": arguments.a, "B": arguments.b}
    for side in programs:
        check_preload(side)
    with open(os.path.join(arguments.work_dir, "runs.log"), "w") as log:
        for round_index in range(arguments.rounds):
            order = "AB" if round_index % 2 == 0 else "BA"
            for side in order:
                outputs[side].append(run_side(arguments, side, programs[side],
                                              round_index, log))
    return outputs


def merge(paths, destination):
    """Keeps every run of each benchmark, the aggregates left out, and
    returns the merged results and the errors of the benchmarks that failed."""
    merged = None
    errors = {}
    for path in paths:
        with open(path) as source:
            results = json.load(source)
        if merged is None:
            merged = {"context": results.get("context", {}), "benchmarks": []}
        for entry in results["benchmarks"]:
            if entry.get("error_occurred"):
                errors[entry["run_name"]] = entry.get("error_message", "")
            elif entry.get("run_type", "iteration") == "iteration":
                merged["benchmarks"].append(entry)
    if not merged["benchmarks"] and not errors:
        raise Failure("no benchmark in %s" % ", ".join(paths))
    for entry in merged["benchmarks"]:
        time = entry.get("cpu_time")
        if not isinstance(time, (int, float)) or not math.isfinite(time) \
                or time <= 0:
            raise Failure("%s has a CPU time of %s in %s, not a positive "
                          "number" % (entry["name"], time, ", ".join(paths)))
    with open(destination, "w") as target:
        json.dump(merged, target)
    return merged, errors


def cpu_times(results):
    times = {}
    for entry in results["benchmarks"]:
        times.setdefault(entry["name"], []).append(entry["cpu_time"])
    return times


def words(name):
    operation, _, shape = name.partition("/")
    if operation in OPERATION_WORDS and shape:
        return OPERATION_WORDS[operation].format(shape)
    return name


def verdict(change, pvalue, arguments):
    """Returns the verdict and whether it is a significant change."""
    percent = abs(change) * 100
    direction = "slower" if change > 0 else "faster"
    if pvalue is None:
        return ("%.0f%% %s, too few runs to judge" % (percent, direction),
                False)
    if pvalue >= arguments.alpha:
        return ("no change (%+.1f%%, p=%.2f)" % (change * 100, pvalue), False)
    if percent < arguments.min_change:
        return ("no change (%+.1f%%, significant but under %g%%)"
                % (change * 100, arguments.min_change), False)
    return ("%.0f%% %s, significant (p=%.2g)" % (percent, direction, pvalue),
            True)


def shown_path(path):
    """The path relative to the current directory when it lies below it."""
    relative = os.path.relpath(path)
    return path if relative.startswith("..") else relative


def describe_side(side, path, context):
    text = "%s: %s" % (side, shown_path(path))
    if "jsoncpp" in context:
        text += " (jsoncpp %s)" % context["jsoncpp"]
    preload = os.environ.get("PRELOAD_" + side, "")
    if preload and not path.endswith(".json"):
        text += ", with %s preloaded" % shown_path(preload)
    return text


def compare(arguments):
    if arguments.a.endswith(".json") and arguments.b.endswith(".json"):
        outputs = {"A": [arguments.a], "B": [arguments.b]}
    else:
        outputs = run_both(arguments)

    merged = {}
    errors = {}
    for side in "AB":
        merged[side], errors[side] = merge(
            outputs[side], os.path.join(arguments.work_dir, side + ".json"))

    times = {side: cpu_times(merged[side]) for side in "AB"}
    # A benchmark that failed on a side is reported below; one that is not
    # there at all would otherwise vanish from the comparison.
    for side, other in ("AB", "BA"):
        missing = sorted(set(times[side]) - set(times[other])
                         - set(errors[other]))
        if missing:
            raise Failure("measured on %s only: %s"
                          % (side, ", ".join(words(name) for name in missing)))

    report_path = os.path.join(arguments.work_dir, "compare.txt")
    difference_path = os.path.join(arguments.work_dir, "difference.json")
    with open(report_path, "w") as report:
        status = subprocess.call(
            [sys.executable, arguments.compare_py, "--no-color",
             "-d", difference_path, "benchmarks",
             os.path.join(arguments.work_dir, "A.json"),
             os.path.join(arguments.work_dir, "B.json")],
            stdout=report, stderr=subprocess.STDOUT)
    if status != 0:
        raise Failure("%s exited with %d; its output is in %s"
                      % (arguments.compare_py, status, report_path))
    with open(difference_path) as source:
        difference = json.load(source)

    header = [
        "Throughput of B against A: CPU time per document, the median of "
        "each side's runs.",
        "A U test at alpha %g tells a change from the noise; changes under "
        "%g%% count as none." % (arguments.alpha, arguments.min_change),
        describe_side("A", arguments.a, merged["A"]["context"]),
        describe_side("B", arguments.b, merged["B"]["context"])]
    lines = []  # (text, significant)
    bars = []   # (label, ratio, low, high, significant)

    too_slow = []
    for entry in difference:
        name = entry["name"]
        if name == "OVERALL_GEOMEAN":
            continue
        change = (statistics.median(times["B"][name]) /
                  statistics.median(times["A"][name]) - 1)
        utest = entry.get("utest") or {}
        text, significant = verdict(change, utest.get("cpu_pvalue"), arguments)
        lines.append(("  %s: %s" % (words(name), text), significant))
        bars.append((words(name),) + spread(times["A"][name], times["B"][name])
                    + (significant,))
        if (significant and change > 0 and arguments.fail_slower is not None
                and change * 100 > arguments.fail_slower):
            too_slow.append(words(name))
    for side in "AB":
        for name, message in sorted(errors[side].items()):
            lines.append(("  %s: not measured on %s: %s"
                          % (words(name), side, message), True))

    for text in header:
        print(text)
    shown = [text for text, significant in lines
             if significant or not arguments.significant_only]
    for text in shown:
        print(text)
    if arguments.significant_only and not shown:
        print("  no operation changed significantly")
    if arguments.report:
        write_atomically(arguments.report,
                         "\n".join(header + [text for text, _ in lines]) + "\n")
    if arguments.svg:
        write_atomically(arguments.svg, chart(bars))
    print("compare.py's report: " + report_path, file=sys.stderr)
    if too_slow:
        print("Slower by more than %g%%: %s"
              % (arguments.fail_slower, "; ".join(too_slow)), file=sys.stderr)
        return 1
    return 0


def spread(a_times, b_times):
    """The ratio B/A of the medians, and the ratios of B's and A's quartiles
    across (B's first to A's third, B's third to A's first)."""
    def quartiles(values):
        if len(values) < 2:
            return values[0], values[0]
        cut = statistics.quantiles(values, n=4)
        return cut[0], cut[2]
    a_low, a_high = quartiles(a_times)
    b_low, b_high = quartiles(b_times)
    ratio = statistics.median(b_times) / statistics.median(a_times)
    return ratio, min(ratio, b_low / a_high), max(ratio, b_high / a_low)


def chart(bars):
    """An SVG bar chart: one bar per benchmark, ratio B/A, the spread as a
    whisker, a line at 1 (no change); significant changes are coloured."""
    from xml.sax.saxutils import escape
    label_width, plot_width, row, top = 330, 420, 18, 40
    largest = max([2.0] + [high for _, _, _, high, _ in bars])
    scale = plot_width / largest
    height = top + row * len(bars) + 30
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="sans-serif" font-size="11">'
           % (label_width + plot_width + 80, height),
           '<text x="10" y="20" font-size="13">Throughput: CPU time of B / A '
           '(median, whisker: quartiles; under 1 is faster)</text>']
    for index, (label, ratio, low, high, significant) in enumerate(bars):
        y = top + index * row
        colour = "#999999"
        if significant:
            colour = "#c0392b" if ratio > 1 else "#27ae60"
        out.append('<text x="%d" y="%d" text-anchor="end">%s</text>'
                   % (label_width - 6, y + 12, escape(label)))
        out.append('<rect x="%d" y="%d" width="%.1f" height="%d" fill="%s"/>'
                   % (label_width, y + 3, ratio * scale, row - 6, colour))
        out.append('<line x1="%.1f" x2="%.1f" y1="%d" y2="%d" stroke="black"/>'
                   % (label_width + low * scale, label_width + high * scale,
                      y + row // 2, y + row // 2))
        out.append('<text x="%.1f" y="%d">%.2f</text>'
                   % (label_width + high * scale + 4, y + 12, ratio))
    out.append('<line x1="%.1f" x2="%.1f" y1="%d" y2="%d" stroke="#2c3e50" '
               'stroke-dasharray="4 2"/>'
               % (label_width + scale, label_width + scale, top - 5,
                  top + row * len(bars)))
    out.append('<text x="%.1f" y="%d">1 (no change)</text>'
               % (label_width + scale + 3, top + row * len(bars) + 15))
    out.append("</svg>")
    return "\n".join(out) + "\n"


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
    arguments = parse_arguments(sys.argv[1:])
    if arguments.work_dir is None:
        arguments.work_dir = tempfile.mkdtemp(prefix="throughput-")
    os.makedirs(arguments.work_dir, exist_ok=True)
    try:
        return compare(arguments)
    except (Failure, OSError, ValueError, KeyError) as failure:
        print("throughput comparison: %s" % failure, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
