#!/usr/bin/env python3
"""Fails when an include leaves the layers its layer may use, or when includes form a cycle.

  layers  - every folder with sources belongs to one layer of the table under
            "## Layers" in docs/ARCHITECTURE.md (bottom first; a folder belongs to
            the nearest of its listed ancestors), and includes only from its own
            layer and the layers its row lists under "includes from" (as `folder/`,
            or "nothing", or "any layer below"). Always checked.
  includes - #include "..." resolves beside the includer, then in the root and the
            source folders the CMake files add to the include path; #include <...>
            in the root and those folders only, and is a system header when it is
            in none of them. A quoted include found nowhere is an error. Every
            folder is read but the build output (build/) and .git.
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

SOURCE_EXTENSIONS = (".h", ".hh", ".hpp", ".hxx", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx", ".rc")
SKIPPED_TOP_DIRS = {"build", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# An include folder a CMake file adds, in the sources (the build output's are generated files).
INCLUDE_DIRECTIVE = re.compile(r"\b(?:target_)?include_directories\s*\(([^)]*)\)", re.S)
SOURCE_DIR_ARGUMENT = re.compile(r"\$\{(CMAKE_CURRENT_SOURCE_DIR|CMAKE_SOURCE_DIR|PROJECT_SOURCE_DIR)\}([^\s\"]*)")
ANY_LAYER_BELOW = "any layer below"
NOTHING = "nothing"
WINDOWS_LAYER = "classlib/win"
LAYERS_DOC = "docs/ARCHITECTURE.md"
LAYERS_HEADING = "## Layers"
FOLDER = re.compile(r"`([^`]+)/`")


class LayerTableError(Exception):
    pass


def read_layers(root):
    """[(layer name, [folder, ...], {index of a layer it may include}), ...] bottom first,
    from the table under LAYERS_HEADING: the first column names the layer, the second its
    folders as `folder/`, the third the layers below it that it includes from, by one of
    their folders, or "nothing", or "any layer below"."""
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
    rows, seen, in_table = [], {}, False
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
        if len(cells) < 3:
            raise LayerTableError(f"{LAYERS_DOC}:{number}: layer '{cells[0]}' has no 'includes from' column")
        folders = FOLDER.findall(cells[1])
        if not folders:
            raise LayerTableError(f"{LAYERS_DOC}:{number}: layer '{cells[0]}' names no `folder/`")
        for folder in folders:
            if folder in seen:
                raise LayerTableError(f"{LAYERS_DOC}:{number}: {folder}/ is already in layer '{seen[folder]}'")
            if not os.path.isdir(os.path.join(root, folder)):
                raise LayerTableError(f"{LAYERS_DOC}:{number}: {folder}/ does not exist")
            seen[folder] = cells[0]
        rows.append((number, cells[0], folders, cells[2]))
    if not rows:
        raise LayerTableError(f"{LAYERS_DOC}: no table rows under '{LAYERS_HEADING}'")

    layers = [(name, folders) for _, name, folders, _ in rows]
    result = []
    for index, (number, name, folders, includes_from) in enumerate(rows):
        named = FOLDER.findall(includes_from)
        if named:
            allowed = set()
            for folder in named:
                held = layer_of(folder, layers)
                if held is None or held[0] > index:
                    raise LayerTableError(f"{LAYERS_DOC}:{number}: layer '{name}' includes from {folder}/, "
                                          "which is in no row before it")
                allowed.add(held[0])
        elif includes_from.startswith(ANY_LAYER_BELOW):
            allowed = set(range(index))
        elif includes_from.startswith(NOTHING):
            allowed = set()
        else:
            raise LayerTableError(f"{LAYERS_DOC}:{number}: layer '{name}' says whom it includes from "
                                  f"neither as `folder/` nor as '{NOTHING}' or '{ANY_LAYER_BELOW}'")
        allowed.discard(index)
        result.append((name, folders, allowed))
    return result


def layer_of(folder, layers):
    """(index, name) of the layer that holds folder: its nearest listed ancestor's, or None."""
    best = None
    for index, (name, folders, *_) in enumerate(layers):
        for listed in folders:
            if (folder == listed or folder.startswith(listed + "/")) and (best is None or len(listed) > best[2]):
                best = (index, name, len(listed))
    return best[:2] if best else None


def check_layers(folders, folder_evidence, layers):
    """Prints every folder in no layer and every include into a layer that the includer's
    row does not list; True if any."""
    failed = False
    for folder in sorted(f for f in folders if layer_of(f, layers) is None):
        print(f"folder in no layer: {folder or '.'}/ (add it to the table in {LAYERS_DOC})")
        failed = True
    for (a, b), lines in sorted(folder_evidence.items()):
        la, lb = layer_of(a, layers), layer_of(b, layers)
        if la is None or lb is None or lb[0] == la[0] or lb[0] in layers[la[0]][2]:
            continue
        failed = True
        if lb[0] > la[0]:
            print(f"include goes up a layer: {a}/ ({la[1]}) includes {b}/ ({lb[1]})")
        else:
            print(f"include from a layer its row does not list: {a}/ ({la[1]}) includes {b}/ ({lb[1]})")
        for line in lines:
            print(f"    {line}")
    return failed


def source_files(root):
    for folder, dirs, files in os.walk(root):
        top = os.path.samefile(folder, root)
        dirs[:] = sorted(d for d in dirs if not (top and d in SKIPPED_TOP_DIRS))
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.relpath(os.path.join(folder, name), root)


def include_folders(root):
    """The source folders, relative to root, that the CMake files put on the include path;
    the root first."""
    found = [""]
    for folder, dirs, files in os.walk(root):
        top = os.path.samefile(folder, root)
        dirs[:] = sorted(d for d in dirs if not (top and d in SKIPPED_TOP_DIRS))
        if "CMakeLists.txt" not in files:
            continue
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for directive in INCLUDE_DIRECTIVE.finditer(text):
            for variable, rest in SOURCE_DIR_ARGUMENT.findall(directive.group(1)):
                base = folder if variable == "CMAKE_CURRENT_SOURCE_DIR" else root
                added = os.path.normpath(os.path.relpath(os.path.join(base, rest.lstrip("/")), root))
                added = "" if added == "." else added
                if added not in found:
                    found.append(added)
    return found


def resolve(root, including, target, quoted, search):
    """The included file relative to root, or None: a quoted include beside the includer
    first, then (either kind) in the include folders in order."""
    bases = ([os.path.dirname(including)] if quoted else []) + search
    for base in bases:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def includes(root, unresolved):
    """(including file, included file, line number) for every include of a project file;
    a quoted include found nowhere is appended to unresolved as its line."""
    search = include_folders(root)
    for path in source_files(root):
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted = m.group(1) is not None
                written = m.group(1) if quoted else m.group(2)
                target = resolve(root, path, written, quoted, search)
                if target:
                    yield path, target, number
                elif quoted:
                    unresolved.append(f'{path}:{number} includes "{written}"')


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
    unresolved = []
    for path, target, number in includes(root, unresolved):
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
    for line in unresolved:
        print(f"include found nowhere (not beside the file, in the root or an include folder): {line}")
    failed |= bool(unresolved)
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
          + (": FAILED" if failed else ": every include within its layer's row, no cycle"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
