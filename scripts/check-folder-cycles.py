#!/usr/bin/env python3
"""Fails when the folders of src/ and tools/ include from each other in a loop.

Each quoted include names a header by its path under src/ or tools/. A folder
depends on every folder it includes from; a loop of such dependencies means
neither side can be understood, built or moved without the other, so every
loop is reported with one include line per step round it.
"""
import re
import sys
from pathlib import Path

ROOTS = ("src", "tools")
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def scan(repo):
    """Returns {folder: {included folder: (file, line, header)}} for every include that resolves."""
    edges = {}
    for root in ROOTS:
        for path in sorted((repo / root).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            folder = path.parent.relative_to(repo).as_posix()
            with path.open(encoding="utf-8", errors="replace") as lines:
                for number, text in enumerate(lines, 1):
                    match = INCLUDE.match(text)
                    if not match:
                        continue
                    header = match.group(1)
                    for base in [path.parent] + [repo / r for r in ROOTS]:
                        target = base / header
                        if target.is_file():
                            break
                    else:
                        continue
                    target_folder = target.resolve().parent.relative_to(repo.resolve()).as_posix()
                    if target_folder != folder:
                        where = f"{path.relative_to(repo).as_posix()}:{number}"
                        edges.setdefault(folder, {}).setdefault(target_folder, (where, header))
    return edges


def strongly_connected(edges):
    """Tarjan's components of the folder graph, each of more than one folder."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    nodes = set(edges) | {t for targets in edges.values() for t in targets}

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, {})):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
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

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return found


def main():
    repo = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    edges = scan(repo)
    components = strongly_connected(edges)
    for component in components:
        print(f"include cycle between folders: {', '.join(component)}")
        for source in component:
            for target in sorted(set(edges.get(source, {})) & set(component)):
                where, header = edges[source][target]
                print(f"  {where}: {source} includes \"{header}\"")
    if components:
        return 1
    print("no include cycle between folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
