#!/usr/bin/env python3
"""Writes the workbooks the reader tests read, with writers other than the
program's own: python3-openpyxl for .xlsx and python3-xlwt for .xls.

    make_fixture.py xlsx PATH
    make_fixture.py xls PATH
    make_fixture.py xls-wide PATH   a small file whose sheet spans the whole
                                    sheet of the format (65 536 x 256 cells)
"""
import datetime
import sys


def xlsx(path):
    import openpyxl

    book = openpyxl.Workbook()
    first = book.active
    first.title = "Register"
    first["A1"] = "Employee"
    first["B1"] = 7
    first["C1"] = 7.25
    first["D1"] = -0.1
    first["A2"] = True
    first["B2"] = False
    first["C2"] = datetime.date(2024, 2, 29)
    first["D2"] = datetime.datetime(2024, 3, 1, 6, 0, 0)
    first["A3"] = "=B1*2"            # a formula without a computed value
    first["B3"] = "  spaced  "
    first["C3"] = "Employee"         # the same shared string again
    first["D3"] = "Ñandú € naïve"
    first["AR50"] = 42
    second = book.create_sheet("Second")
    second["B2"] = "on the second sheet"
    book.create_sheet("Empty")
    book.active = 1
    book.save(path)


def xls(path):
    import xlwt

    book = xlwt.Workbook(encoding="utf-8")
    hours = book.add_sheet("Hours")
    hours.write(0, 0, "Employee")
    hours.write(0, 1, 7)
    hours.write(0, 2, 7.25)
    hours.write(0, 3, -1234567.891)
    hours.write(1, 0, True)
    hours.write(1, 1, False)
    hours.write(1, 2, datetime.date(2024, 2, 29), xlwt.easyxf(num_format_str="YYYY/MM/DD"))
    hours.write(1, 3, datetime.datetime(2024, 3, 1, 6, 0, 0), xlwt.easyxf(num_format_str="YYYY/MM/DD HH:MM"))
    hours.write(2, 1, "  spaced  ")
    hours.write(2, 3, "Ñandú € naïve")
    hours.write(49, 43, 42)
    other = book.add_sheet("Other")
    other.write(1, 1, "on the second sheet")
    book.save(path)


def xls_wide(path):
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet("Wide")
    sheet.write(0, 0, "first")
    sheet.write(65535, 255, "last")
    book.save(path)


if __name__ == "__main__":
    {"xlsx": xlsx, "xls": xls, "xls-wide": xls_wide}[sys.argv[1]](sys.argv[2])
