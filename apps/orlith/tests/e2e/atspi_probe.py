#!/usr/bin/python3
# A screen reader's view of the running program, for the end-to-end test.
# Run inside `dbus-run-session`: starts the accessibility bus, prints the
# session bus's address as one JSON line, then answers one JSON request a line
# from standard input, until it ends.
import json
import os
import sys
import time

try:
    import pyatspi
    from gi.repository import Gio
except ImportError as missing:
    print(json.dumps({"skip": "no pyatspi: " + str(missing)}), flush=True)
    sys.exit(0)

APPLICATION = "Plenara Zarara"


def start_accessibility_bus():
    # Asking for the address starts the bus launcher; the registry starts on the first call to it.
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                              None, None, Gio.DBusCallFlags.NONE, 10000, None)
    return reply.unpack()[0]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APPLICATION:
            return app
    return None


def states_of(node):
    state = node.getState()
    return sorted(pyatspi.stateToString(s) for s in state.getStates())


def describe(node):
    found = {"name": node.name, "role": node.getRoleName(), "states": states_of(node),
             "description": node.description}
    try:
        action = node.queryAction()
        found["actions"] = [action.getName(i) for i in range(action.nActions)]
    except NotImplementedError:
        found["actions"] = []
    try:
        found["text"] = node.queryText().getText(0, -1)
    except NotImplementedError:
        pass
    parent = node.parent
    found["parent_role"] = parent.getRoleName() if parent is not None else ""
    return found


def nodes(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))


def matches(node, request):
    if "name" in request and node.name != request["name"]:
        return False
    if "role" in request and node.getRoleName() != request["role"]:
        return False
    states = set(states_of(node))
    return set(request.get("states", [])) <= states and not set(request.get("without", [])) & states


def find(request):
    """The first node matching the request's name, role and states, waiting for it to appear."""
    end = time.monotonic() + request.get("timeout", 10)
    while True:
        app = application()
        if app is not None:
            for node in nodes(app):
                try:
                    if matches(node, request):
                        return node
                except Exception:  # a node gone between two calls
                    break
        if time.monotonic() > end:
            return None
        time.sleep(0.1)


def answer(request):
    ask = request["ask"]
    if ask == "application":
        end = time.monotonic() + request.get("timeout", 20)
        while application() is None and time.monotonic() < end:
            time.sleep(0.2)
        app = application()
        if app is None:
            return {"found": False}
        return {"found": True, "role": app.getRoleName(), "children": app.childCount}
    node = find(request)
    if node is None:
        return {"found": False}
    if ask == "find":
        return dict(describe(node), found=True)
    if ask == "children":
        return {"found": True, "children": [describe(child) for child in node]}
    if ask == "fields":
        roles = {"entry", "combo box", "check box", "radio button", "spin button"}
        return {"found": True,
                "fields": [describe(n) for n in nodes(node) if n.getRoleName() in roles]}
    if ask == "do":
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if request["action"] not in names:
            return {"found": True, "done": False}
        return {"found": True, "done": bool(action.doAction(names.index(request["action"])))}
    return {"error": "unknown request " + ask}


def main():
    try:
        start_accessibility_bus()
    except Exception as failure:
        print(json.dumps({"skip": "no accessibility bus: " + str(failure)}), flush=True)
        return
    print(json.dumps({"bus": os.environ["DBUS_SESSION_BUS_ADDRESS"]}), flush=True)
    for line in sys.stdin:
        try:
            reply = answer(json.loads(line))
        except Exception as failure:
            reply = {"error": repr(failure)}
        print(json.dumps(reply), flush=True)


main()
