#!/usr/bin/env python3
"""Fails when #include "..." lines form a cycle.

Two levels:
  folders - a folder's files include files of another folder that, directly or
            through others, include back. Always checked.
  units   - inside one folder, a unit (x.h with x.cpp) includes another unit that
            includes it back. Checked inside classlib/win with --win, inside every
            folder with --units.

usage: tools/check_includes.py [--win] [--units] [--root DIR]
"""
import argparse
import os
import re
import sys
from collections import defaultdict

SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".c")
SKIPPED_DIRS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
WINDOWS_LAYER = "classlib/win"


def source_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith(("build", ".")))
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, target):
    """The included file relative to root: from the root first, then beside the includer."""
    for base in ("", os.path.dirname(including)):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def includes(root):
    """(including file, included file, line number) for every resolvable quoted include."""
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    target = resolve(root, path, m.group(1))
                    if target:
                        yield path, target, number


def strongly_connected(nodes, edges):
    """Tarjan's components, iteratively; only those with more than one node."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(nodes):
        if start in index:
            continue
        work = [(start, iter(sorted(edges[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            advanced = False
            for nxt in successors:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(edges[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return found


def one_cycle(component, edges):
    """A shortest path from the component's first node back to itself."""
    members = set(component)
    start = component[0]
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for nxt in sorted(edges[node]):
            if nxt == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if nxt in members and nxt not in previous:
                previous[nxt] = node
                queue.append(nxt)
    return [start]


def report(kind, components, edges, evidence):
    for component in components:
        cycle = one_cycle(component, edges)
        print(f"include cycle between {kind}: " + " -> ".join(cycle))
        for a, b in zip(cycle, cycle[1:]):
            for line in evidence[(a, b)][:3]:
                print(f"    {line}")
            if len(evidence[(a, b)]) > 3:
                print(f"    ... and {len(evidence[(a, b)]) - 3} more")
        if len(component) > len(cycle) - 1:
            print(f"    the same knot holds {len(component)} {kind.split()[0]}; every include inside it:")
            members = set(component)
            for a in component:
                for b in sorted(edges[a] & members):
                    print(f"      {evidence[(a, b)][0]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--win", action="store_true", help=f"also check the units inside {WINDOWS_LAYER}/")
    parser.add_argument("--units", action="store_true", help="also check the units inside every folder")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    folder_edges, unit_edges = defaultdict(set), defaultdict(set)
    folder_evidence, unit_evidence = defaultdict(list), defaultdict(list)
    folders, units = set(), defaultdict(set)
    for path, target, number in includes(root):
        a, b = os.path.dirname(path), os.path.dirname(target)
        folders.update((a, b))
        line = f"{path}:{number} includes {target}"
        if a != b:
            folder_edges[a].add(b)
            folder_evidence[(a, b)].append(line)
            continue
        ua, ub = os.path.splitext(path)[0], os.path.splitext(target)[0]
        units[a].update((ua, ub))
        if ua != ub:
            unit_edges[ua].add(ub)
            unit_evidence[(ua, ub)].append(line)

    failed = False
    folder_cycles = strongly_connected(folders, folder_edges)
    report("folders", folder_cycles, folder_edges, folder_evidence)
    failed |= bool(folder_cycles)

    checked = sorted(f for f in units if args.units or (args.win and f == WINDOWS_LAYER))
    for folder in checked:
        cycles = strongly_connected(units[folder], unit_edges)
        report(f"units of {folder or '.'}/", cycles, unit_edges, unit_evidence)
        failed |= bool(cycles)

    inside = ", ".join(f"{f}/" for f in checked) if len(checked) < 3 else f"{len(checked)} folders"
    print(f"include check: {len(folders)} folders" + (f", units inside {inside}" if checked else "")
          + (": CYCLES FOUND" if failed else ": no cycle"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
