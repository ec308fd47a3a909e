#!/usr/bin/python3
"""Workbooks of the verification tests, made and read by openpyxl.

  verify_workbooks.py write OUT SHEETS   SHEETS: a JSON list with one list per
                                         sheet of [row, column, value] cells
                                         (a value is a text or a number)
  verify_workbooks.py dump PATH          the cells of the first sheet as JSON:
                                         [[row, column, value, number format], ...]
"""
import json
import sys

import openpyxl


def write(out, sheets):
    wb = openpyxl.Workbook()
    for index, cells in enumerate(json.loads(sheets)):
        sheet = wb.active if index == 0 else wb.create_sheet()
        for row, column, value in cells:
            sheet.cell(row=row, column=column, value=value)
    wb.save(out)


def dump(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is not None:
                cells.append([cell.row, cell.column, cell.value, cell.number_format])
    print(json.dumps(cells, ensure_ascii=False))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "dump":
        dump(sys.argv[2])
    else:
        sys.exit("unknown command " + sys.argv[1])
