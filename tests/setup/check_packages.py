"""Every program, header, library and Python module the build and the tests
use must come from a Debian package that scripts/install-deps.sh installs
(or that package's dependencies, or the base system). A package installed by
hand on one machine passes there and fails on a fresh one; this finds it
first.

    check_packages.py SOURCE_DIR BUILD_DIR

What is looked at, all of it read from the build directory and the sources:
the tools and found files in CMakeCache.txt, every system header the
compiler read (ninja's dependency log), each test's program (ctest's list,
the cross build's emulator included), the commands the test and set-up
scripts run, and each module the project's Python imports or runs with -m.
Exits 0 when all are accounted for, 1 with one line per file that is not,
77 (skipped) where there is no dpkg database.
"""

import ast
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

DPKG_INFO = Path("/var/lib/dpkg/info")
DPKG_STATUS = Path("/var/lib/dpkg/status")
SKIPPED = 77


def named_packages(source):
    listed = subprocess.run(["bash", str(source / "scripts/install-deps.sh"), "--list"],
                            capture_output=True, text=True, check=True).stdout.split()
    return {name.split(":")[0] for name in listed}


def installed_packages():
    """name -> (depended-on names, provided names, part of the base system)."""
    packages = {}
    for stanza in DPKG_STATUS.read_text(errors="replace").split("\n\n"):
        fields, key = {}, None
        for line in stanza.splitlines():
            if line[:1] in (" ", "\t") and key:
                fields[key] += " " + line.strip()
            elif ":" in line:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        if "installed" not in fields.get("Status", "").split() or "Package" not in fields:
            continue
        relation = lambda f: [[alt.split()[0].split(":")[0] for alt in group.split("|")]
                              for group in fields.get(f, "").split(",") if group.strip()]
        depends = relation("Depends") + relation("Pre-Depends")
        provides = [group[0] for group in relation("Provides")]
        base = fields.get("Essential") == "yes" or fields.get("Priority") == "required"
        name = fields["Package"]
        old = packages.get(name, ([], [], False))  # one entry per architecture
        packages[name] = (old[0] + depends, old[1] + provides, old[2] or base)
    return packages


def allowed_packages(named, installed):
    providers = {}
    for name, (_, provides, _) in installed.items():
        for virtual in provides:
            providers.setdefault(virtual, []).append(name)
    todo = [n for n in named if n in installed] + [n for n, v in installed.items() if v[2]]
    allowed = set()
    while todo:
        name = todo.pop()
        if name in allowed:
            continue
        allowed.add(name)
        for group in installed[name][0]:
            for alt in group:
                todo += [p for p in [alt] + providers.get(alt, []) if p in installed]
    return allowed


def file_owners():
    owners = {}
    for listing in DPKG_INFO.glob("*.list"):
        name = listing.stem.split(":")[0]
        for line in listing.read_text(errors="replace").splitlines():
            owners.setdefault(line, set()).add(name)
    return owners


def spellings(path):
    """The names dpkg may know a file by: Debian 12 merged /bin into /usr/bin
    and so on, while packages still list some files under the old names."""
    text = str(path)
    yield text
    for top in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        if text.startswith(f"/usr/{top}/"):
            yield text[4:]
        elif text.startswith(f"/{top}/"):
            yield "/usr" + text


def owners_of(path, owners):
    """Owners of the file itself, else of the first link on the way to it that
    a package ships (/usr/bin/c++ is an alternative no package lists)."""
    path = Path(path)
    chain = [path]
    while chain[-1].is_symlink() and len(chain) < 16:
        chain.append((chain[-1].parent / os.readlink(chain[-1])))
    candidates = [Path(os.path.realpath(path))] + chain
    for candidate in candidates:
        found = set()
        for spelling in spellings(os.path.normpath(candidate)):
            found |= owners.get(spelling, set())
        if found:
            return found
    return set()


def cache_paths(build):
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        match = re.match(r"([^#/][^:]*):(FILEPATH|PATH|INTERNAL)=(/.*)$", line)
        if not match or match.group(1).startswith("CMAKE_INSTALL"):
            continue
        if match.group(2) == "INTERNAL" and match.group(1) not in ("CMAKE_COMMAND", "CMAKE_CTEST_COMMAND"):
            continue
        yield Path(match.group(3)), f"CMakeCache.txt {match.group(1)}"


def header_paths(build, ninja):
    done = subprocess.run([ninja, "-C", str(build), "-t", "deps"], capture_output=True, text=True)
    for line in set(done.stdout.splitlines()):
        if line.startswith("    /"):
            yield Path(line.strip()), "a header the build includes"


def test_programs(build):
    listed = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True,
                            text=True, check=True)
    for test in json.loads(listed.stdout).get("tests", []):
        command = test.get("command") or []
        if command:
            yield command[0], f"test {test['name']}"


# A command word in a shell script: at a line's start or after a separator.
SHELL_COMMAND = re.compile(r"(?:^|[|;&({]|\$\(|\bthen|\bdo|\belse|\bexec|\btime)\s*([A-Za-z][\w.+-]*)(?=\s|$)")
SHELL_WORDS = {"if", "then", "else", "elif", "fi", "for", "while", "until", "do", "done", "case",
               "esac", "function", "in", "local", "export", "return", "set", "shift", "cd", "echo",
               "printf", "read", "trap", "exit", "shopt", "unset", "declare", "wait", "source",
               "eval", "exec", "true", "false", "test", "command", "type", "readonly", "break",
               "continue", "time", "jobs", "kill", "let", "pwd", "umask"}


