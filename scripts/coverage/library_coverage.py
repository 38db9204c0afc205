"""Which exported functions of a library the callgrind profiles executed.

  library_coverage.py LIBRARY UNREACHABLE_FILE JSON_OUT PROFILE...

Reads the library's dynamic symbol table (nm -D), the profiles' function
records and the list of functions that no public call reaches; prints the
report and writes it as JSON to JSON_OUT (or not, when it is "-").
A function is one demangled name; it counts as executed when any of its
symbols, or any symbol at the same address, ran in the library, or, for a
weak (inline or template) function, when the library called the program's
copy of it or the program ran its own copy of one on jsoncpp's types.
"""
import json
import os
import re
import subprocess
import sys


def exported_symbols(library):
    out = subprocess.run(["nm", "-D", "--defined-only", library],
                         check=True, capture_output=True, text=True).stdout
    symbols = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in ("T", "W"):
            symbols.append((fields[2], fields[0], fields[1]))
    return symbols


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n",
                         check=True, capture_output=True, text=True).stdout
    return out.splitlines()


def executed_names(profiles, library_names):
    """Names that ran in the library, names that ran in another object, and
    names the library called in another object (a weak instance that the
    program's copy interposed)."""
    in_library, elsewhere, called_elsewhere = set(), set(), set()
    for path in profiles:
        obj, callee_obj = "", None
        with open(path, errors="replace") as profile:
            for line in profile:
                if line.startswith("ob="):
                    obj = os.path.realpath(line[3:].strip())
                elif line.startswith("fn="):
                    callee_obj = None
                    name = re.sub(r"'[0-9]+$", "", line[3:].strip())
                    (in_library if obj in library_names else elsewhere).add(name)
                elif line.startswith("cob="):
                    callee_obj = os.path.realpath(line[4:].strip())
                elif line.startswith("cfn="):
                    callee = callee_obj if callee_obj is not None else obj
                    if obj in library_names and callee not in library_names:
                        called_elsewhere.add(
                            re.sub(r"'[0-9]+$", "", line[4:].strip()))
                    callee_obj = None
    return in_library, elsewhere, called_elsewhere


def class_of(name):
    """The qualifier before the function's own name, or its namespace."""
    depth, end = 0, len(name)
    for i, c in enumerate(name):
        if c in "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not name[:i].endswith("operator"):
            end = i
            break
    head = name[:end]
    if not head.startswith("Json::"):
        return "std (template instances)"
    depth, cut = 0, -1
    for i in range(len(head) - 1):
        c = head[i]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif head[i:i + 2] == "::" and depth == 0:
            cut = i
    qualifier = head[:cut] if cut > 0 else head
    return qualifier if qualifier != "Json" else "Json (free functions)"


def load_unreachable(path):
    reasons = []
    with open(path) as listing:
        for line in listing:
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                prefix, _, reason = line.partition("\t")
                reasons.append((prefix, reason.strip()))
    return reasons


def main():
    library, unreachable_file, json_out = sys.argv[1:4]
    profiles = sys.argv[4:]
    symbols = exported_symbols(library)
    demangled = demangle([s[0] for s in symbols])
    library_names = {os.path.realpath(library)}
    in_library, elsewhere, called_elsewhere = executed_names(profiles,
                                                             library_names)
    ran_addresses = {addr for (name, addr, _) in symbols if name in in_library}

    functions = {}
    for (name, addr, kind), plain in zip(symbols, demangled):
        # A weak function is an inline or template definition that the
        # program may hold a copy of: the program's copy of one on jsoncpp's
        # own types counts, of another (a std::string vector) only when the
        # library called it.
        ran = addr in ran_addresses or (kind == "W" and (
            name in called_elsewhere or
            (name in elsewhere and "Json::" in plain)))
        functions[plain] = functions.get(plain, False) or ran

    unreachable = load_unreachable(unreachable_file)
    classes = {}
    never = []
    for plain in sorted(functions):
        cls = class_of(plain)
        entry = classes.setdefault(cls, {"executed": 0, "exported": 0})
        entry["exported"] += 1
        if functions[plain]:
            entry["executed"] += 1
            continue
        reason = next((r for p, r in unreachable if plain.startswith(p)), None)
        never.append({"function": plain, "class": cls, "unreachable": reason})

    total = len(functions)
    ran = sum(1 for v in functions.values() if v)
    percent = 100.0 * ran / total if total else 0.0
    print(f"{library}")
    print(f"{ran} of {total} exported functions executed ({percent:.1f}%)")
    reachable_total = total - sum(1 for n in never if n["unreachable"])
    reachable_share = 100.0 * ran / reachable_total if reachable_total else 0.0
    print(f"{ran} of {reachable_total} reachable through public calls "
          f"({reachable_share:.1f}%)")
    print("\nPer class (executed of exported):")
    for cls in sorted(classes):
        c = classes[cls]
        print(f"  {c['executed']:4d} of {c['exported']:4d}  {cls}")
    reachable = [n for n in never if n["unreachable"] is None]
    print(f"\nNever executed ({len(reachable)}), by class:")
    for cls in sorted({n["class"] for n in reachable}):
        print(f"  {cls}")
        for n in reachable:
            if n["class"] == cls:
                print(f"    {n['function']}")
    apart = [n for n in never if n["unreachable"] is not None]
    print(f"\nNever executed, not reachable through the public API ({len(apart)}):")
    for n in apart:
        print(f"  {n['function']}\n      {n['unreachable']}")
    if json_out != "-":
        with open(json_out, "w") as out:
            json.dump({"library": library, "executed": ran, "exported": total,
                       "percent": round(percent, 1), "classes": classes,
                       "never_executed": never}, out, indent=2)
            out.write("\n")
    return percent


if __name__ == "__main__":
    print(f"PERCENT {main():.1f}", file=sys.stderr)
