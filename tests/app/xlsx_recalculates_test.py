#!/usr/bin/python3
"""report --xlsx, read back with openpyxl: the pay table's return cell is a formula over the
strips' counts and the pays that equals the exact return of a machine of lines only, and
after a count or a pay is changed in the sheet it equals the exact return of the machine
file changed the same way.

The workbook's formulas are worked out here by a small evaluator that knows what the sheet
writes (cell references across sheets, SUM over a column, + - * /) and refuses anything
else, so a formula of another kind fails the test instead of being skipped.

usage: xlsx_recalculates_test.py GOLDRIFT_EXE SOURCE_DIR"""
import copy
import json
import os
import re
import subprocess
import sys
import tempfile

try:
    from openpyxl import load_workbook
except ImportError:
    sys.exit("python3-openpyxl is missing: scripts/bootstrap --test installs it")

EXE, SOURCE = sys.argv[1], sys.argv[2]
RANGE = re.compile(r"SUM\((?:(\w+)!)?\$?([A-Z]+)\$?(\d+):\$?([A-Z]+)\$?(\d+)\)")
REF = re.compile(r"(?:(\w+)!)?\$?([A-Z]+)\$?(\d+)")


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - ord("A") + 1
    return n


def column_letters(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(ord("A") + r) + s
    return s


def value(book, sheet, ref):
    v = book[sheet][ref].value
    if isinstance(v, str) and v.startswith("="):
        return evaluate(book, sheet, v)
    if not isinstance(v, (int, float)):
        raise ValueError(f"{sheet}!{ref} holds {v!r}, not a number")
    return float(v)


def evaluate(book, sheet, formula):
    text = formula[1:]

    def total(m):
        where = m.group(1) or sheet
        c0, c1 = column_number(m.group(2)), column_number(m.group(4))
        cells = [value(book, where, f"{column_letters(c)}{r}")
                 for c in range(c0, c1 + 1) for r in range(int(m.group(3)), int(m.group(5)) + 1)]
        return repr(sum(cells))

    text = RANGE.sub(total, text)
    text = REF.sub(lambda m: repr(value(book, m.group(1) or sheet, m.group(2) + m.group(3))), text)
    if not re.fullmatch(r"[0-9eE.+\-*/() ]*", text):
        raise ValueError(f"formula of a kind the sheet does not write: {formula}")
    return float(eval(text))  # digits and operators only, checked just above


def run(*args):
    r = subprocess.run([EXE, *args], capture_output=True, text=True, check=False)
    if r.returncode != 0:
        sys.exit(f"goldrift {' '.join(args)} failed ({r.returncode}): {r.stderr}")
    return r.stdout


def exact_return(machine, folder, name):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        json.dump(machine, f)
    return json.loads(run("report", path, "--exact", "--json", "--threads", "2"))["exact"]["return"]


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(b))


def main():
    with open(os.path.join(SOURCE, "tests/app/lines_machine.json")) as f:
        machine = json.load(f)
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        exact = exact_return(machine, tmp, "lines.json")
        sheet = os.path.join(tmp, "par.xlsx")
        out = run("report", os.path.join(tmp, "lines.json"), "--xlsx", sheet, "--spins", "20000", "--threads", "2")
        if out != f"wrote {sheet}\n":
            failures.append(f"stdout is {out!r}, not only the file written")

        book = load_workbook(sheet)
        cached = load_workbook(sheet, data_only=True)
        (where, ref), = list(book.defined_names["PayTableReturn"].destinations)
        ref = ref.replace("$", "")
        if not isinstance(book[where][ref].value, str) or not book[where][ref].value.startswith("="):
            failures.append(f"the return cell {where}!{ref} is no formula")
        if not close(cached[where][ref].value, exact):
            failures.append(f"cached return {cached[where][ref].value} != exact {exact}")
        if not close(evaluate(book, where, book[where][ref].value), exact):
            failures.append(f"recalculated return {evaluate(book, where, book[where][ref].value)} != exact {exact}")

        strips, pays = book["Strips"], book["Pays"]
        names = [s["name"] for s in machine["slotIcons"]]
        symbol_row = {strips.cell(r, 1).value: r for r in range(2, 2 + len(names))}
        header = [c.value for c in pays[1]]
        pay_column = header.index("pay") + 1

        def pays_row(symbol):
            for r in range(2, 2 + len(machine["payTable"])):
                if all(pays.cell(r, 2 + d).value == symbol for d in range(3)):
                    return r
            raise KeyError(symbol)

        # Two more Cherries on reel 2, in the sheet and in the file.
        cell = strips.cell(symbol_row["Cherry"], 3)
        cell.value = cell.value + 2
        changed = copy.deepcopy(machine)
        changed["reels"][1]["symbOrder"] += [0, 0]
        expected = exact_return(changed, tmp, "more_cherries.json")
        got = evaluate(book, where, book[where][ref].value)
        if close(expected, exact):
            failures.append("two more Cherries left the exact return as it was: the case shows nothing")
        if not close(got, expected):
            failures.append(f"after two more Cherries the sheet gives {got}, the machine file {expected}")

        # Then Lemon's pay tripled.
        row = pays_row("Lemon")
        pays.cell(row, pay_column).value *= 3
        for entry in changed["payTable"]:
            if entry["line"] == [1, 1, 1]:
                entry["pay"] *= 3
        expected = exact_return(changed, tmp, "lemon_pays_more.json")
        got = evaluate(book, where, book[where][ref].value)
        if not close(got, expected):
            failures.append(f"after Lemon's pay tripled the sheet gives {got}, the machine file {expected}")

        # Every formula the sheet wrote holds the value the sheet caches for it.
        fresh = load_workbook(sheet)
        for ws in fresh.worksheets:
            for line in ws.iter_rows():
                for c in line:
                    if isinstance(c.value, str) and c.value.startswith("="):
                        want = cached[ws.title][c.coordinate].value
                        if not close(evaluate(fresh, ws.title, c.value), want):
                            failures.append(f"{ws.title}!{c.coordinate}: {c.value} gives other than its cached {want}")

        for name in ("Strips", "Pays", "Features", "Figures", "Distribution", "Bets", "Lines"):
            if name not in book.sheetnames:
                failures.append(f"no sheet {name}")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
