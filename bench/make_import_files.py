#!/usr/bin/python3
"""Writes the big files the import memory and speed figures are taken over (bench/README.md).

  make_import_files.py FOLDER

small-cards.vcf      1,000,000 cards of a name and a number (47 MB)
contacts.vcf         100,000 contacts with both addresses, phones, mail and a short note (56 MB)
contacts-notes.vcf   100,000 contacts as above with notes of three lines (76 MB)
events.ics           10,000 events with a time zone, a description and three attendees (6.6 MB)
events-attendees.ics 10,000 events with twelve attendees each, too many for With Who (14 MB)
events-big.ics       150,000 events as in events.ics (99 MB, over the old 64 MiB limit of iCalendar)
"""
import os
import random
import sys

WORDS = ("harbour lantern meadow copper violet orchard granite willow saffron quarry thistle marble "
         "juniper pebble cobalt fennel hazel amber linen cedar").split()


def words(rng, count):
    return " ".join(rng.choice(WORDS) for _ in range(count))


def small_cards(path):
    with open(path, "w", newline="") as out:
        for i in range(1_000_000):
            out.write(f"BEGIN:VCARD\nFN:Ann {i:06d}\nTEL:{i:06d}\nEND:VCARD\n")


def contact(rng, i, note_lines, note_words):
    note = "\\n".join(words(rng, note_words) for _ in range(note_lines))
    lines = [
        "BEGIN:VCARD", "VERSION:3.0",
        f"N:Holloway{i};Margaret;Anne;Dr.;",
        f"FN:Dr. Margaret Anne Holloway{i}",
        f"ORG:{words(rng, 2).title()} Ltd;Accounts",
        f"TEL;TYPE=HOME,VOICE:+1 212 555 {i % 10000:04d}",
        f"TEL;TYPE=WORK,VOICE:+1 646 555 {(i * 7) % 10000:04d}",
        f"TEL;TYPE=CELL:+1 917 555 {(i * 3) % 10000:04d}",
        f"EMAIL;TYPE=INTERNET,HOME:margaret{i}@example.org",
        f"EMAIL;TYPE=INTERNET,WORK:m.holloway{i}@example.com",
        f"ADR;TYPE=HOME:;;{i % 900 + 1} {words(rng, 2).title()} Street;Springfield;IL;62704;USA",
        f"ADR;TYPE=WORK:;;{i % 90 + 1} {words(rng, 1).title()} Plaza\\, Suite 400;Chicago;IL;60601;USA",
        f"BDAY:19{50 + i % 50}-0{1 + i % 9}-1{i % 10}",
        f"URL:https://example.org/people/{i}",
        f"NOTE:{note}",
        "END:VCARD",
    ]
    return "\r\n".join(lines) + "\r\n"


def contacts(path, note_lines, note_words):
    rng = random.Random(7)
    with open(path, "w", newline="") as out:
        for i in range(100_000):
            out.write(contact(rng, i, note_lines, note_words))


def events(path, attendees, count=10_000):
    rng = random.Random(11)
    with open(path, "w", newline="") as out:
        out.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n")
        out.write("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                  "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
                  "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
                  "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
                  "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n")
        for i in range(count):
            day = f"2025{1 + i % 12:02d}{1 + i % 28:02d}"
            out.write("BEGIN:VEVENT\r\n")
            out.write(f"UID:bench-{i}@example.org\r\nDTSTAMP:20250101T000000Z\r\n")
            out.write(f"DTSTART;TZID=Europe/Berlin:{day}T{9 + i % 8:02d}0000\r\n")
            out.write(f"DTEND;TZID=Europe/Berlin:{day}T{10 + i % 8:02d}0000\r\n")
            out.write(f"SUMMARY:{words(rng, 3).title()} meeting\r\n")
            out.write(f"LOCATION:Room {i % 40}\r\n")
            out.write(f"DESCRIPTION:{words(rng, 25)}\r\n")
            for a in range(attendees):
                out.write(f"ATTENDEE;CN=Person {a} {words(rng, 1).title()};ROLE=REQ-PARTICIPANT:"
                          f"mailto:person{a}.{i}@example.org\r\n")
            out.write("END:VEVENT\r\n")
        out.write("END:VCALENDAR\r\n")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    small_cards(os.path.join(folder, "small-cards.vcf"))
    contacts(os.path.join(folder, "contacts.vcf"), 1, 2)
    contacts(os.path.join(folder, "contacts-notes.vcf"), 3, 10)
    events(os.path.join(folder, "events.ics"), 3)
    events(os.path.join(folder, "events-attendees.ics"), 12)
    events(os.path.join(folder, "events-big.ics"), 3, 150_000)


if __name__ == "__main__":
    main()
