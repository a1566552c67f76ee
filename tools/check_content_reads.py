#!/usr/bin/env python3
"""Checks that the program's code opens content files only through the content seam.

    tools/check_content_reads.py [SOURCE_ROOT]     exit 1 and list each offending line

Every read of content goes through Assets::ReadBytes, ReadText and Exists (engine/assets/ContentFiles.cpp),
which use SDL's file streams, so the same code reads the content folder on the desktop and the APK's
assets on Android. Anything else that opens a file by name (a C++ stream, fopen, SDL_RWFromFile, a
library's own file loader) or asks std::filesystem about a content path would read the folder on the
desktop and fail on a phone. Writing the program's own files in the user data folder is not content;
the few places that do are listed below with the reason. Standard library only.
"""

import os
import re
import sys

SEAM = "engine/assets/ContentFiles.cpp"
CODE_FOLDERS = ["engine", "app", "common", "core", "play", "ui", "sdk"]

# Path-taking openers; their in-memory or stream twins (stbi_load_from_memory, TTF_OpenFontRW,
# Mix_LoadWAV_RW, LoadBinaryFromMemory) are what loaders use instead.
OPENERS = re.compile(
    r"\b(?:std::)?(?:i?fstream)\b"
    r"|\b(?:fopen|freopen|SDL_RWFromFile|stbi_load|stbi_load_from_file|stbi_info|Mix_LoadWAV|Mix_LoadMUS"
    r"|TTF_OpenFont|TTF_OpenFontIndex|LoadBinaryFromFile|LoadASCIIFromFile)\s*\("
)
# std::filesystem questions about a content path: on Android the content is no folder.
CONTENT_PATH = re.compile(r"\bAssets::Root\(\)|\bRoot\(\)\s*/|\bStreamingAssetsPath\(\)")
FILESYSTEM_QUERY = re.compile(
    r"\b(?:std::)?filesystem::(?:exists|is_regular_file|is_directory|file_size|directory_iterator"
    r"|recursive_directory_iterator|status)\b"
)

# Files of the user data folder (not content), opened by name on every platform; by file name, so a
# move between engine folders keeps them allowed.
ALLOWED = {
    "Log.cpp": "appends to the log file in the user data folder",
    "PrefsDatabase.cpp": "reads and checks the preference store's own files in the user data folder",
    "ProgramCache.cpp": "reads and writes the linked GL programs kept in the user data folder",
}


def strip_comment(line):
    """The line without its // comment (string literals containing // are rare enough in our code to
    simply keep the whole line when a quote comes first)."""
    at = line.find("//")
    if at < 0:
        return line
    if line.count('"', 0, at) % 2 == 1:
        return line
    return line[:at]


def offences(relative, text):
    found = []
    if relative == SEAM or os.path.basename(relative) in ALLOWED:
        return found
    for number, raw in enumerate(text.splitlines(), 1):
        line = strip_comment(raw)
        if line.lstrip().startswith("#include"):
            continue
        if OPENERS.search(line):
            found.append((relative, number, "opens a file by name", raw.strip()))
        elif CONTENT_PATH.search(line) and FILESYSTEM_QUERY.search(line):
            found.append((relative, number, "asks the file system about content", raw.strip()))
    return found


def check(root):
    found = []
    for folder in CODE_FOLDERS:
        for base, _, files in os.walk(os.path.join(root, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                full = os.path.join(base, name)
                relative = os.path.relpath(full, root).replace(os.sep, "/")
                with open(full, encoding="utf-8") as f:
                    found += offences(relative, f.read())
    for relative, number, what, line in found:
        print(f"{relative}:{number}: {what} outside the content seam ({SEAM}): {line}", file=sys.stderr)
    if found:
        print("read content with Assets::ReadBytes, ReadText or Exists and parse it from memory", file=sys.stderr)
    return 1 if found else 0


def self_test():
    sample = "\n".join([
        'std::ifstream in(Assets::Root() / path, std::ios::binary);',   # 1 offends
        'FILE* f = fopen(path.c_str(), "rb");',                         # 2 offends
        'stbi_uc* p = stbi_load(full.string().c_str(), &w, &h, &c, 4);',  # 3 offends
        'TTF_Font* font = TTF_OpenFont(file.c_str(), 16);',              # 4 offends
        'if (std::filesystem::exists(Assets::Root() / shipped, ec)) {',   # 5 offends
        'gltf.LoadBinaryFromFile(&model, &err, &warn, full.string());',   # 6 offends
        'stbi_load_from_memory(bytes, size, &w, &h, &c, 4);',             # in memory: fine
        'TTF_OpenFontRW(SDL_RWFromConstMem(data, size), 1, 16);',         # fine
        'const std::string bytes = Assets::ReadBytes(full, path);',       # fine
        '// std::ifstream is what this replaces',                         # a comment: fine
        '#include <fstream>',                                             # fine (writes use it too)
        'std::ofstream out(file, std::ios::binary | std::ios::app);',     # a write: fine
        'std::filesystem::exists(UserData::Folder() / kFileName, ec);',   # user data: fine
    ])
    got = [number for _, number, _, _ in offences("engine/x.cpp", sample)]
    if got != [1, 2, 3, 4, 5, 6]:
        print(f"self-test: expected offences on lines 1-6, got {got}", file=sys.stderr)
        return 1
    if offences(SEAM, sample):
        print("self-test: the seam itself must pass", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    # The checker proves itself on a sample first, so a broken pattern cannot pass everything.
    sys.exit(self_test() or check(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
