#!/usr/bin/env python3
"""The layouts the layout compiler refuses, each with the line it blames, and how it fails."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

GENERATOR = pathlib.Path(__file__).resolve().parents[2] / "platform/layout/compile_layout.py"
sys.path.insert(0, str(GENERATOR.parent))
from compile_layout import ClassError, LayoutError, compile_layout  # noqa: E402

# A line holding this marker is the line a refusal must name.
HERE = "<!--here-->"


def prop(name, value):
    return f'<property name="{name}">{value}</property>'


def rect(x, y, width, height):
    return f"<rect><x>{x}</x><y>{y}</y><width>{width}</width><height>{height}</height></rect>"


FONT = "<font><family>MS Sans Serif</family><bold>false</bold></font>"
FORM_PROPERTIES = {
    "geometry": rect(5, 6, 120, 80),
    "windowTitle": "<string>Form</string>",
    "font": FONT,
    "fontHeight": "<number>11</number>",
    "pixelsPerInch": "<number>96</number>",
    "textHeight": "<number>13</number>",
    "borderStyle": "<string>bsSingle</string>",
    "borderIcons": "<string>biSystemMenu,biMinimize</string>",
    "position": "<string>poScreenCenter</string>",
}


def layout(controls="", tail="", **form_changes):
    """A small valid layout with these controls, a tail after the form, and form properties
    changed (to a value) or dropped (None)."""
    properties = FORM_PROPERTIES | form_changes
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">',
             "<class>TForm1</class>", '<widget class="TForm1" name="Form">']
    lines += [prop(name, value) for name, value in properties.items() if value is not None]
    return "\n".join(lines + [controls, "</widget>", tail, "</ui>"])


def control(class_name, name, *properties, geometry=prop("geometry", rect(1, 2, 3, 4)),
            marked=False):
    """A control's lines; marked puts the marker on the line that opens it."""
    opening = f'<widget class="{class_name}" name="{name}">' + (HERE if marked else "")
    return "\n".join([opening, geometry, *properties, "</widget>"])


def marked_line(text):
    return next(number for number, line in enumerate(text.splitlines(), 1) if HERE in line)


def kind(value):
    return prop("kind", f"<enum>{value}</enum>") + HERE


def tab_stops(*names):
    return "<tabstops>" + "\n".join(f"<tabstop>{name}</tabstop>" for name in names) + "</tabstops>"


COLOUR = "<color><red>1</red><green>2</green><blue>3</blue></color>"

