#!/usr/bin/env python3
"""Compiles a form's stored layout, a Qt Designer .ui file, into a C++ header.

    compile_layout.py <layout.ui> <output.h> [<form class header.h>]

The header defines `inline constexpr TFormDescription <FormName>Layout` (the type is in
platform/TFormDescription.h) with its controls and tab order. Every setting is checked here, so
a misspelt value, an unknown property or a missing field stops the build with the file, the line
and what is wrong, not the program at start-up. Python's standard library only: every build host
can run it.

Given the header that declares the form's class, it also writes `<FormName>Bindings`, the list of
the class's fields and handlers that TForm::BindLayout binds to the controls: each field (a
`TClass* Name = nullptr;` of the class) to the control of its name and class, each handler (a
`void Name();`) to the buttons whose onClick names it. A field or handler that the layout lacks,
and an onClick that names no handler of the class, stop the build naming it.
"""

import os
import pathlib
import re
import sys
from xml.parsers import expat

# Running from the source tree must leave no compiled files behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import bitbtn_kinds  # noqa: E402

CLASSES = {"TPanel": "Panel", "TGroupBox": "GroupBox", "TLabel": "Label", "TEdit": "Edit",
           "TBitBtn": "BitBtn"}

# The properties each class takes, with the element that holds the value.
_COMMON = {"geometry": "rect", "font": "font", "fontHeight": "number", "fontColor": "color"}
PROPERTIES = {
    "form": _COMMON | {"windowTitle": "string", "pixelsPerInch": "number", "textHeight": "number",
                       "borderStyle": "string", "borderIcons": "string", "position": "string"},
    "TPanel": _COMMON | {"text": "string"},
    "TGroupBox": _COMMON | {"title": "string"},
    "TLabel": _COMMON | {"text": "string", "buddy": "cstring"},
    "TEdit": _COMMON | {"text": "string"},
    "TBitBtn": _COMMON | {"text": "string", "kind": "enum", "onClick": "string"},
}
CAPTIONS = ("windowTitle", "text", "title")
REQUIRED_BY_FORM = ["geometry", "font", "fontHeight", "pixelsPerInch", "textHeight",
                    "borderStyle", "borderIcons", "position"]

BORDER_STYLES = ["bsNone", "bsSingle", "bsSizeable", "bsDialog"]
BORDER_ICONS = ["biSystemMenu", "biMinimize", "biMaximize"]
POSITIONS = ["poDesigned", "poScreenCenter"]
# The button kinds that a layout may name are those of the platform's table.
KINDS = [kind.name for kind in bitbtn_kinds.read()]

# Document-level elements of Designer that say nothing about the form's layout.
DESIGNER_METADATA = {"class", "author", "comment", "exportmacro", "customwidgets", "resources",
                     "connections", "designerdata", "slots", "layoutdefault", "layoutfunction",
                     "pixmapfunction", "includes", "buttongroups"}

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
NUMBER = re.compile(r"-?[0-9]+\Z")


class LayoutError(Exception):
    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


class Element:
    """An XML element with the line it starts on."""

    def __init__(self, tag, attributes, line):
        self.tag, self.attributes, self.line = tag, attributes, line
        self.text, self.children = "", []

    def fail(self, message):
        raise LayoutError(self.line, message)

    def attribute(self, name):
        if name not in self.attributes:
            self.fail(f"<{self.tag}> without its {name} attribute")
        return self.attributes[name]

    def only_child(self):
        if len(self.children) != 1:
            self.fail(f"<{self.tag}> must hold exactly one value")
        return self.children[0]


def parse_xml(data):
    parser = expat.ParserCreate()
    stack = [Element("", {}, 0)]

    def start(tag, attributes):
        element = Element(tag, attributes, parser.CurrentLineNumber)
        stack[-1].children.append(element)
        stack.append(element)

    def characters(text):
        stack[-1].text += text

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda tag: stack.pop()
    parser.CharacterDataHandler = characters
    try:
        parser.Parse(data, True)
    except expat.ExpatError as error:
        raise LayoutError(error.lineno, f"not well-formed XML: {expat.ErrorString(error.code)}")
    return stack[0].children[0]


def number(element, low=None, high=None):
    text = element.text.strip()
    if not NUMBER.match(text):
        element.fail(f"<{element.tag}> holds {text!r}, not a whole number")
    if low is not None and int(text) < low:
        element.fail(f"<{element.tag}> is {text}, below {low}")
    if high is not None and int(text) > high:
        element.fail(f"<{element.tag}> is {text}, above {high}")
    return int(text)


