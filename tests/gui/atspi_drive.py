#!/usr/bin/python3
"""Drives the console through AT-SPI, as a screen reader would.

Usage: atspi_drive.py COMMAND...
  get NAME        prints "NAME=<value>" for a control with a value
  set NAME VALUE  sets the value of the control named NAME
  role NAME       prints "NAME:<role>"
  text NAME       prints "NAME=<text>" for a control that shows text
  press NAME      runs the control's first action (a click)
  said DESC       prints "DESC=<name>" for the control described as DESC
                  (the status line, whose name is its text)
  heard           prints "heard <event> <control>" for every name, description
                  and value change the console announces, until stopped (the
                  status line is "Status"); "listening" once listening
Exits non-zero when the console or a control cannot be found.
"""
import sys
import time

import pyatspi


def console():
    desktop = pyatspi.Registry.getDesktop(0)
    for _ in range(150):
        for app in desktop:
            if app is not None and app.name and app.name.lower() == "tarnovelle":
                return app
        time.sleep(0.2)
    sys.exit("the console did not appear on the accessibility bus")


def has_text(node):
    try:
        node.queryText()
        return True
    except NotImplementedError:
        return False


def find(node, name, depth=0, wanted=lambda node: True):
    if node is None or depth > 12:
        return None
    if node.name == name and wanted(node):
        return node
    for child in node:
        hit = find(child, name, depth + 1, wanted)
        if hit is not None:
            return hit
    return None


def find_described(node, description, depth=0):
    if node is None or depth > 12:
        return None
    if node.description == description:
        return node
    for child in node:
        hit = find_described(child, description, depth + 1)
        if hit is not None:
            return hit
    return None


HEARD = (
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
)


def heard():
    def on_event(event):
        try:
            source = event.source
            who = "Status" if source.description == "Status" else source.name
        except Exception:  # the control went away meanwhile
            who = "?"
        print("heard %s %s" % (event.type, who))
        sys.stdout.flush()

    pyatspi.Registry.registerEventListener(on_event, *HEARD)
    print("listening")
    sys.stdout.flush()
    pyatspi.Registry.start()


def main(args):
    if args == ["heard"]:
        heard()
        return
    app = console()
    while args:
        verb, name = args[0], args[1]
        if verb == "said":
            control = find_described(app, name)
            if control is None:
                sys.exit("nothing described as " + name)
            print("%s=%s" % (name, control.name))
            sys.stdout.flush()
            args = args[2:]
            continue
        # A caption can share its field's name: text is read from the field.
        control = find(app, name, wanted=has_text if verb == "text" else lambda node: True)
        if control is None:
            sys.exit("no control named " + name)
        if verb == "get":
            print("%s=%g" % (name, control.queryValue().currentValue))
            args = args[2:]
        elif verb == "set":
            control.queryValue().currentValue = float(args[2])
            args = args[3:]
        elif verb == "text":
            text = control.queryText()
            print("%s=%s" % (name, text.getText(0, text.characterCount)))
            args = args[2:]
        elif verb == "role":
            print("%s:%s" % (name, control.getRoleName()))
            args = args[2:]
        elif verb == "press":
            control.queryAction().doAction(0)
            args = args[2:]
        else:
            sys.exit("unknown command " + verb)
        sys.stdout.flush()


if __name__ == "__main__":
    main(sys.argv[1:])