REFUSED = [
    # what is wrong, the layout, a word the message must hold
    ("broken XML", layout(control("TEdit", "E")[:-len("</widget>")]), "XML"),
    ("no form", f'<?xml version="1.0"?>\n<ui version="4.0">{HERE}</ui>', "form"),
    ("two forms", layout(tail='<widget class="T" name="F"/>').replace("4.0\">", "4.0\">" + HERE),
     "one form"),
    ("unknown class", layout(f'<widget class="QTreeView" name="T"/>{HERE}'), "QTreeView"),
    ("unknown kind", layout(control("TBitBtn", "B", kind("TBitBtn::bkMaybe"))), "bkMaybe"),
    ("misspelt kind", layout(control("TBitBtn", "B", kind("TBitBtn::bkOKK"))), "bkOKK"),
    ("kind of another class", layout(control("TBitBtn", "B", kind("QDialog::bkOK"))), "QDialog"),
    ("misspelt border style", layout(borderStyle=f"<string>bsSingel</string>{HERE}"), "bsSingel"),
    ("misspelt border icon", layout(borderIcons=f"<string>biSystemMenu, biMaximise</string>{HERE}"),
     "biMaximise"),
    ("misspelt position", layout(position=f"<string>poScreenCentre</string>{HERE}"), "Centre"),
    ("not a number", layout(textHeight=f"<number>x</number>{HERE}"), "number"),
    ("zero pixels per inch", layout(pixelsPerInch=f"<number>0</number>{HERE}"), "below 1"),
    ("unknown form property", layout(autoSize=f"<bool>true</bool>{HERE}"), "autoSize"),
    ("property of another class",
     layout(control("TEdit", "E", prop("title", "<string>x</string>") + HERE)), "title"),
    ("alignment, which no control takes",
     layout(control("TPanel", "P", prop("alignment", "<set>Qt::AlignCenter</set>") + HERE)),
     "alignment"),
    ("property given twice", layout(control("TLabel", "L", prop("text", "<string>a</string>"),
                                            prop("text", "<string>b</string>") + HERE)), "twice"),
    ("value of the wrong type", layout(control("TLabel", "L", prop("text", "<number>1</number>")
                                               + HERE)), "<string>"),
    ("unexpected element in a control", layout(control("TGroupBox", "G", f"<layout/>{HERE}")),
     "layout"),
    ("unexpected element in the document", layout(tail=f"<tabstop>E</tabstop>{HERE}"), "tabstop"),
    ("control without geometry", layout(control("TEdit", "E", geometry="", marked=True)),
     "geometry"),
    ("geometry without its height", layout(control("TEdit", "E", geometry=prop(
        "geometry", f"<rect><x>1</x><y>2</y><width>3</width></rect>{HERE}"))), "height"),
    ("negative width", layout(geometry=f"<rect><x>5</x><y>6</y><width>-1</width>{HERE}"
                                       "<height>80</height></rect>"), "-1"),
    ("colour part above 255", layout(control(
        "TPanel", "P", prop("font", FONT), prop("fontHeight", "<number>9</number>"),
        prop("fontColor", f"<color><red>256</red>{HERE}<green>0</green><blue>0</blue></color>"))),
     "256"),
    ("font without its height", layout(control("TLabel", "L", prop("font", FONT) + HERE)),
     "fontHeight"),
    ("height without its font",
     layout(control("TLabel", "L", prop("fontHeight", "<number>9</number>") + HERE)), "font"),
    ("colour without a font", layout(control("TLabel", "L", prop("fontColor", COLOUR) + HERE)),
     "fontColor"),
    ("font in points", layout(font="<font><family>Arial</family>\n"
                                   f"<pointsize>8</pointsize>{HERE}<bold>false</bold></font>"),
     "pointsize"),
    ("font without bold", layout(font=f"<font>{HERE}<family>Arial</family></font>"), "bold"),
    ("bold neither true nor false",
     layout(font=f"<font>{HERE}<family>Arial</family><bold>yes</bold></font>"), "yes"),
    ("character beyond Windows-1252", layout(windowTitle=f"<string>Łódź</string>{HERE}"),
     "U+0141"),
    ("two controls of one name",
     layout(control("TEdit", "E") + "\n" + control("TLabel", "E", marked=True)), "second"),
    ("a control named like the form", layout(control("TEdit", "Form", marked=True)), "Form"),
    ("control name that is no C++ name", layout(control("TEdit", "Edt-1", marked=True)), "Edt-1"),
    ("handler that is no C++ name",
     layout(control("TBitBtn", "B", prop("onClick", "<string>BClick()</string>") + HERE)),
     "BClick()"),
    ("unknown buddy",
     layout(control("TLabel", "L", prop("buddy", "<cstring>Nobody</cstring>") + HERE)), "Nobody"),
    ("tab order names no control", layout(control("TEdit", "E"), tab_stops("E", "F" + HERE)),
     "'F'"),
    ("tab order names the form", layout(tail=tab_stops("Form" + HERE)), "Form"),
    ("tab order names a control twice", layout(control("TEdit", "E"), tab_stops("E", "E" + HERE)),
     "twice"),
]
for name in ["geometry", "font", "fontHeight", "pixelsPerInch", "textHeight", "borderStyle",
             "borderIcons", "position"]:
    REFUSED.append((f"form without its {name}",
                    layout(**{name: None}).replace('name="Form">', 'name="Form">' + HERE), name))


class RefusedLayouts(unittest.TestCase):
    def test_each_refusal_names_its_line_and_fault(self):
        for what, text, word in REFUSED:
            with self.subTest(what):
                with self.assertRaises(LayoutError) as refusal:
                    compile_layout(text.encode())
                self.assertIn(word, str(refusal.exception))
                if HERE in text:
                    self.assertEqual(refusal.exception.line, marked_line(text),
                                     str(refusal.exception))

    def test_the_layout_they_start_from_compiles(self):
        header = compile_layout(layout(control("TEdit", "E"), tab_stops("E")).encode())
        self.assertIn("inline constexpr TFormDescription FormLayout{", header)


