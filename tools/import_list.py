"""Reading the list of system functions that the installer binds itself
(src/app/system_imports.txt: one "DLL function [architecture]" a line, "#"
opens a comment), and what a toolchain's import library says of them.
The one reader of that list: make_import_slots.py makes the slots from it,
and tests/app/check_imports.py checks the functions it names."""
import re
import subprocess

ARCHITECTURES = ("i686", "x86_64")


class ListError(Exception):
    """A list that is not "DLL function [architecture]" a line."""


def read_import_list(path, arch):
    """(DLL, function) pairs for arch, in the list's order, the DLL's name
    in lower case."""
    entries = []
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        if len(words) not in (2, 3) or not words[0].endswith(".dll") or (
                len(words) == 3 and words[2] not in ARCHITECTURES):
            raise ListError("%s:%d: not \"DLL function [i686|x86_64]\": %s" % (path, number, line.strip()))
        if len(words) == 2 or words[2] == arch:
            entries.append((words[0].lower(), words[1]))
    if len(set(entries)) != len(entries):
        raise ListError("%s names a function twice" % path)
    return entries


def by_dll(entries):
    """DLL name -> its functions, from (DLL, function) pairs."""
    table = {}
    for dll, function in entries:
        table.setdefault(dll, []).append(function)
    return table


def import_library(directory, dll):
    """The toolchain's import library of dll ("user32.dll")."""
    return "%s/lib%s.a" % (directory, dll[:-len(".dll")])


def import_library_slots(nm, library, arch):
    """Function name -> the slot symbol that the import library defines for
    it, as the compiler names it at each call. The i686 names carry the C
    prefix "_" and, for stdcall functions, "@" and the size of the arguments
    (__imp__CreateWindowExW@48)."""
    out = subprocess.run([nm, "-g", library], check=True, capture_output=True, text=True).stdout
    symbols = {}
    for symbol in re.findall(r" I (__imp_\S+)", out):
        name = symbol[len("__imp_"):]
        if arch == "i686":
            name = re.sub(r"@\d+$", "", name[1:] if name.startswith("_") else name)
        symbols[name] = symbol
    return symbols
