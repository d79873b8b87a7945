"""Writes the type stubs of the built module kvmaterials: mypy's stubgen, then two mends of
what it cannot see.

- A class the module also names at its top level (Anisotropic2d1orderAttributes, the nested
  class of kvMaterialAnisotropic2d1order) is one class: stubgen writes it twice, as two
  unrelated classes, so the top-level one becomes an alias of the nested one.
- The module's dunder attributes, which stubgen leaves out: __version__.
- A function the module defines in Python (from_record, which pickle must be able to name),
  which stubgen writes as an attribute of type function: written as its def, from its
  signature.

    python3 make_stubs.py <dir holding the package kvmaterials> <output .pyi>
"""
import os
import re
import sys
import tempfile

module_dir, output = sys.argv[1], sys.argv[2]
sys.path.insert(0, module_dir)
from mypy.stubgen import main  # noqa: E402  (after the module's directory is on the path)

with tempfile.TemporaryDirectory() as work:
    main(["--quiet", "--include-private", "-m", "kvmaterials", "-o", work])
    with open(os.path.join(work, "kvmaterials.pyi")) as f:
        text = f.read()

# Top-level blocks: a line that starts a class or def at column 0 up to the next such line.
blocks = re.split(r"(?m)^(?=\S)", text)
nested = {}
for block in blocks:
    outer = re.match(r"class (\w+)", block)
    if outer:
        for name in re.findall(r"(?m)^    class (\w+)", block):
            nested[name] = outer.group(1)
aliases = []
kept = []
for block in blocks:
    top = re.match(r"class (\w+):", block)
    if top and top.group(1) in nested:
        aliases.append(f"{top.group(1)} = {nested[top.group(1)]}.{top.group(1)}\n")
    else:
        kept.append(block)
import inspect  # noqa: E402
import kvmaterials  # noqa: E402


def python_function(match):
    name = match.group(1)
    signature = str(inspect.signature(getattr(kvmaterials, name))).replace("'", "")
    return f"def {name}{signature}: ...\n"


kept = [re.sub(r"(?m)^(\w+): function\n", python_function, block) for block in kept]
with open(output, "w") as f:
    f.write("".join(kept).rstrip("\n") + "\n\n" + "".join(aliases) + "__version__: str\n")