def form_class(*members):
    """A header that declares the layout's form class TForm1 with these members, one a line."""
    return "\n".join(["#pragma once", "", "class TForm1 : public TForm {", "public:",
                      *(f"    {member}" for member in members), "    TForm1();", "};", ""])


CLICKED = control("TBitBtn", "B", prop("onClick", "<string>BClick</string>"))


class Bindings(unittest.TestCase):
    def test_each_declared_field_and_handler_is_listed_for_the_constructor(self):
        header = compile_layout(layout(control("TEdit", "E") + "\n" + CLICKED).encode(),
                                form_header=form_class("TEdit* E = nullptr;",
                                                       "TBitBtn* B = nullptr;", "void BClick();"))
        self.assertIn('TFieldBinding<Form, TEdit>{"E", &Form::E},', header)
        self.assertIn('TFieldBinding<Form, TBitBtn>{"B", &Form::B},', header)
        self.assertIn('THandlerBinding<Form>{"BClick", &Form::BClick},', header)
        self.assertIn("inline constexpr std::tuple FormBindings{", header)

    def test_a_declaration_the_layout_lacks_fails_naming_it_and_its_line(self):
        cases = [
            ("a field without a control", form_class("TEdit* Gone = nullptr;"), "Gone", 5),
            ("a field of another class", form_class("TLabel* E = nullptr;"), "TLabel", 5),
            ("a handler no onClick names",
             form_class("void BClick();", "void Lost();"), "Lost", 6),
        ]
        for what, declared, word, line in cases:
            with self.subTest(what):
                with self.assertRaises(ClassError) as refusal:
                    compile_layout(layout(control("TEdit", "E") + "\n" + CLICKED).encode(),
                                   form_header=declared)
                self.assertIn(word, str(refusal.exception))
                self.assertEqual(refusal.exception.line, line)

    def test_an_onclick_the_class_does_not_declare_fails_at_its_line(self):
        text = layout(control("TBitBtn", "B", prop("onClick", "<string>BClick</string>") + HERE))
        with self.assertRaises(LayoutError) as refusal:
            compile_layout(text.encode(), form_header=form_class())
        self.assertIn("BClick", str(refusal.exception))
        self.assertEqual(refusal.exception.line, marked_line(text))


class CommandLine(unittest.TestCase):
    def run_generator(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        source = pathlib.Path(folder.name) / "uBroken.ui"
        header = pathlib.Path(folder.name) / "uBrokenLayout.h"
        source.write_text(text, encoding="utf-8")
        result = subprocess.run([sys.executable, "-B", GENERATOR, source, header],
                                capture_output=True, text=True)
        return result, source, header

    def test_a_refused_layout_fails_naming_file_and_line_and_writes_nothing(self):
        text = layout(borderStyle=f"<string>bsSingel</string>{HERE}")
        result, source, header = self.run_generator(text)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"{source}:{marked_line(text)}: error: borderStyle 'bsSingel'",
                      result.stderr)
        self.assertFalse(header.exists())

    def test_a_field_the_layout_lacks_fails_naming_the_header_and_line(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        source = pathlib.Path(folder.name) / "uForm.ui"
        declared = pathlib.Path(folder.name) / "uForm.h"
        source.write_text(layout(), encoding="utf-8")
        declared.write_text(form_class("TEdit* EdtGone = nullptr;"), encoding="utf-8")
        result = subprocess.run([sys.executable, "-B", GENERATOR, source,
                                 pathlib.Path(folder.name) / "uFormLayout.h", declared],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"{declared}:5: error: TForm1 declares the field EdtGone", result.stderr)

    def test_an_accepted_layout_gives_its_header(self):
        result, _, header = self.run_generator(layout())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('#include "TFormDescription.h"', header.read_text())


if __name__ == "__main__":
    unittest.main()
