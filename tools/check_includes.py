#!/usr/bin/env python3
"""Fails when an #include "..." line goes up a layer, or when includes form a cycle.

  layers  - every folder with sources belongs to one layer of the table under
            "## Layers" in docs/ARCHITECTURE.md (bottom first; a folder belongs to
            the nearest of its listed ancestors), and includes only from its own
            layer or the layers below. Always checked.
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
LAYERS_DOC = "docs/ARCHITECTURE.md"
LAYERS_HEADING = "## Layers"
FOLDER = re.compile(r"`([^`]+)/`")


class LayerTableError(Exception):
    pass


def read_layers(root):
    """[(layer name, [folder, ...]), ...] bottom first, from the table under LAYERS_HEADING:
    the first column names the layer, the second its folders as `folder/`."""
    path = os.path.join(root, LAYERS_DOC)
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise LayerTableError(f"{LAYERS_DOC}: cannot read the layer table: {e.strerror}")
    try:
        start = lines.index(LAYERS_HEADING)
    except ValueError:
        raise LayerTableError(f"{LAYERS_DOC}: no line '{LAYERS_HEADING}'")
    layers, seen, in_table = [], {}, False
    for number, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if in_table:
                break
            continue
        in_table = True
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or cells[0] == "layer" or set(cells[0]) <= set("-: "):
            continue
        folders = FOLDER.findall(cells[1])
        if not folders:
            raise LayerTableError(f"{LAYERS_DOC}:{number}: layer '{cells[0]}' names no `folder/`")
        for folder in folders:
            if folder in seen:
                raise LayerTableError(f"{LAYERS_DOC}:{number}: {folder}/ is already in layer '{seen[folder]}'")
            if not os.path.isdir(os.path.join(root, folder)):
                raise LayerTableError(f"{LAYERS_DOC}:{number}: {folder}/ does not exist")
            seen[folder] = cells[0]
        layers.append((cells[0], folders))
    if not layers:
        raise LayerTableError(f"{LAYERS_DOC}: no table rows under '{LAYERS_HEADING}'")
    return layers


def layer_of(folder, layers):
    """(index, name) of the layer that holds folder: its nearest listed ancestor's, or None."""
    best = None
    for index, (name, folders) in enumerate(layers):
        for listed in folders:
            if (folder == listed or folder.startswith(listed + "/")) and (best is None or len(listed) > best[2]):
                best = (index, name, len(listed))
    return best[:2] if best else None


def check_layers(folders, folder_evidence, layers):
    """Prints every folder in no layer and every include that goes up a layer; True if any."""
    failed = False
    for folder in sorted(f for f in folders if layer_of(f, layers) is None):
        print(f"folder in no layer: {folder or '.'}/ (add it to the table in {LAYERS_DOC})")
        failed = True
    for (a, b), lines in sorted(folder_evidence.items()):
        la, lb = layer_of(a, layers), layer_of(b, layers)
        if la is None or lb is None or lb[0] <= la[0]:
            continue
        failed = True
        print(f"include goes up a layer: {a}/ ({la[1]}) includes {b}/ ({lb[1]})")
        for line in lines:
            print(f"    {line}")
    return failed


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
    folders, units = {os.path.dirname(path) for path in source_files(root)}, defaultdict(set)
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

    try:
        layers = read_layers(root)
    except LayerTableError as e:
        print(f"include check: {e}")
        return 2
    failed = check_layers(folders, folder_evidence, layers)
    folder_cycles = strongly_connected(folders, folder_edges)
    report("folders", folder_cycles, folder_edges, folder_evidence)
    failed |= bool(folder_cycles)

    checked = sorted(f for f in units if args.units or (args.win and f == WINDOWS_LAYER))
    for folder in checked:
        cycles = strongly_connected(units[folder], unit_edges)
        report(f"units of {folder or '.'}/", cycles, unit_edges, unit_evidence)
        failed |= bool(cycles)

    inside = ", ".join(f"{f}/" for f in checked) if len(checked) < 3 else f"{len(checked)} folders"
    print(f"include check: {len(folders)} folders in {len(layers)} layers"
          + (f", units inside {inside}" if checked else "")
          + (": FAILED" if failed else ": no include up a layer, no cycle"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