def script_commands(source):
    scripts = list((source / "tests").rglob("*.sh")) + [source / "scripts" / name for name in
                                                          ("test-all.sh", "install-deps.sh", "fuzz-smoke.sh")]
    for script in scripts:
        for line in script.read_text().splitlines():
            line = line.split(" #")[0]
            if line.lstrip().startswith("#") or re.match(r"\s*\w+\(\)", line):
                continue
            for word in SHELL_COMMAND.findall(line):
                if word not in SHELL_WORDS and "=" not in word:
                    yield word, script.relative_to(source)
    for script in (source / "tests").rglob("*.cmake"):
        for word in re.findall(r"COMMAND\s+([A-Za-z][\w.+-]*)", script.read_text()):
            yield word, script.relative_to(source)


def project_python_files(source):
    for root, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if d not in (".git", "build") and not d.startswith(".")]
        for name in files:
            path = Path(root) / name
            if name.endswith(".py"):
                yield path, path.read_text()
            elif name.endswith((".cmake", ".txt")):
                # Python given inline to an interpreter's -c.
                for code in re.findall(r"-c\s+\[=\[(.*?)\]=\]", path.read_text(), re.S):
                    yield path, code


def python_modules(source):
    for path, code in project_python_files(source):
        where = path.relative_to(source)
        try:
            tree = ast.parse(code)
        except SyntaxError:
            continue
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                for alias in node.names:
                    yield alias.name.split(".")[0], where
            elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                yield node.module.split(".")[0], where
        for module in re.findall(r"""["']-m["']\s*,\s*["']([A-Za-z_]\w*)["']""", code):
            yield module, where
    for path in list((source / "tests").rglob("*.cmake")) + list((source / "python").rglob("*.cmake")):
        for module in re.findall(r"(?:PYTHON\}|_EXECUTABLE\}|python3?)\s+-m\s+([A-Za-z_]\w*)",
                                 path.read_text()):
            yield module, path.relative_to(source)
    backend = re.search(r'build-backend\s*=\s*"([\w.]+)"', (source / "python/pyproject.toml").read_text())
    if backend:
        yield backend.group(1).split(".")[0], Path("python/pyproject.toml")


FIND_MODULES = """
import importlib.util, json, sys
where = {}
for name in sys.argv[1:]:
    try:
        found = importlib.util.find_spec(name)
    except Exception:
        found = None
    where[name] = None if found is None else (found.origin or
        (list(found.submodule_search_locations or [None])[0]))
print(json.dumps(where))
"""


def module_origins(python, names, project_dirs):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(str(d) for d in project_dirs))
    done = subprocess.run([python, "-c", FIND_MODULES, *names], capture_output=True, text=True,
                          check=True, env=env)
    return json.loads(done.stdout)


def main():
    if not DPKG_STATUS.exists():
        print("no dpkg database: not a Debian machine, nothing to compare")
        return SKIPPED
    source, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    named = named_packages(source)
    installed = installed_packages()
    allowed = allowed_packages(named, installed)
    owners = file_owners()
    ours = (source, build)
    faults = [f"install-deps.sh names {name}, which is not a Debian package installed here"
              for name in sorted(named - installed.keys())]

    used = {}  # absolute path -> where it is used (the first place found)
    cache = dict(line.split("=", 1) for line in (build / "CMakeCache.txt").read_text().splitlines()
                 if re.match(r"CMAKE_MAKE_PROGRAM:", line))
    ninja = next(iter(cache.values()), "ninja")
    for path, why in [*cache_paths(build), *header_paths(build, ninja)]:
        used.setdefault(path, why)
    for program, why in test_programs(build):
        found = program if os.path.isabs(program) else shutil.which(program)
        if found:
            used.setdefault(Path(found), why)
        else:
            faults.append(f"{program} ({why}): no such program installed")
    # The scripts' words are only a guess at their commands (a function, an
    # awk word, a package name): those that name no program are left out.
    for program, why in script_commands(source):
        found = shutil.which(program)
        if found:
            used.setdefault(Path(found), why)

    # The project's own modules (its package, the tests' helpers) are not
    # installed from anywhere; a build without the Python module has none.
    own = {path.stem for path, _ in project_python_files(source) if path.suffix == ".py"}
    own |= {path.parent.name for path in source.glob("python/*/__init__.py")}
    modules = {}
    for name, where in python_modules(source):
        if name not in own:
            modules.setdefault(name, where)
    python = "/usr/bin/python3"
    origins = module_origins(python, sorted(modules), [build / "python", source / "python/tests"])
    for name, origin in sorted(origins.items()):
        if origin is None:
            faults.append(f"Python module {name} ({modules[name]}): not installed for {python}")
        elif origin not in ("built-in", "frozen"):
            used.setdefault(Path(origin), f"Python module {name} ({modules[name]})")

    unnamed = {}  # owning packages -> the files of theirs that are used
    for path, why in sorted(used.items()):
        if any(path == d or d in path.parents for d in ours) or not path.exists():
            continue
        found = owners_of(path, owners)
        if not found:
            faults.append(f"{path} ({why}): from no Debian package")
        elif not found & allowed:
            unnamed.setdefault(", ".join(sorted(found)), []).append(f"{path} ({why})")
    for package, files in sorted(unnamed.items()):
        more = f" and {len(files) - 1} more" if len(files) > 1 else ""
        faults.append(f"{package}, which scripts/install-deps.sh does not install: {files[0]}{more}")
    for fault in faults:
        print(fault)
    print(f"{len(used)} files checked against {len(named)} packages named by scripts/install-deps.sh"
          f" ({len(allowed)} with their dependencies and the base system): {len(faults)} not accounted for")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
