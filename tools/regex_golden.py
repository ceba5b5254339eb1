#!/usr/bin/env python3
"""Writes outside expectations for REGEXEXTRACT and REGEXREPLACE as lines of the
formula case table, computed with Python's re module (run by hand).

    python3 tools/regex_golden.py >> libs/calc/tests/cases/regex.txt

Only plain ASCII patterns without empty matches are used: re differs from the
spreadsheet's engine on "$", on Unicode classes and on empty matches.
Replacements are written in the spreadsheet's form ($1, ${name}, $$) and turned
into re's (\\g<1>, \\g<name>, $) for the reference.
"""

import re

EXTRACT = [
    ("a1b22c333", r"[0-9]+", 0),
    ("a1b22c333", r"[0-9]+", 1),
    ("key=value; k2=v2", r"(\w+)=(\w+)", 1),
    ("key=value; k2=v2", r"(\w+)=(\w+)", 2),
    ("2024-05-06T10:20", r"(\d+)-(\d+)-(\d+)T(\d+):(\d+)", 2),
    ("The Quick Brown fox", r"[A-Z][a-z]+", 1),
    ("a.b.c", r"\.[a-z]", 1),
    ("mississippi", r"ss|s", 1),
    ("aaa", r"a+?", 1),
    ("x <b>bold</b> and <i>it</i>", r"<([a-z]+)>", 1),
]

REPLACE = [
    ("a-b-c", r"-", "+", 0),
    ("2024-05-06", r"(\d+)-(\d+)-(\d+)", "$3/$2/$1", 0),
    ("John Smith", r"(?P<first>\w+) (?P<last>\w+)", "${last}, ${first}", 0),
    ("one two three", r"\w+", "[$0]", 0),
    ("one two three", r"\w+", "<$0>", 2),
    ("aaa bbb", r"(a+)|(b+)", "<$1|$2>", 0),
    ("price 10 and 20", r"\d+", "$$$0", 0),
]


def quote(text):
    return '"' + text.replace('"', '""') + '"'


def python_template(tmpl):
    # $$ -> $, ${x} and $x -> \g<x>; backslashes doubled for re.
    out = []
    i = 0
    while i < len(tmpl):
        c = tmpl[i]
        if c == "$" and tmpl[i + 1 : i + 2] == "$":
            out.append("$")
            i += 2
        elif c == "$" and tmpl[i + 1 : i + 2] == "{":
            close = tmpl.index("}", i)
            out.append("\\g<" + tmpl[i + 2 : close] + ">")
            i = close + 1
        elif c == "$":
            m = re.match(r"\d+|[A-Za-z_]\w*", tmpl[i + 1 :])
            out.append("\\g<" + m.group(0) + ">")
            i += 1 + len(m.group(0))
        else:
            out.append("\\\\" if c == "\\" else c)
            i += 1
    return "".join(out)


def array(rows):
    return "{" + ";".join(",".join(quote(x) for x in r) for r in rows) + "}"


def extract_line(text, pattern, mode):
    call = "=REGEXEXTRACT(%s,%s,%d)" % (quote(text), quote(pattern), mode)
    found = list(re.finditer(pattern, text))
    assert all(m.end() > m.start() for m in found)
    if not found:
        return call + " => #N/A"
    if mode == 0:
        return call + " => " + quote(found[0].group(0))
    if mode == 1:
        return call + " => " + array([[m.group(0)] for m in found])
    groups = found[0].groups()
    if not groups:
        return call + " => " + quote(found[0].group(0))
    return call + " => " + array([[g or "" for g in groups]])


def replace_line(text, pattern, replacement, occurrence):
    call = "=REGEXREPLACE(%s,%s,%s,%d)" % (quote(text), quote(pattern), quote(replacement), occurrence)
    template = python_template(replacement)
    if occurrence == 0:
        result = re.sub(pattern, template, text)
    else:
        matches = list(re.finditer(pattern, text))
        m = matches[occurrence - 1] if occurrence > 0 else matches[occurrence]
        result = text[: m.start()] + m.expand(template) + text[m.end() :]
    return call + " => " + quote(result)


def main():
    print("# Written by tools/regex_golden.py from Python's re module.")
    for case in EXTRACT:
        print(extract_line(*case))
    for case in REPLACE:
        print(replace_line(*case))


if __name__ == "__main__":
    main()
