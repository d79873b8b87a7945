"""Checks the links of the pages (README.md and every page under docs/): a relative link names
a file or directory of the tree, and a #fragment a heading of the page it points into, as
GitHub names headings. Prints each broken link and fails if there is one.
    python3 scripts/check_links.py
"""
import pathlib
import re
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent
LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")


def prose(page):
    """The lines of a page outside fenced code, with their numbers."""
    fenced = False
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            yield number, line


def anchors(page):
    """GitHub's names of the headings of a page: lower case, punctuation dropped, spaces as
    hyphens, a repeated name numbered from 1."""
    names, seen = set(), {}
    for _, line in prose(page):
        match = HEADING.match(line)
        if not match:
            continue
        name = re.sub(r"[^\w\- ]", "", match.group(1).lower()).replace(" ", "-")
        count = seen.get(name, 0)
        seen[name] = count + 1
        names.add(name if count == 0 else f"{name}-{count}")
    return names


def main():
    pages = [TOP / "README.md"] + sorted((TOP / "docs").rglob("*.md"))
    broken = []
    for page in pages:
        for number, line in prose(page):
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"^[a-z]+:", target):
                    continue
                path, _, fragment = target.partition("#")
                dest = (page.parent / path).resolve() if path else page
                where = f"{page.relative_to(TOP)}:{number}: {target}"
                if not dest.exists():
                    broken.append(f"{where}: no such file")
                elif fragment and dest.suffix == ".md" and fragment not in anchors(dest):
                    broken.append(f"{where}: no such heading")
    for line in broken:
        print(line, file=sys.stderr)
    if broken:
        sys.exit(1)
    print(f"check_links: the links of {len(pages)} pages lead somewhere")


if __name__ == "__main__":
    main()