def parts(element, limits):
    """The numbers of a <rect> or <color>, each named part once, within its (low, high)."""
    values = {}
    for part in element.children:
        if part.tag not in limits:
            part.fail(f"<{element.tag}> has no part <{part.tag}>")
        if part.tag in values:
            part.fail(f"<{part.tag}> given twice")
        values[part.tag] = number(part, *limits[part.tag])
    for name in limits:
        if name not in values:
            element.fail(f"<{element.tag}> lacks its <{name}>")
    return [values[name] for name in limits]


def read_font(element):
    values = {}
    for part in element.children:
        if part.tag not in ("family", "bold"):
            part.fail(f"a stored font gives only <family> and <bold>, not <{part.tag}>"
                      " (its height is the fontHeight property)")
        if part.tag in values:
            part.fail(f"<{part.tag}> given twice")
        values[part.tag] = part.text
    for name in ("family", "bold"):
        if name not in values:
            element.fail(f"the font lacks its <{name}>")
    if values["bold"] not in ("true", "false"):
        element.fail(f"<bold> is {values['bold']!r}, not true or false")
    return values["family"], values["bold"] == "true"


def read_value(element, kind):
    value = element.only_child()
    if value.tag != kind:
        value.fail(f"property {element.attributes['name']} takes <{kind}>, not <{value.tag}>")
    if kind == "rect":
        return parts(value, {"x": (None, None), "y": (None, None), "width": (0, None),
                             "height": (0, None)})
    if kind == "color":
        return parts(value, dict.fromkeys(("red", "green", "blue"), (0, 255)))
    if kind == "font":
        return read_font(value)
    if kind == "number":
        return number(value, 1)
    return value.text


def read_properties(widget, class_key):
    """The widget's properties as {name: (value, element)}; its child widgets as a list."""
    allowed = PROPERTIES[class_key]
    properties, children = {}, []
    for child in widget.children:
        if child.tag == "widget":
            children.append(child)
            continue
        if child.tag != "property":
            child.fail(f"unexpected <{child.tag}> in a control")
        name = child.attribute("name")
        if name not in allowed:
            owner = "the form" if class_key == "form" else class_key
            child.fail(f"{owner} has no property {name!r}")
        if name in properties:
            child.fail(f"property {name} given twice")
        properties[name] = (read_value(child, allowed[name]), child)
    return properties, children


def choice(properties, name, choices, prefix=""):
    value, element = properties[name]
    key = value.strip()
    if key.startswith(prefix):
        key = key[len(prefix):]
    if key not in choices:
        element.fail(f"{name} {value.strip()!r} is none of {', '.join(choices)}")
    return key


def c_string(text, element):
    """A C++ literal of the text's Windows-1252 bytes; escapes cannot run into what follows."""
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError as error:
        element.fail(f"{text[error.start]!r} (U+{ord(text[error.start]):04X}) in {text!r}"
                     " has no Windows-1252 byte")
    chars = ("\\" + chr(b) if b in b'"\\' else chr(b) if 0x20 <= b < 0x7F else f"\\{b:03o}"
             for b in data)
    return '"' + "".join(chars) + '"'


def cpp_bool(value):
    return "true" if value else "false"


def font_of(properties):
    """The control's own font as a C++ initialiser, and whether it has one."""
    font, height, color = (properties.get(name) for name in ("font", "fontHeight", "fontColor"))
    if bool(font) != bool(height):
        (font or height)[1].fail("a stored font and its fontHeight come together")
    if color and not font:
        color[1].fail("fontColor needs a font of the control's own")
    (family, bold), element = font or (("", False), None)
    red, green, blue = color[0] if color else (0, 0, 0)
    return bool(font), (f"{{.family = {c_string(family, element)}, "
                        f".height = {height[0] if height else 0}, .bold = {cpp_bool(bold)}, "
                        f".hasColor = {cpp_bool(color)}, .color = {{{red}, {green}, {blue}}}}}")


def bounds(properties, owner):
    if "geometry" not in properties:
        owner.fail(f"{owner.attributes['name']} lacks its geometry")
    x, y, width, height = properties["geometry"][0]
    return f"{{.left = {x}, .top = {y}, .width = {width}, .height = {height}}}"


def caption(properties):
    for name in CAPTIONS:
        if name in properties:
            return c_string(*properties[name])
    return '""'


def identifier(text, element, what):
    if not IDENTIFIER.match(text):
        element.fail(f"{what} {text!r} is not a C++ name")
    return text


