#!/usr/bin/python3
"""Workbooks made and read by openpyxl, the judge of the workbook server's tests.

  workbooks.py sample OUT        a workbook with texts, numbers, dates, booleans,
                                 formulas, several sheets and styling
  workbooks.py dump PATH         every cell of every sheet, one line each:
                                 sheet<TAB>cell<TAB>kind<TAB>value<TAB>number format
  workbooks.py styled PATH       the styling of the sample's sheet "Styled"
  workbooks.py dims PATH         each sheet's used range as openpyxl computes it
  workbooks.py append PATH ROWS COLS OUT
                                 appends ROWS rows of COLS texts (format "@") and saves
                                 to OUT; prints the seconds that took
"""
import datetime
import sys
import time

import openpyxl
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.workbook.defined_name import DefinedName


def sample(out):
    wb = openpyxl.Workbook()
    data = wb.active
    data.title = "Data"
    data["A1"] = "UUID"
    data["B1"] = "数值"
    data["A2"] = "000123"
    data["B2"] = 12.4
    data["C2"] = 12.6
    data["D2"] = 42
    data["E2"] = True
    data["F2"] = False
    data["A3"] = datetime.datetime(2024, 3, 5)
    data["A3"].number_format = "yyyy-mm-dd"
    data["B3"] = datetime.date(1999, 12, 31)
    data["C3"] = "=B2*2"
    data["D3"] = "text with\nline break"
    data["E3"] = -0.5
    data["A4"] = "中文 αβγ 😀"
    data["B4"] = 1e-7
    data["C4"] = 123456789012345.0
    data["D4"] = "=CONCATENATE(A1,\"-\",A2)"
    styled = wb.create_sheet("Styled")
    styled["A1"] = "Header"
    styled["A1"].font = Font(bold=True, color="FF0000", size=14)
    styled["A1"].fill = PatternFill("solid", fgColor="FFFF00")
    styled["B2"] = 3.25
    styled["B2"].number_format = "0.000"
    styled["B2"].alignment = Alignment(horizontal="center")
    styled.merge_cells("A5:C6")
    styled["A5"] = "merged"
    styled.column_dimensions["A"].width = 30
    styled.freeze_panes = "A2"
    offset = wb.create_sheet("Offset")
    offset["C3"] = "first"
    offset["D5"] = 5
    offset["B7"] = "last"
    wb.create_sheet("Empty")
    wb.defined_names.append(DefinedName("Total", attr_text="Data!$B$2:$C$2"))
    wb.save(out)


def kind_of(cell):
    v = cell.value
    if v is None:
        return "empty", ""
    if isinstance(v, bool):
        return "bool", "1" if v else "0"
    if isinstance(v, (int, float)):
        return "number", repr(float(v))
    if isinstance(v, datetime.datetime):
        return "date", v.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(v, datetime.date):
        return "date", v.strftime("%Y-%m-%d 00:00:00")
    if isinstance(v, datetime.time):
        return "time", v.strftime("%H:%M:%S")
    return "text", str(v).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def dump(path):
    wb = openpyxl.load_workbook(path, data_only=True)
    for ws in wb.worksheets:
        for row in ws.iter_rows():
            for cell in row:
                kind, value = kind_of(cell)
                if kind == "empty":
                    continue
                print("\t".join([ws.title, cell.coordinate, kind, value, cell.number_format]))


def styled(path):
    wb = openpyxl.load_workbook(path)
    ws = wb["Styled"]
    a1 = ws["A1"]
    print("bold", a1.font.b)
    print("color", a1.font.color.rgb)
    print("fill", a1.fill.fgColor.rgb)
    print("format", ws["B2"].number_format)
    print("align", ws["B2"].alignment.horizontal)
    print("merged", ",".join(str(r) for r in ws.merged_cells.ranges))
    print("width", ws.column_dimensions["A"].width)
    print("freeze", ws.freeze_panes)
    print("name", wb.defined_names["Total"].attr_text)


def dims(path):
    wb = openpyxl.load_workbook(path)
    for ws in wb.worksheets:
        print("%s\t%s" % (ws.title, ws.calculate_dimension()))


def append(path, rows, cols, out):
    start = time.perf_counter()
    wb = openpyxl.load_workbook(path)
    ws = wb.worksheets[0]
    first = ws.max_row + 1
    for r in range(first, first + rows):
        for c in range(1, cols + 1):
            cell = ws.cell(row=r, column=c, value="R%dC%d" % (r, c))
            cell.number_format = "@"
    wb.save(out)
    print("%.6f" % (time.perf_counter() - start))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "sample":
        sample(sys.argv[2])
    elif command == "dump":
        dump(sys.argv[2])
    elif command == "styled":
        styled(sys.argv[2])
    elif command == "dims":
        dims(sys.argv[2])
    elif command == "append":
        append(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    else:
        sys.exit("unknown command " + command)
