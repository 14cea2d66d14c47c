#!/usr/bin/env python3
"""Fails when an include under src/ runs back up.

The folders' order is the one of README's layout table. A file may include
from its own folder and from the folders before it, never from one after it;
never from a folder below its own (a folder's subfolders build on it), unless
that subfolder has a row of its own before its parent's (a small layer that
lower folders read, such as src/pcd8544/description); and a
driver's folder under src/devices (one with a *_driver.cpp) is included only
from inside src/devices' subfolders. Files whose headers include each other
in a circle (x.h/x.cpp counted as one) fail too.

Usage: include_order_test.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TABLE_ROW = re.compile(r"^\| `src/([a-z0-9_/]+)` \|", re.MULTILINE)


def folder_order(readme):
    order = []
    for name in TABLE_ROW.findall(readme.read_text(encoding="utf-8")):
        if name not in order:
            order.append(name)
    return order


def layer_of(folder, rank):
    """The table row that holds a folder: the longest one that is it or
    contains it."""
    parts = pathlib.PurePosixPath(folder).parts
    for n in range(len(parts), 0, -1):
        name = "/".join(parts[:n])
        if name in rank:
            return name
    return None


def driver_folders(src):
    return {d.relative_to(src) for d in (src / "devices").iterdir()
            if d.is_dir() and any(d.glob("*_driver.cpp"))}


def is_below(inner, outer):
    return inner != outer and outer in inner.parents


def module_of(path):
    return path.with_suffix("") if path.suffix in (".h", ".cpp", ".c") else path


def find_circle(edges):
    state = {}
    for start in sorted(edges):
        stack = [(start, iter(sorted(edges[start])))]
        path = [start]
        state[start] = "open"
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = "done"
                stack.pop()
                path.pop()
            elif state.get(child) == "open":
                return path[path.index(child):] + [child]
            elif child not in state:
                state[child] = "open"
                stack.append((child, iter(sorted(edges.get(child, ())))))
                path.append(child)
    return None


def check(root):
    src = root / "src"
    order = folder_order(root / "README.md")
    if len(order) < 2:
        return ["README.md: no layout table of src/ folders found"]
    rank = {name: i for i, name in enumerate(order)}
    drivers = driver_folders(src)
    faults = []
    edges = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c", ".in") or not path.is_file():
            continue
        here = path.relative_to(src)
        top = layer_of(here.parent, rank)
        for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            included = pathlib.PurePosixPath(target)
            into = layer_of(included.parent, rank)
            if into is None or len(included.parts) < 2:
                continue
            where = f"src/{here}: includes {target}"
            if top in rank and rank[into] > rank[top]:
                faults.append(f"{where}, from src/{into}, which comes after src/{top}")
            outside_drivers = not (top == "devices" and len(here.parts) > 2)
            if is_below(pathlib.Path(*included.parts[:-1]), here.parent) and into == top:
                faults.append(f"{where}, from a folder below its own")
            elif outside_drivers and any(d in pathlib.Path(target).parents for d in drivers):
                faults.append(f"{where}, from a driver's folder")
            if (src / target).is_file():
                edges.setdefault(module_of(here), set()).add(module_of(pathlib.Path(target)))
    for module in edges:
        edges[module].discard(module)
    circle = find_circle(edges)
    if circle:
        faults.append("files include each other in a circle: " +
                      " -> ".join(f"src/{m}" for m in circle))
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
