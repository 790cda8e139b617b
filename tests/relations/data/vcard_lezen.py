# Reads a vCard file with an independent reader (vobject), validating each
# card, and prints one JSON object per card: what a contacts program sees.
import json
import sys

import vobject

uit = []
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for kaart in vobject.readComponents(f, validate=True):
        def waarde(naam):
            c = kaart.contents.get(naam)
            return c[0].value if c else None
        adr = kaart.contents.get("adr")
        tels = {}
        for t in kaart.contents.get("tel", []):
            tels[",".join(sorted(x.lower() for x in t.params.get("TYPE", [])))] = t.value
        n = kaart.n.value
        uit.append({
            "uid": waarde("uid"),
            "n": n.family,
            "fn": waarde("fn"),
            "org": (waarde("org") or [None])[0],
            "agent": waarde("agent"),
            "adr": None if not adr else [adr[0].value.street, adr[0].value.city, adr[0].value.code,
                                         adr[0].value.country],
            "tel": tels,
            "email": waarde("email"),
            "note": waarde("note"),
            "categories": waarde("categories"),
            "rev": waarde("rev"),
        })
json.dump(uit, sys.stdout, ensure_ascii=False)