class Form:
    """The form's controls in document order, as C++ initialisers, and their names."""

    def __init__(self, form_name):
        self.controls, self.index_of, self.buddies = [], {form_name: -1}, []
        self.class_of, self.handlers = {}, []

    def add_controls(self, widgets, parent):
        for widget in widgets:
            class_name = widget.attribute("class")
            if class_name not in CLASSES:
                widget.fail(f"unknown control class {class_name!r}")
            name = identifier(widget.attribute("name"), widget, "control name")
            if name in self.index_of:
                widget.fail(f"a second control named {name}")
            self.index_of[name] = len(self.controls)
            self.class_of[name] = class_name
            properties, children = read_properties(widget, class_name)
            has_font, font = font_of(properties)
            kind = "bkCustom"
            if "kind" in properties:
                kind = choice(properties, "kind", KINDS, "TBitBtn::")
            on_click = buddy = "nullptr"
            if "onClick" in properties:
                handler, element = properties["onClick"]
                on_click = c_string(identifier(handler, element, "handler"), element)
                self.handlers.append((handler, element))
            if "buddy" in properties:
                self.buddies.append(properties["buddy"])
                buddy = c_string(*properties["buddy"])
            self.controls.append(
                f"    {{.name = {c_string(name, widget)}, "
                f".controlClass = TControlClass::{CLASSES[class_name]}, .parent = {parent},\n"
                f"     .bounds = {bounds(properties, widget)}, .caption = {caption(properties)},\n"
                f"     .hasFont = {cpp_bool(has_font)}, .font = {font},\n"
                f"     .kind = TBitBtnKind::{kind}, .onClick = {on_click}, .buddy = {buddy}}},")
            self.add_controls(children, self.index_of[name])

    def control(self, name, element, what):
        if self.index_of.get(name, -1) < 0:
            element.fail(f"{what} names {name!r}, no control of the form")
        return name


class ClassError(Exception):
    """A declaration of the form's class that the layout does not bear out."""

    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


FIELD = re.compile(r"\s*(T\w+)\s*\*\s*(\w+)\s*=\s*nullptr\s*;")
HANDLER = re.compile(r"\s*void\s+(\w+)\s*\(\s*\)\s*;")


def declarations(header, class_name):
    """The fields [(class, name, line)] and handlers [(name, line)] that the class declares in
    the header's text, in declaration order."""
    lines = header.splitlines()
    opening = re.compile(rf"\s*class\s+{class_name}\b[^;]*\Z")
    start = next((i for i, line in enumerate(lines) if opening.match(line)), None)
    if start is None:
        raise ClassError(1, f"the header declares no class {class_name}")
    fields, handlers = [], []
    for number, line in enumerate(lines[start + 1:], start + 2):
        if line.startswith("};"):
            break
        if field := FIELD.match(line):
            fields.append((field[1], field[2], number))
        elif handler := HANDLER.match(line):
            handlers.append((handler[1], number))
    return fields, handlers


def bindings(form, form_class, variable, header, layout_name):
    """The lines that list the class's fields and handlers for TForm::BindLayout."""
    fields, handlers = declarations(header, form_class)
    for field_class, name, line in fields:
        if name not in form.class_of:
            raise ClassError(line, f"{form_class} declares the field {name}, which "
                                   f"{layout_name} lacks")
        if form.class_of[name] != field_class:
            raise ClassError(line, f"{form_class}'s field {name} is a {field_class}, "
                                   f"in {layout_name} a {form.class_of[name]}")
    named = {handler for handler, _ in form.handlers}
    for name, line in handlers:
        if name not in named:
            raise ClassError(line, f"{form_class} declares the handler {name}, which no onClick "
                                   f"in {layout_name} names")
    declared = {name for name, _ in handlers}
    for handler, element in form.handlers:
        if handler not in declared:
            element.fail(f"onClick names {handler}, which {form_class} does not declare")
    entries = [f'    TFieldBinding<Form, {field_class}>{{"{name}", &Form::{name}}},'
               for field_class, name, _ in fields]
    entries += [f'    THandlerBinding<Form>{{"{name}", &Form::{name}}},' for name, _ in handlers]
    includes = sorted({f'#include "{field_class}.h"' for field_class, _, _ in fields})
    name = variable.removesuffix("Layout") + "Bindings"
    return includes, [f"// The fields and handlers of {form_class}, which its constructor binds:",
                      f"// BindLayout(*this, {name}<{form_class}>).",
                      "template <class Form>", f"inline constexpr std::tuple {name}{{",
                      *entries, "};", ""]


