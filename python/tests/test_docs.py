"""The examples of the user page docs/python.md run as the page gives them."""
import doctest
import pathlib
import re

PAGE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "python.md"


def test_PythonPage_ExamplesRunAsWritten():
    blocks = re.findall(r"```python\n(.*?)```", PAGE.read_text(encoding="utf-8"), re.S)
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    names: dict = {}  # a block goes on from the names of the ones before it
    for i, block in enumerate(blocks):
        test = doctest.DocTestParser().get_doctest(block, names, f"block {i}", str(PAGE), 0)
        runner.run(test, clear_globs=False)
        names = test.globs
    assert runner.tries > 0 and runner.failures == 0
