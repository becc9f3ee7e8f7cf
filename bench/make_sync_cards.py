#!/usr/bin/python3
"""Writes the cards of sync_bench.sh: contacts as in make_import_files.py, each with a UID.

  make_sync_cards.py WORK COUNT UP_COUNT BOOK...

WORK/contacts-first.vcf        the first UP_COUNT contacts, one file (the organizer's import)
WORK/vdir-first/vdir-contacts/ the first UP_COUNT contacts, one file per card (a vdir)
BOOK...                      Radicale address book folders holding the first COUNT contacts, as an upload
                             leaves them
"""
import json
import os
import random
import sys

from make_import_files import contact


def write(path, text):
    with open(path, "w", newline="") as out:
        out.write(text)


def main():
    work, count, up_count, books = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
    first_vdir = os.path.join(work, "vdir-first", "vdir-contacts")
    for folder in (first_vdir, *books):
        os.makedirs(folder, exist_ok=True)
    for book in books:
        write(os.path.join(book, ".Radicale.props"),
              json.dumps({"tag": "VADDRESSBOOK", "D:displayname": "Contacts"}))
    rng = random.Random(7)
    with open(os.path.join(work, "contacts-first.vcf"), "w", newline="") as first:
        for i in range(max(count, up_count)):
            uid = f"bench-contact-{i}"
            card = contact(rng, i, 1, 2).replace("VERSION:3.0\r\n", f"VERSION:3.0\r\nUID:{uid}\r\n", 1)
            if i < up_count:
                first.write(card)
                write(os.path.join(first_vdir, uid + ".vcf"), card)
            if i < count:
                for folder in books:
                    write(os.path.join(folder, uid + ".vcf"), card)


if __name__ == "__main__":
    main()
