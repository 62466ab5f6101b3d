#!/usr/bin/env python3
"""Lists what the installer imports, from its import table, and the functions
it binds itself at start-up, from their list, and fails on any ANSI function
that takes or returns a text: such a function reads the text
in the system's code page, which is not the program's (GBK) on a Japanese,
Taiwanese or Western system. A function counts as ANSI when its DLL also has
the wide twin: CreateFileA beside CreateFileW, fopen beside _wfopen.

usage: check_imports.py EXECUTABLE LIST NM IMPORT_LIBRARY_DIRECTORY

LIST is src/app/system_imports.txt, which the image's slots are made from.
"""
import pathlib
import sys

root = pathlib.Path(__file__).resolve().parents[2]
sys.path[:0] = [str(root / "scripts"), str(root / "tools")]
from import_list import by_dll, import_library, import_library_slots, read_import_list  # noqa: E402
from pe_image import MACHINE_I386, Image  # noqa: E402

# What the toolchain's runtimes bring along, none of it a text of the
# program's: each with the reason it may stay.
ALLOWED = {
    "kernel32.dll": {
        "GetStartupInfoA": "the C runtime's start-up reads the start-up record; none of its texts is used",
        "CreateEventA": "the threads runtime makes unnamed events: no text",
        "CreateSemaphoreA": "the threads runtime makes unnamed semaphores: no text",
        "OutputDebugStringA": "the runtimes' debugger output, which no player sees",
        "GetModuleHandleA": "the i686 runtime looks for the GCC runtime DLL by its ASCII name",
        "LoadLibraryA": "the i686 runtime pins the GCC runtime DLL when it found it loaded: the installer never loads it",
    },
    "msvcrt.dll": {
        "__getmainargs": "the C runtime's start-up makes an argv; the program takes no command line",
        "__initenv": "the C runtime's start-up keeps the environment; the program reads no variable of its own",
        "fopen": "minizip's default file functions, which the archive reader replaces by its own: never called",
        "getenv": "libjpeg reads its ASCII settings (JPEGMEM, JSIMD_*) from the environment",
        "setlocale": "the C++ runtime's locale start-up names the \"C\" locale, in ASCII",
    },
}


def is_ansi(name, dll_exports, crt):
    if crt:
        bare = name.lstrip("_")
        return bool({"_w" + bare, "__w" + bare} & dll_exports)
    return name.endswith("A") and name[:-1] + "W" in dll_exports


def main():
    executable, list_path, nm, library_directory = sys.argv[1:5]
    image = Image(executable)
    arch = "i686" if image.machine == MACHINE_I386 else "x86_64"
    imports = image.imports()
    bound = by_dll(read_import_list(list_path, arch))
    if not bound:
        print("check_imports: %s names no function" % list_path)
        return 1
    faults = []
    for kind, table in (("imports", imports), ("bound at start-up", bound)):
        for dll in sorted(table):
            names = sorted(table[dll])
            print("%s %s: %s" % (kind, dll, " ".join(names)))
            dll_exports = set(import_library_slots(nm, import_library(library_directory, dll), arch))
            for name in names:
                if is_ansi(name, dll_exports, dll == "msvcrt.dll"):
                    reason = ALLOWED.get(dll, {}).get(name)
                    if reason:
                        print("  allowed %s: %s" % (name, reason))
                    else:
                        faults.append("%s!%s" % (dll, name))
    for fault in faults:
        print("check_imports: %s takes or returns a text in the system's code page" % fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
