#!/usr/bin/env python3
"""Writes a window description of N controls, for timing `vcl-form check` at scale.

  bench/make_form.py 64000 > /tmp/mixed.form            a mix: labels with captions, edit
                                                        boxes, buttons and list boxes with
                                                        events and tab orders
  bench/make_form.py 64000 --classes TButton > buttons.form

The controls go in columns of 1,000 rows, so that every place stays within a control's range.
"""
import argparse
import sys

CLASSES = ["TLabel", "TEdit", "TButton", "TListBox"]


def control(cls, i, order):
    # A tab order is at most 32767: the focusable controls past that many take none.
    tab = f" TabOrder = {order}" if order <= 32767 else ""
    left, top = 8 + (i // 1000) * 130, 8 + (i % 1000) * 28
    box = f"Left = {left} Top = {top} Width = 120 Height = 24"
    if cls == "TLabel":
        return f'object Label{i}: TLabel {{ {box} Caption = "Nome da universidade {i}:" }}'
    if cls == "TEdit":
        return f'object Edit{i}: TEdit {{ {box}{tab} Text = "texto {i}" }}'
    if cls == "TButton":
        return f'object Button{i}: TButton {{ {box}{tab} Caption = "Iniciar {i}" OnClick = Button{i}Click }}'
    return f"object List{i}: TListBox {{ {box}{tab} ItemHeight = 16 OnClick = List{i}Click }}"


def description(controls, classes=CLASSES):
    """The text of a window of that many controls, of the classes in turn."""
    out = ["object Form1: TForm1 {", '  Caption = "Scale"', "  ClientWidth = 800", "  ClientHeight = 600",
           "  OnPaint = FormPaint", "  OnDestroy = FormDestroy"]
    order = 0
    for i in range(controls):
        cls = classes[i % len(classes)]
        out.append("  " + control(cls, i, order))
        order += cls != "TLabel"
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("controls", type=int)
    parser.add_argument("--classes", default=",".join(CLASSES),
                        help="the classes taken in turn, separated by commas (default: %(default)s)")
    args = parser.parse_args()
    classes = args.classes.split(",")
    if not all(c in CLASSES for c in classes):
        parser.error("--classes takes " + ", ".join(CLASSES))
    sys.stdout.write(description(args.controls, classes))


if __name__ == "__main__":
    main()
