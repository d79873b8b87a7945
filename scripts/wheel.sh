#!/usr/bin/env bash
# Installs the Python package as a user would, offline with Debian's build tools: the lines of
# docs/packaging.md (a fresh venv ~/venvs/kv of /usr/bin/python3 that sees Debian's packages,
# `pip install --no-build-isolation .`), then the venv moved elsewhere, where the pytest tests
# run against the installed wheel and mypy checks the example and the tests against its stubs.
#   bash scripts/wheel.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build test package
work=$PWD/build/wheel
rm -rf "$work"
mkdir -p "$work"
bash scripts/doc-commands.sh pip
mv build/doc-home/venvs/kv "$work/moved"
python=$work/moved/bin/python
export PYTHONDONTWRITEBYTECODE=1
cmakelists=$PWD/CMakeLists.txt
(cd "$work" && "$python" - "$work/moved" "$cmakelists" <<'PY'
import importlib.metadata
import pathlib
import re
import sys

import kvmaterials

package = pathlib.Path(kvmaterials.__file__).parent
assert package.is_relative_to(sys.argv[1]), package
for name in ("__init__.pyi", "py.typed", "libkvMaterialsR.so.1", "libkvSpaceR.so.1"):
    assert (package / name).is_file(), name
cmake = pathlib.Path(sys.argv[2]).read_text()
version = re.search(r"project\(\s*kvMaterials\s[^)]*?\bVERSION\s+([0-9.]+)", cmake).group(1)
assert importlib.metadata.version("kvmaterials") == version
assert getattr(kvmaterials, "__version__", version) == version, kvmaterials.__version__
print("kvmaterials", version, "from", package)
PY
)
"$python" -m pytest -q -p no:cacheprovider python/tests
"$python" -m mypy --cache-dir="$work/mypy-cache" examples/python_example.py python/tests