def compile_layout(data, source_name="layout.ui", form_header=None):
    """The header text for the layout in data (the bytes of a .ui file); with form_header (the
    text of the header that declares the form's class) also the list of its bindings."""
    root = parse_xml(data)
    if root.tag != "ui":
        root.fail(f"the document is <{root.tag}>, not <ui>")
    widgets = [child for child in root.children if child.tag == "widget"]
    if len(widgets) != 1:
        root.fail("a layout holds exactly one form")
    tab_stops = []
    for child in root.children:
        if child.tag == "tabstops":
            tab_stops += child.children
        elif child.tag not in DESIGNER_METADATA | {"widget"}:
            child.fail(f"unexpected <{child.tag}> in the layout")

    element = widgets[0]
    form_class = identifier(element.attribute("class"), element, "form class")
    form_name = identifier(element.attribute("name"), element, "form name")
    properties, children = read_properties(element, "form")
    for name in REQUIRED_BY_FORM:
        if name not in properties:
            element.fail(f"the form lacks its {name}")
    icons = [icon.strip() for icon in properties["borderIcons"][0].split(",") if icon.strip()]
    for icon in icons:
        if icon not in BORDER_ICONS:
            properties["borderIcons"][1].fail(
                f"border icon {icon!r} is none of {', '.join(BORDER_ICONS)}")
    form = Form(form_name)
    form.add_controls(children, -1)
    for buddy, buddy_element in form.buddies:
        form.control(buddy, buddy_element, "buddy")
    tab_order = []
    for stop in tab_stops:
        if stop.tag != "tabstop":
            stop.fail(f"unexpected <{stop.tag}> in the tab order")
        name = form.control(stop.text.strip(), stop, "the tab order")
        if name in tab_order:
            stop.fail(f"{name} is twice in the tab order")
        tab_order.append(name)

    variable = form_name + "Layout"
    includes, binding_lines = [], []
    if form_header is not None:
        includes, binding_lines = bindings(form, form_class, variable, form_header, source_name)
        includes = ['#include "TForm.h"', *includes, "", "#include <tuple>"]
    lines = [f"// Generated from {source_name} by compile_layout.py; edit the layout instead.",
             "#pragma once", "", '#include "TFormDescription.h"', *includes, ""]
    if form.controls:
        lines += [f"inline constexpr TControlDescription {variable}Controls[] = {{",
                  *form.controls, "};", ""]
    if tab_order:
        names = ", ".join(f'"{name}"' for name in tab_order)
        lines += [f"inline constexpr const char* {variable}TabOrder[] = {{{names}}};", ""]
    lines += [
        f"inline constexpr TFormDescription {variable}{{",
        f'    .className = "{form_class}", .name = "{form_name}",',
        f"    .caption = {caption(properties)},",
        f"    .bounds = {bounds(properties, element)},",
        f"    .font = {font_of(properties)[1]},",
        f"    .pixelsPerInch = {properties['pixelsPerInch'][0]},"
        f" .textHeight = {properties['textHeight'][0]},",
        f"    .borderStyle = TFormBorderStyle::{choice(properties, 'borderStyle', BORDER_STYLES)},",
        f"    .borderIcons = {' | '.join(icons) or '0u'},",
        f"    .position = TPosition::{choice(properties, 'position', POSITIONS)},",
        f"    .controls = {variable + 'Controls' if form.controls else '{}'},",
        f"    .tabOrder = {variable + 'TabOrder' if tab_order else '{}'},",
        "};", "", *binding_lines]
    return "\n".join(lines)


def main(arguments):
    if len(arguments) not in (2, 3):
        sys.exit("usage: compile_layout.py <layout.ui> <output.h> [<form class header.h>]")
    source, output = arguments[:2]
    form_header = arguments[2] if len(arguments) == 3 else None
    try:
        declared = None
        if form_header:
            with open(form_header, encoding="utf-8") as file:
                declared = file.read()
        with open(source, "rb") as file:
            header = compile_layout(file.read(), os.path.basename(source), declared)
    except LayoutError as error:
        sys.exit(f"{source}:{error.line}: error: {error}")
    except ClassError as error:
        sys.exit(f"{form_header}:{error.line}: error: {error}")
    except OSError as error:
        sys.exit(f"{error.filename}: error: {error.strerror}")
    # Written whole or not at all, so a failed run leaves no header that looks current.
    with open(output + ".tmp", "w", encoding="ascii", newline="\n") as file:
        file.write(header)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main(sys.argv[1:])
