#!/usr/bin/python3
"""Reads a vCard or iCalendar file with another project's parser and prints what it found as JSON.

    peer_parse.py PARSER FILE      PARSER: vobject-vcard, vobject-ical, icalendar or csv

Prints a list of items, one per card, event or journal entry:
    {"kind": "VCARD", "properties": [{"name": "TEL", "params": {"TYPE": ["home"]}, "value": ["..."]}]}
A CSV row is an item of kind "ROW" with a property per column, named by the header.
A value is a list of texts: the parts of a structured value (N, ADR) or the entries of a list
(CATEGORIES), else one text; a date is written as YYYY-MM-DD, a time of day as YYYY-MM-DDTHH:MM:SS.
Any complaint of the parser, a logged one too, ends the run with status 1 and the complaint on stderr.
"""
import datetime
import json
import logging
import sys


class Complaints(logging.Handler):
    """Turns what a parser logs at warning level or above into a failure."""

    def __init__(self):
        super().__init__(logging.WARNING)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def text_of(value):
    if isinstance(value, datetime.datetime):
        return value.isoformat()
    if isinstance(value, datetime.date):
        return value.isoformat()
    return str(value)


def parts_of(value):
    if isinstance(value, (list, tuple)):
        return [text_of(part) for part in value]
    return [text_of(value)]


def vobject_value(name, value):
    import vobject.vcard
    if isinstance(value, vobject.vcard.Name):
        fields = [value.family, value.given, value.additional, value.prefix, value.suffix]
    elif isinstance(value, vobject.vcard.Address):
        fields = [value.box, value.extended, value.street, value.city, value.region, value.code,
                  value.country]
    else:
        return parts_of(value)
    # A part that the parser split at a comma comes out as a list: kept visible as one text.
    return [",".join(part) if isinstance(part, list) else str(part) for part in fields]


def vobject_properties(component):
    properties = []
    for child in component.getChildren():
        if hasattr(child, "getChildren") and not hasattr(child, "value"):
            continue
        properties.append({
            "name": child.name.upper(),
            "params": {key.upper(): [str(v) for v in values] for key, values in child.params.items()},
            "value": vobject_value(child.name, child.value),
        })
    return properties


def read_vobject(text, kinds):
    import vobject
    items = []
    for component in vobject.readComponents(text, validate=True, ignoreUnreadable=False):
        if component.name.upper() == "VCARD":
            items.append({"kind": "VCARD", "properties": vobject_properties(component)})
            continue
        for inner in component.getChildren():
            if inner.name.upper() in kinds and hasattr(inner, "getChildren"):
                items.append({"kind": inner.name.upper(), "properties": vobject_properties(inner)})
    return items


def icalendar_value(value):
    if hasattr(value, "dt"):
        return [text_of(value.dt)]
    if hasattr(value, "cats"):
        return [str(c) for c in value.cats]
    return parts_of(value)


def read_icalendar(text):
    import icalendar
    calendar = icalendar.Calendar.from_ical(text)
    items = []
    for component in calendar.walk():
        if component.errors:
            raise ValueError("%s: %s" % (component.name, component.errors))
        if component.name not in ("VEVENT", "VJOURNAL"):
            continue
        properties = []
        for name, values in component.items():
            for value in values if isinstance(values, list) else [values]:
                params = getattr(value, "params", {}) or {}
                properties.append({
                    "name": name.upper(),
                    "params": {key.upper(): [str(v) for v in (val if isinstance(val, list) else [val])]
                               for key, val in params.items()},
                    "value": icalendar_value(value),
                })
        items.append({"kind": component.name, "properties": properties})
    return items


def read_csv(text):
    import csv
    import io
    rows = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    header, items = rows[0], []
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(header):
            raise ValueError("row %d has %d fields, the header %d" % (number, len(row), len(header)))
        items.append({"kind": "ROW", "properties": [
            {"name": name, "params": {}, "value": [cell]} for name, cell in zip(header, row)]})
    return items


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    parser, path = sys.argv[1], sys.argv[2]
    complaints = Complaints()
    logging.getLogger().addHandler(complaints)
    with open(path, encoding="utf-8", newline="") as file:
        text = file.read()
    try:
        if parser == "vobject-vcard":
            items = read_vobject(text, ())
        elif parser == "vobject-ical":
            items = read_vobject(text, ("VEVENT", "VJOURNAL"))
        elif parser == "icalendar":
            items = read_icalendar(text)
        elif parser == "csv":
            items = read_csv(text)
        else:
            print("unknown parser " + parser, file=sys.stderr)
            return 2
    except Exception as error:  # any parser's complaint is the answer
        print("%s: %s" % (type(error).__name__, error), file=sys.stderr)
        return 1
    if complaints.messages:
        print("\n".join(complaints.messages), file=sys.stderr)
        return 1
    json.dump(items, sys.stdout, ensure_ascii=False, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
