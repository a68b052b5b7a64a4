#!/usr/bin/env python3
"""Writes a register sheet as an .xls workbook with python3-xlwt, so that the
import meets a workbook the program did not write itself.

    make_register.py PATH ROW...

Each ROW is a list, separated by "|", of the row's cells from column A; an empty
item leaves the cell empty, a number is written as a number, anything else
as text. The rows start at row 5 under four heading rows.
"""
import sys


def value(text):
    try:
        return float(text)
    except ValueError:
        return text


def main(path, rows):
    import xlwt

    book = xlwt.Workbook()
    sheet = book.add_sheet("Register")
    sheet.write(0, 0, "Register")
    sheet.write(3, 0, "Number")
    sheet.write(3, 1, "Name")
    for r, row in enumerate(rows):
        for c, item in enumerate(row.split("|")):
            if item != "":
                sheet.write(4 + r, c, value(item))
    book.save(path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
