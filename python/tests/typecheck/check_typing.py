"""Checks the type stubs of kvmaterials with mypy (Debian's package mypy).

    check_typing.py correct <cache dir> <config file> <script> [<file or directory>...]
        mypy passes the script and the files and directories given; the script uses every
        public name of the module (each module attribute and each attribute a class defines
        itself), and it runs.
    check_typing.py mistakes <cache dir> <config file> <script>
        mypy reports an error on the line after each comment `# error: <text>` of the
        script, with the text in its message, and no error on any other line.

The module is imported from PYTHONPATH; mypy finds its stubs on MYPYPATH.
"""
import inspect
import os
import re
import runpy
import sys
import tokenize
from typing import Dict, List

import mypy.api


def mypy_errors(cache, config, files):
    """mypy's errors as (path, line, message), and its exit status."""
    out, err, status = mypy.api.run(["--cache-dir", cache, "--config-file", config,
                                     "--show-error-codes", "--no-error-summary", *files])
    sys.stderr.write(err)
    errors = []
    for line in out.splitlines():
        match = re.match(r"(.*?):(\d+): error: (.*)", line)
        if match:
            errors.append((match.group(1), int(match.group(2)), match.group(3)))
    return errors, status, out


def public_names():
    import kvmaterials

    names = {n for n in dir(kvmaterials) if not n.startswith("_")}
    seen = set()
    classes = [getattr(kvmaterials, n) for n in sorted(names)]
    while classes:
        cls = classes.pop()
        if not inspect.isclass(cls) or cls in seen:
            continue
        seen.add(cls)
        own = [n for n in vars(cls) if not n.startswith("_")]
        names.update(own)
        classes.extend(getattr(cls, n) for n in own)
    return names


def names_in(path):
    with open(path, "rb") as f:
        return {t.string for t in tokenize.tokenize(f.readline) if t.type == tokenize.NAME}


def correct(cache, config, script, *more):
    inside = any(os.path.abspath(script).startswith(os.path.abspath(m) + os.sep) for m in more)
    errors, status, out = mypy_errors(cache, config, [*more] if inside else [script, *more])
    if status != 0:
        sys.exit("mypy rejects a correct script:\n" + out)
    missing = sorted(public_names() - names_in(script))
    if missing:
        sys.exit(f"{script} does not use these public names: {', '.join(missing)}")
    runpy.run_path(script, run_name="__main__")
    print(f"mypy passes {script} and {len(more)} more; it uses every public name and runs")


def mistakes(cache, config, script):
    expected = {}
    with open(script) as f:
        for number, text in enumerate(f, 1):
            match = re.match(r"\s*# error: (.*)$", text)
            if match:
                expected[number + 1] = match.group(1).strip()
    errors, status, out = mypy_errors(cache, config, [script])
    found: Dict[int, List[str]] = {}
    for _, line, message in errors:
        found.setdefault(line, []).append(message)
    failures = []
    for line, text in sorted(expected.items()):
        if not any(text in message for message in found.get(line, [])):
            failures.append(f"line {line}: expected an error holding {text!r}, "
                            f"got {found.get(line, [])}")
    for line in sorted(set(found) - set(expected)):
        failures.append(f"line {line}: unexpected {found[line]}")
    if failures or not expected:
        sys.exit("\n".join(failures or ["no expected errors"]) + "\n\nmypy said:\n" + out)
    print(f"mypy reports each of the {len(expected)} mistakes of {script} as expected")


if __name__ == "__main__":
    if sys.argv[1] == "correct":
        correct(*sys.argv[2:])
    else:
        mistakes(*sys.argv[2:])
