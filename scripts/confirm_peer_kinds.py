#!/usr/bin/env python3
"""Confirms each peer kind of a run by that peer's own probe, and prints them.

    scripts/confirm_peer_kinds.py REPORT FINDINGS_DIR PROBES_DIR

REPORT is the runner's text report (its standard output) of a run with
--minimize and --save-findings FINDINGS_DIR: its interoperability section
lists each peer's kinds with their counts, and a run of a million documents
keeps it small where --json would hold every record. PROBES_DIR holds the
probes (build/probes).
Each peer kind's reproducer (FINDINGS_DIR/peer-kinds/) is read by
probe_<peer>, which calls that parser directly, with nothing of the runner
in between: a "rejects" kind must be rejected, an "accepts" or "value" kind
accepted, a "crashed" kind must crash the probe. Prints one Markdown table
per peer: documents, kind, reproducer, and what the probe printed.

Exit status: 0 every kind confirmed, 1 one was not (listed on stderr), 2 an
error (a file missing or unreadable).
"""
import glob
import os
import re
import subprocess
import sys

SHOWN_BYTES = 40   # a longer reproducer is given by its length
SAID_CHARS = 110   # the probe's words, cut


def fail(message):
    print(f"confirm_peer_kinds.py: {message}", file=sys.stderr)
    sys.exit(2)


def slug(kind):
    """kindSlug of model/kind.cpp: letters and digits, other runs one '-'."""
    text = re.sub(r"[^A-Za-z0-9]+", "-", kind).strip("-")
    return text[:120].rstrip("-")


def shown(data):
    """Bytes as a Markdown cell: printable ASCII kept, others as \\xNN."""
    if len(data) > SHOWN_BYTES:
        return f"{len(data)} bytes"
    text = "".join(chr(b) if 0x20 <= b < 0x7F and b != 0x60 else f"\\x{b:02X}"
                   for b in data)
    return "`" + text.replace("|", "\\|") + "`"


def probe(probes, peer, path):
    """What the peer's probe printed of the file: (verdict, words)."""
    program = os.path.join(probes, "probe_" + peer.replace("-", "_"))
    if not os.access(program, os.X_OK):
        fail(f"no probe {program}")
    run = subprocess.run([program, path], capture_output=True, check=False)
    if run.returncode < 0:
        return "crashed", f"signal {-run.returncode}"
    lines = run.stdout.decode("utf-8", "backslashreplace").splitlines()
    head = lines[0].split("): ", 1)[-1] if lines else ""
    verdict = re.split(r"[: ]", head, maxsplit=1)[0]
    # nlohmann/json's head, the same on every message.
    head = re.sub(r"\[json\.exception\.([\w.]+)\] parse error at line \d+, column \d+: "
                  r"syntax error while parsing ", r"\1: ", head)
    words = head if verdict == "rejected" else " ".join(
        [verdict] + [line.strip() for line in lines[1:]])
    return verdict, words[:SAID_CHARS]


def expected_verdict(part):
    for start, verdict in (("rejects:", "rejected"), ("accepts:", "accepted"),
                           ("value:", "accepted"), ("crashed:", "crashed")):
        if part.startswith(start):
            return verdict
    return None  # timed out, threw, over the memory cap: not probed


# The interoperability section's lines: a peer's head, and a kind's count.
PEER_LINE = re.compile(r"^  (\S+) (\S+): (?:\d+ document\(s\) read differently|none read differently)$")
KIND_LINE = re.compile(r"^ +(\d+)  (peer \S+: .*)$")


def read_report(path):
    """[(peer, version, [(count, kind)])] from the text report."""
    try:
        with open(path, encoding="utf-8", errors="backslashreplace") as report:
            lines = report.read().splitlines()
    except OSError as error:
        fail(f"cannot read {path}: {error}")
    peers = []
    for line in lines:
        head = PEER_LINE.match(line)
        if head:
            peers.append((head.group(1), head.group(2), []))
            continue
        kind = KIND_LINE.match(line)
        if kind and peers and kind.group(2).startswith(f"peer {peers[-1][0]}: "):
            peers[-1][2].append((int(kind.group(1)), kind.group(2)))
    if not peers:
        fail(f"{path}: no interoperability section (a run with peers prints one)")
    return peers


def main(argv):
    if len(argv) != 4:
        fail("usage: confirm_peer_kinds.py REPORT FINDINGS_DIR PROBES_DIR")
    reproducers = os.path.join(argv[2], "peer-kinds")
    unconfirmed = []
    for peer, version, kinds in read_report(argv[1]):
        total = sum(count for count, _ in kinds)
        print(f"**{peer} {version}**: {total:,} document(s), {len(kinds)} kind(s).\n")
        if not kinds:
            continue
        print(f"| documents | kind | reproducer | probe_{peer.replace('-', '_')} |")
        print("|---:|---|---|---|")
        for count, kind in sorted(kinds, key=lambda entry: -entry[0]):
            part = kind[len(f"peer {peer}: "):]
            files = glob.glob(os.path.join(reproducers, "?_" + slug(kind) + ".json"))
            want = expected_verdict(part)
            if len(files) != 1 or want is None:
                said = "not probed" if want is None else "no reproducer file"
                data = b""
            else:
                with open(files[0], "rb") as reproducer:
                    data = reproducer.read()
                verdict, said = probe(argv[3], peer, files[0])
                if verdict != want:
                    unconfirmed.append(f"{kind}: probe says {said}")
            said = said.replace("|", "\\|").replace("`", "'")
            print(f"| {count:,} | `{part}` | {shown(data)} | {said} |")
        print()
    for line in unconfirmed:
        print(f"not confirmed: {line}", file=sys.stderr)
    return 1 if unconfirmed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
