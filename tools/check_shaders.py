#!/usr/bin/env python3
"""Validates every shader the renderer compiles as GLSL ES 3.00 with glslangValidator (glslang-tools).

    tools/check_shaders.py [SOURCE_ROOT]

Mesa accepts more than the ES 3.00 standard a phone's driver holds the program to, so each shader is also
checked against the standard itself. The shaders are found where the renderer keeps them: every C++ raw
string literal in engine/render/ that starts with a "#version" line, named by its constant. A constant
ending in "Vertex" is a vertex shader and one ending in "Fragment" a fragment shader; a vertex and a
fragment shader of the same name ("kMeshVertex", "kMeshFragment") are one program, whose stages must agree
on what one writes and the other reads and on the uniforms they share, as a strict driver's linker wants
(glslang checks each stage alone). A new shader is covered without editing this file.
Exit 1, with glslang's messages, on any failure. Standard library only.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

RENDER_FOLDER = "engine/render"
REQUIRED_VERSION = "#version 300 es"
# `name = R"delimiter( … )delimiter"` (constexpr const char*, std::string_view, …).
RAW_STRING = re.compile(r'\b(\w+)\s*(?:\[\])?\s*=\s*R"([^()\\\s]{0,16})\((.*?)\)\2"', re.S)
STAGES = {"Vertex": "vert", "Fragment": "frag"}


def find_shaders(root):
    """[(file, constant, stage, source)] of every shader literal under engine/render/."""
    found = []
    folder = os.path.join(root, RENDER_FOLDER)
    for name in sorted(os.listdir(folder)):
        if not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            text = f.read()
        for match in RAW_STRING.finditer(text):
            constant, _, source = match.groups()
            if not source.lstrip().startswith("#version"):
                continue
            stage = next((s for suffix, s in STAGES.items() if constant.endswith(suffix)), None)
            found.append((f"{RENDER_FOLDER}/{name}", constant, stage, source))
    return found


# Global declarations: `[flat|smooth|centroid] in|out|uniform [precision] type name[;|[n];]`.
DECLARATION = re.compile(
    r"^\s*(?:layout\s*\([^)]*\)\s*)?(?:(?:flat|smooth|centroid)\s+)*(in|out|uniform)\s+"
    r"(?:(lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(\[\s*\d+\s*\])?\s*;", re.M)
DEFAULT_PRECISION = re.compile(r"^\s*precision\s+(lowp|mediump|highp)\s+(float|int)\s*;", re.M)


def declarations(source, stage):
    """{(storage, name): (type, precision)} of a shader's globals; a precision left out is the stage's
    default (ES 3.00: vertex float and int highp, fragment int mediump, fragment float as declared)."""
    defaults = {"float": "highp", "int": "highp"} if stage == "vert" else {"int": "mediump"}
    defaults.update({kind: precision for precision, kind in DEFAULT_PRECISION.findall(source)})
    out = {}
    for storage, precision, kind, name, array in DECLARATION.findall(source):
        base = "int" if kind.startswith(("int", "ivec", "uint", "uvec")) else "float"
        if "sampler" in kind:
            precision = precision or "lowp"
        out[(storage, name)] = (kind + array, precision or defaults.get(base, "none"))
    return out


def interface_errors(vertex, fragment):
    """What a strict ES 3.00 linker rejects that glslang does not check across stages: a fragment input
    without a vertex output of its name and type, and a uniform the stages declare with different types
    or precisions."""
    v, f = declarations(vertex, "vert"), declarations(fragment, "frag")
    errors = []
    for (storage, name), (kind, precision) in sorted(f.items()):
        if storage == "in":
            theirs = v.get(("out", name))
            if not theirs:
                errors.append(f"the fragment shader reads \"{name}\", which the vertex shader does not write")
            elif theirs[0] != kind:
                errors.append(f"\"{name}\" is a {theirs[0]} out of the vertex shader, a {kind} into the fragment one")
        elif storage == "uniform" and ("uniform", name) in v and v[("uniform", name)] != (kind, precision):
            theirs = v[("uniform", name)]
            errors.append(f"uniform \"{name}\" is {' '.join(theirs[::-1])} in the vertex shader, "
                          f"{precision} {kind} in the fragment one")
    return errors


def validate(args, label):
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode == 0:
        return True
    print(f"{label}: not valid GLSL ES 3.00:\n{run.stdout}{run.stderr}", file=sys.stderr)
    return False


def main(root):
    validator = shutil.which("glslangValidator")
    if not validator:
        print("glslangValidator not found (Debian package glslang-tools)", file=sys.stderr)
        return 1
    shaders = find_shaders(root)
    if not shaders:
        print(f"no shaders found in {RENDER_FOLDER}/: the check would prove nothing", file=sys.stderr)
        return 1
    ok = True
    programs = {}
    with tempfile.TemporaryDirectory() as scratch:
        for file, constant, stage, source in shaders:
            label = f"{file}: {constant}"
            if stage is None:
                print(f"{label}: a shader's name ends in {' or '.join(STAGES)}, which says its stage",
                      file=sys.stderr)
                ok = False
                continue
            if source.splitlines()[0].strip() != REQUIRED_VERSION:
                print(f"{label}: starts with \"{source.splitlines()[0]}\", not \"{REQUIRED_VERSION}\"",
                      file=sys.stderr)
                ok = False
                continue
            path = os.path.join(scratch, f"{constant}.{stage}")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            ok = validate([validator, path], label) and ok
            programs.setdefault(constant[: -len(next(s for s in STAGES if constant.endswith(s)))], {})[stage] = path
        for program, stages in sorted(programs.items()):
            if set(stages) == {"vert", "frag"}:
                for error in interface_errors(*(open(stages[s], encoding="utf-8").read() for s in ("vert", "frag"))):
                    print(f"program {program}: {error}", file=sys.stderr)
                    ok = False
    if ok:
        print(f"{len(shaders)} shaders valid as GLSL ES 3.00: " + ", ".join(c for _, c, _, _ in shaders))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
