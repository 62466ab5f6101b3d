#!/usr/bin/env python3
"""make_import_slots.py ARCH NM IMPORT_LIBRARY_DIRECTORY DIRECTORY LIST [ABSENT_LIST]

Makes, in DIRECTORY, what stands in for the import libraries of the DLLs
that LIST names (src/app/system_imports.txt, read by import_list.py):

- import_slots.s: for each function the slot __imp_<function> that the
  compiler calls through, holding 0, and its record (slot, function name,
  UTF-16 DLL name) in the table velmora_import_slots, velmora_import_slot_count
  records long, grouped by DLL, that BindImportSlots
  (src/host/system_library.h) walks at start-up to put each function in its
  slot;
- an empty archive lib<dll>.a for each of those DLLs, which the link finds
  before the toolchain's import library: a call to a function missing from
  LIST then fails the link as an undefined reference to its slot.

ARCH is i686 or x86_64. The i686 slot names carry what the import library
gives them (the C prefix and, for stdcall, the size of the arguments), read
here with NM, as the compiler writes them at each call.

ABSENT_LIST names, in the same form, functions that no system has, for a test
image that shows what a player whose system lacks a function sees. Each must
be missing from its DLL's import library, so that nothing can call it; its
slot has no symbol.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from import_list import ARCHITECTURES, ListError, import_library, import_library_slots, read_import_list  # noqa: E402

POINTER = {"i686": (".long", 2), "x86_64": (".quad", 3)}
C_PREFIX = {"i686": "_", "x86_64": ""}


def fail(message):
    sys.stderr.write("make_import_slots: %s\n" % message)
    sys.exit(1)


def slot_symbols(entries, absent, arch, nm, library_directory):
    """The slot symbol of each entry, a local label for the absent ones."""
    dlls = sorted({dll for dll, _ in entries + absent})
    exported = {dll: import_library_slots(nm, import_library(library_directory, dll), arch) for dll in dlls}
    symbols = []
    for dll, function in entries:
        if function not in exported[dll]:
            fail("the import library of %s has no function %s" % (dll, function))
        symbols.append('"%s"' % exported[dll][function])
    for index, (dll, function) in enumerate(absent):
        if function in exported[dll]:
            fail("%s is said to be missing from every system, but the import library of %s has it" % (function, dll))
        symbols.append(".Labsent%d" % index)
    return dlls, symbols


def utf16_words(text):
    return ", ".join(str(ord(c)) for c in text + "\0")


def assembly(entries, symbols, dlls, arch, source):
    pointer, alignment = POINTER[arch]
    table = C_PREFIX[arch] + "velmora_import_slots"
    count = C_PREFIX[arch] + "velmora_import_slot_count"
    slots = ["\t.data\n\t.p2align %d\n" % alignment]
    records = ["\t.section .rdata,\"dr\"\n\t.p2align %d\n\t.globl\t%s\n%s:\n" % (alignment, table, table)]
    names = ["\t.section .rdata,\"dr\"\n"]
    for index, ((dll, function), symbol) in enumerate(zip(entries, symbols)):
        if not symbol.startswith(".L"):
            slots.append("\t.globl\t%s\n" % symbol)
        slots.append("%s:\n\t%s\t0\n" % (symbol, pointer))
        records.append("\t%s\t%s, .Lname%d, .Llibrary%d\n" % (pointer, symbol, index, dlls.index(dll)))
        names.append(".Lname%d:\n\t.asciz\t\"%s\"\n" % (index, function))
    records.append("\t.p2align 2\n\t.globl\t%s\n%s:\n\t.long\t%d\n" % (count, count, len(entries)))
    names.append("\t.p2align 1\n")
    for index, dll in enumerate(dlls):
        names.append(".Llibrary%d:\n\t.short\t%s\n" % (index, utf16_words(dll)))
    header = "# Made by make_import_slots.py from %s for %s.\n" % (source, arch)
    return "".join([header] + slots + records + names)


def main():
    if len(sys.argv) not in (6, 7):
        fail("usage: make_import_slots.py ARCH NM IMPORT_LIBRARY_DIRECTORY DIRECTORY LIST [ABSENT_LIST]")
    arch, nm, library_directory, directory, list_path = sys.argv[1:6]
    if arch not in ARCHITECTURES:
        fail("unknown architecture %s" % arch)
    try:
        entries = read_import_list(list_path, arch)
        absent = read_import_list(sys.argv[6], arch) if len(sys.argv) == 7 else []
    except ListError as error:
        fail(str(error))
    dlls, symbols = slot_symbols(entries, absent, arch, nm, library_directory)
    # The records of one DLL together, so that the binding loads each once.
    records = sorted(zip(entries + absent, symbols), key=lambda record: record[0][0])
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, "import_slots.s"), "w") as out:
        out.write(assembly([entry for entry, _ in records], [symbol for _, symbol in records], dlls, arch,
                           os.path.basename(list_path)))
    for dll in dlls:
        with open(os.path.join(directory, os.path.basename(import_library(directory, dll))), "w") as out:
            out.write("!<arch>\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
