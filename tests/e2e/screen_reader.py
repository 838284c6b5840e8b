#!/usr/bin/python3
"""Tavrina read and driven as a screen reader does, through the desktop's accessibility bus.

  screen_reader.py WINDOW_ID CLIENT_X CLIENT_Y

WINDOW_ID is the X window of Form1, CLIENT_X and CLIENT_Y the screen position of its client
area. Walks the tree, checks every control's extents against its place in the window, the
labels' relations, presses "Iniciar" through the Action interface, follows the focus of the
first Down from no selection, selects universities through the Selection interface and the
entries' own action, and reads the departments back. Prints what it checked; exits 1 at the
first fault.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WINDOW, CLIENT_X, CLIENT_Y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
TIMEOUT = 20

# Form1's controls as its description places them: role, name, left, top, width, height. A
# label grows to show its whole caption, so its width and height are the least they may be.
CONTROLS = [
    ("label", "Lista de universidades:", 56, 13, 110, 13),
    ("label", "Lista de departamentos:", 224, 13, 117, 13),
    ("list", "Lista de universidades:", 56, 32, 137, 113),
    ("list", "Lista de departamentos:", 224, 32, 137, 113),
    ("push button", "Iniciar", 56, 151, 65, 25),
    ("push button", "Adicionar", 128, 151, 65, 25),
]
UNIVERSITIES = ["ZORVA", "Princeton", "Cambridge"]
DEPARTMENTS = {
    "ZORVA": ["Eletronica ZORVA", "Matematica ZORVA", "Fisica ZORVA"],
    "Princeton": ["Matematica Princeton", "Fisica Pirnceton"],
    "Cambridge": ["Matematica Cambridge", "Fisica Cambridge"],
}


def fail(why):
    print("screen reader: FAILED: " + why, flush=True)
    sys.exit(1)


def ok(what):
    print("screen reader: ok: " + what, flush=True)


def until(check, what):
    deadline = time.monotonic() + TIMEOUT
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(what() if callable(what) else what)
        time.sleep(0.1)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    return next((a for a in children(desktop) if a is not None and a.name == "Tavrina"), None)


def names(acc):
    # An entry read while the list refills may be gone by the time it is asked for: it reads as
    # None, or its reading fails, and the list is read again.
    try:
        return [c.name if c is not None else None for c in children(acc)]
    except Exception as e:  # the bridge's error for an object that went away
        return ["(gone: %s)" % e]


def extents(acc, coords):
    e = acc.queryComponent().getExtents(coords)
    return (e.x, e.y, e.width, e.height)


def related(acc, relation):
    return [r.getTarget(i) for r in acc.getRelationSet() if r.getRelationType() == relation
            for i in range(r.getNTargets())]


def press(acc, action_name):
    action = acc.queryAction()
    found = [i for i in range(action.nActions) if action.getName(i) == action_name]
    if not found:
        fail("%s '%s' has no action %s, only %s" % (acc.getRoleName(), acc.name, action_name,
                                                     [action.getName(i) for i in range(action.nActions)]))
    action.doAction(found[0])


def departments_show(list_, expected, what):
    until(lambda: names(list_) == expected,
          lambda: "%s: the departments read %s, not %s" % (what, names(list_), expected))
    ok("%s: the departments read back are %s" % (what, expected))


app = until(application, "Tavrina is not on the accessibility bus")
frame = until(lambda: next((c for c in children(app) if c.getRoleName() == "frame" and c.name == "Form1"), None),
              "no frame Form1 in Tavrina's tree")
ok("the tree holds Tavrina's frame Form1")

# The tree: each control with its role and name, in order.
controls = children(frame)
seen = [(c.getRoleName(), c.name) for c in controls]
if seen != [(role, name) for role, name, *_ in CONTROLS]:
    fail("Form1 holds %s" % seen)
ok("Form1 holds its labels, lists and buttons by role and name")

# Extents: on the screen, and counted from the window's client area.
width, height = 423, 202
for coords, origin in ((pyatspi.DESKTOP_COORDS, (CLIENT_X, CLIENT_Y)), (pyatspi.WINDOW_COORDS, (0, 0))):
    if extents(frame, coords) != origin + (width, height):
        fail("Form1's extents in %s are %s" % (coords, extents(frame, coords)))
for acc, (role, name, left, top, w, h) in zip(controls, CONTROLS):
    for coords, (dx, dy) in ((pyatspi.DESKTOP_COORDS, (CLIENT_X, CLIENT_Y)), (pyatspi.WINDOW_COORDS, (0, 0))):
        x, y, ew, eh = extents(acc, coords)
        if (x, y) != (left + dx, top + dy) or ((ew, eh) != (w, h) if role != "label" else ew < w or eh < h):
            fail("%s '%s' in %s has extents %s, not %s" % (role, name, coords, (x, y, ew, eh), (left + dx, top + dy, w, h)))
ok("every control's extents are its geometry, on the screen and in the window")

# Each list box is labelled by the label above it, and the label is the label for it.
labels, lists = controls[0:2], controls[2:4]
for label, list_ in zip(labels, lists):
    if related(list_, pyatspi.RELATION_LABELLED_BY) != [label] or related(label, pyatspi.RELATION_LABEL_FOR) != [list_]:
        fail("'%s' and its label are not related as labelled-by and label-for" % list_.name)
ok("each list is labelled by its label, and each label is the label for its list")
universities, departments = lists
if "Selection" not in pyatspi.listInterfaces(universities):
    fail("the university list has no Selection interface: %s" % pyatspi.listInterfaces(universities))

# "Iniciar" pressed as a screen reader presses it.
press(controls[4], "Press")
until(lambda: names(universities) == UNIVERSITIES, lambda: "after Iniciar the universities read %s" % names(universities))
ok("Iniciar pressed through the Action interface lists %s" % UNIVERSITIES)
if universities.querySelection().nSelectedChildren != 0:
    fail("an entry is selected after Iniciar")

# The first Down in the list, where nothing is selected, gives the first entry the focus. The
# focus goes away and comes back first, as a person's Tab and Shift+Tab do: coming back, the
# toolkit makes the first entry current on its own, unselected.
subprocess.run(["xdotool", "windowactivate", "--sync", WINDOW, "key", "--clearmodifiers", "Tab", "shift+Tab"], check=True)
until(lambda: universities.getState().contains(pyatspi.STATE_FOCUSED), "the university list did not get the focus back")
time.sleep(0.5)
focused = []


def on_focus(event):
    if event.detail1 == 1 and event.source is not None:
        focused.append((event.source.getRoleName(), event.source.name))


pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
subprocess.run(["xdotool", "windowactivate", "--sync", WINDOW, "key", "--clearmodifiers", "Down"], check=True)
GLib.timeout_add(1500, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
if ("list item", "ZORVA") not in focused:
    fail("the first Down gave the focus to %s, not to the entry ZORVA" % focused)
ok("the first Down from no selection gives the focus to the entry ZORVA")
departments_show(departments, DEPARTMENTS["ZORVA"], "Down")

# Princeton selected through the Selection interface, Cambridge through its entry's action.
selection = universities.querySelection()
if not selection.selectChild(1):
    fail("selectChild(1) refused")
departments_show(departments, DEPARTMENTS["Princeton"], "Princeton selected through the Selection interface")
if selection.nSelectedChildren != 1 or selection.getSelectedChild(0).name != "Princeton" or not selection.isChildSelected(1):
    fail("the Selection interface does not read Princeton as the one selected entry")
ok("the Selection interface reads Princeton as the one selected entry")
press(children(universities)[2], "Toggle")
departments_show(departments, DEPARTMENTS["Cambridge"], "Cambridge toggled through its entry's action")
if selection.getSelectedChild(0).name != "Cambridge":
    fail("after the toggle the selected entry is %s" % selection.getSelectedChild(0).name)

# The add window's edit box is labelled by its label too.
press(controls[5], "Press")
add = until(lambda: next((c for c in children(app) if c.name == "AdicionaUniversidade" and
                          c.getState().contains(pyatspi.STATE_SHOWING)), None), "the add window did not show")
label, edit = children(add)[0:2]
if (edit.getRoleName(), related(edit, pyatspi.RELATION_LABELLED_BY)) != ("text", [label]) or \
        related(label, pyatspi.RELATION_LABEL_FOR) != [edit]:
    fail("the add window's edit box is not labelled by its label: %s" % [(c.getRoleName(), c.name) for c in children(add)])
ok("the add window's edit box is labelled by '%s'" % label.name)

# Past the window of the text that the toolkit holds, the edit box speaks in whole-text terms:
# a caret moved and a character typed near the end of 20,000 read back as a screen reader
# hears them, and moving the caret is not heard as the text replaced.
LONG = "palavra " * 2500
edit.queryEditableText().setTextContents(LONG)
until(lambda: edit.queryText().characterCount == len(LONG), "the edit box did not take %d characters" % len(LONG))
edit.queryComponent().grabFocus()
until(lambda: edit.getState().contains(pyatspi.STATE_FOCUSED), "the edit box did not get the focus")
heard = []


def on_text(event):
    heard.append((event.type, event.detail1, event.detail2))


pyatspi.Registry.registerEventListener(on_text, "object:text-caret-moved", "object:text-changed")
subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100", "Home", "End", "Left", "ctrl+Left", "X"], check=True)
GLib.timeout_add(2000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_text, "object:text-caret-moved", "object:text-changed")
carets = [d1 for (kind, d1, _) in heard if kind.startswith("object:text-caret-moved")]
changes = [(kind, d1, d2) for (kind, d1, d2) in heard if kind.startswith("object:text-changed")]
end = len(LONG)
word = end - len("palavra ")
if carets[:4] != [0, end, end - 1, word] or changes != [("object:text-changed:insert", word, 1)]:
    fail("the edit box's caret moves %s and text changes %s, not [0, %d, %d, %d] and one insert at %d" %
         (carets, changes, end, end - 1, word, word))
text = edit.queryText()
if text.caretOffset != word + 1 or text.getText(word, word + 8) != "Xpalavra":
    fail("after typing, the caret reads %d and the text at %d '%s'" % (text.caretOffset, word, text.getText(word, word + 8)))
ok("the edit box's caret and text changes read in whole-text offsets at %d characters" % len(LONG))

# The box's own edits of the whole text are heard as the toolkit's are: all of it selected and
# typed over is one deletion of the whole, then the insertion.
length = text.characterCount
heard.clear()
pyatspi.Registry.registerEventListener(on_text, "object:text-changed")
subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "100", "ctrl+a", "Y"], check=True)
GLib.timeout_add(2000, lambda: pyatspi.Registry.stop() or False)
pyatspi.Registry.start()
pyatspi.Registry.deregisterEventListener(on_text, "object:text-changed")
expected = [("object:text-changed:delete", 0, length), ("object:text-changed:insert", 0, 1)]
if heard != expected or edit.queryText().getText(0, -1) != "Y":
    fail("typing over all of %d characters was heard as %s, not %s, and left '%s'" %
         (length, heard, expected, edit.queryText().getText(0, -1)[:20]))
ok("typing over all of %d characters is heard as the whole deleted, then one character inserted" % length)
