#!/usr/bin/env bash
# Fails when a source folder includes, through any chain of folders, a folder that includes it
# back: the layers stay a ladder (core/base below core/settings below the subsystems below
# core/app; ui likewise, with the window registry and GuiApp at the top).
# The few includes that still close a cycle are listed, with the reason, in
# scripts/folder-cycles-known.txt; they are left out of the check until the code moves.
# Usage: scripts/check-folder-cycles.sh [src-dir]
set -euo pipefail
here="$(dirname "$0")"
src="${1:-$here/../src}"
python3 - "$src" "$here/folder-cycles-known.txt" <<'PY'
import os, re, sys
src = sys.argv[1]
known = set()
if os.path.exists(sys.argv[2]):
    with open(sys.argv[2], encoding='utf-8') as f:
        for line in f:
            line = line.split('#')[0].split(':')[0].strip()
            if '->' in line:
                a, b = (part.strip() for part in line.split('->'))
                known.add((a, b))
edges = {}
for root, _, files in os.walk(src):
    here = os.path.relpath(root, src)
    for name in files:
        if not name.endswith(('.h', '.cpp')):
            continue
        with open(os.path.join(root, name), encoding='utf-8') as f:
            for line in f:
                m = re.match(r'\s*#\s*include\s+"([^"]+)"', line)
                if not m or '/' not in m.group(1):
                    continue
                there = os.path.dirname(m.group(1))
                if there != here and os.path.isdir(os.path.join(src, there)):
                    edges.setdefault(here, {}).setdefault(there, f"{here}/{name}")
for a, b in sorted(known):
    if b in edges.get(a, {}):
        del edges[a][b]
    else:
        print(f"note: {a} -> {b} is gone; remove it from folder-cycles-known.txt")
# A folder is in a cycle when it can reach itself; print each cycle's path once.
bad = []
def path_back(start):
    stack, seen = [(start, [start])], set()
    while stack:
        node, trail = stack.pop()
        for nxt in edges.get(node, {}):
            if nxt == start:
                return trail + [start]
            if nxt not in seen:
                seen.add(nxt)
                stack.append((nxt, trail + [nxt]))
    return None
reported = set()
for folder in sorted(edges):
    trail = path_back(folder)
    if trail and frozenset(trail) not in reported:
        reported.add(frozenset(trail))
        steps = [f"{a} -> {b} ({edges[a][b]})" for a, b in zip(trail, trail[1:])]
        bad.append("folder cycle:\n  " + "\n  ".join(steps))
print("\n".join(bad) if bad else "no folder cycles")
sys.exit(1 if bad else 0)
PY
