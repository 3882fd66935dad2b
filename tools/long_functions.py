#!/usr/bin/env python3
"""Lists the C++ functions longer than a limit, from the line their signature starts on to their
closing brace (comments and blank lines inside count). A brace counter, not a parser: it skips
comments, strings, characters and raw strings, and takes a brace at namespace or class level
whose statement holds a parameter list as a function body. Lambdas and local classes count
towards the function that holds them.

    tools/long_functions.py [--limit N] [--exclude DIR ...] PATH...

Prints `lines path:line name` for each function over the limit, longest first, and exits 1 when
there is one. With --all every function is listed, for before/after figures.
"""
import argparse
import os
import re
import sys

KEYWORDS_NOT_FUNCTIONS = ("namespace", "class", "struct", "union", "enum", "extern")


def strip_code(text):
    """The text with comments, strings and character literals blanked (newlines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            # A digit separator (10'000) is not a character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


SCOPE = re.compile(r"^(template\s*<.*>\s*)?(typedef\s+)?(namespace|class|struct|union|enum|extern)\b")
# A parameter list, then what may stand between it and the body.
SIGNATURE_END = re.compile(r"\)\s*((const|override|final|noexcept|mutable|&|&&)\s*)*$")
TRAILING_RETURN = re.compile(r"\)[^()]*->[^()]*$")
ACCESS = re.compile(r"^\s*((public|private|protected)\s*:(?!:)\s*)+")


def without_parens(text):
    depth, out = 0, []
    for c in text:
        if c == "(":
            depth += 1
        elif c == ")":
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(c)
    return "".join(out)


def functions(path):
    """(first line, last line, name) of each function body in the file."""
    code = strip_code(open(path, encoding="utf-8").read())
    # Preprocessor lines say nothing about braces here.
    code = re.sub(r"(?m)^[ \t]*#.*$", lambda m: " " * len(m.group(0)), code)
    found = []
    stack = []  # per open brace: (kind, first line, name), kind "scope", "function" or "other"
    start = 0  # where the statement before the next brace begins
    line = 1
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c == ";":
            start = i + 1
        elif c == "}":
            kind, first, name = stack.pop() if stack else ("other", line, "")
            if kind == "function":
                found.append((first, line, name))
            if kind != "init":
                start = i + 1
        elif c == "{":
            if any(k == "function" for k, _, _ in stack):
                stack.append(("other", line, ""))
                start = i + 1
                continue
            head = code[start:i]
            m = ACCESS.match(head)
            offset = start + (m.end() if m else 0)
            flat = " ".join(code[offset:i].split())
            if SCOPE.match(flat) and not SIGNATURE_END.search(flat):
                stack.append(("scope", line, ""))
                start = i + 1
            elif SIGNATURE_END.search(flat) or TRAILING_RETURN.search(flat):
                bare = without_parens(re.sub(r"operator\s*[^\s(]+", "operator", flat))
                if "=" in bare:  # a lambda or an initializer at namespace level
                    stack.append(("other", line, ""))
                else:
                    named = re.findall(r"([\w:~]+)\s*\(", re.sub(r"operator\s*([^\s(]+)\s*\(", r"operator\1(", flat))
                    name = named[0] if named else flat[:40]
                    lead = len(code[offset:i]) - len(code[offset:i].lstrip())
                    first = code.count("\n", 0, offset + lead) + 1
                    stack.append(("function", first, name))
                start = i + 1
            else:
                # A brace initializer inside a signature (a member's `{}` in a constructor's
                # list) or a table: the statement goes on.
                stack.append(("init", line, ""))
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--limit", type=int, default=120)
    ap.add_argument("--exclude", action="append", default=[])
    ap.add_argument("--all", action="store_true")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args()
    excluded = [os.path.normpath(e) for e in args.exclude]
    files = []
    for p in args.paths:
        if os.path.isdir(p):
            for root, _, names in os.walk(p):
                files += [os.path.join(root, f) for f in names if f.endswith((".cpp", ".h"))]
        else:
            files.append(p)
    rows = []
    for f in sorted(files):
        norm = os.path.normpath(f)
        if any(norm == e or norm.startswith(e + os.sep) for e in excluded):
            continue
        for first, last, name in functions(f):
            rows.append((last - first + 1, f, first, name))
    rows.sort(key=lambda r: (-r[0], r[1], r[2]))
    over = [r for r in rows if r[0] > args.limit]
    for n, f, first, name in rows if args.all else over:
        print(f"{n:5d} {f}:{first} {name}")
    if not args.all:
        print(f"{len(over)} function(s) over {args.limit} lines", file=sys.stderr)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
