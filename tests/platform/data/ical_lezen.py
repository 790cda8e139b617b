# Reads a calendar file with an independent reader (python3-icalendar) and
# prints one JSON object per event: what a calendar program sees, with the
# first occurrences of a recurring event as dateutil expands its rule.
import json
import sys

from dateutil import rrule
from icalendar import Calendar


def moment(v):
    if v is None:
        return None
    d = v.dt
    if hasattr(d, "hour"):
        tz = d.tzinfo
        return {"t": d.strftime("%Y-%m-%dT%H:%M:%S"), "tz": str(tz.zone) if hasattr(tz, "zone") else str(tz)}
    return {"d": d.isoformat()}


with open(sys.argv[1], "rb") as f:
    kal = Calendar.from_ical(f.read())

zones = [str(z.get("tzid")) for z in kal.walk("VTIMEZONE")]
uit = []
for ev in kal.walk("VEVENT"):
    e = {
        "uid": str(ev.get("uid")),
        "summary": str(ev.get("summary")) if ev.get("summary") is not None else None,
        "location": str(ev.get("location")) if ev.get("location") is not None else None,
        "description": str(ev.get("description")) if ev.get("description") is not None else None,
        "start": moment(ev.get("dtstart")),
        "end": moment(ev.get("dtend")),
        "rid": moment(ev.get("recurrence-id")),
        "contact": str(ev.get("x-brevanto-contactnummer")) if ev.get("x-brevanto-contactnummer") else None,
        "exdate": [],
        "alarm": None,
        "occurrences": [],
    }
    ex = ev.get("exdate")
    if ex is not None:
        for lijst in ex if isinstance(ex, list) else [ex]:
            for d in lijst.dts:
                e["exdate"].append(d.dt.strftime("%Y-%m-%dT%H:%M:%S"))
    for a in ev.walk("VALARM"):
        e["alarm"] = int(a.get("trigger").dt.total_seconds() // 60)
    r = ev.get("rrule")
    if r is not None:
        start = ev.get("dtstart").dt
        regel = rrule.rrulestr(r.to_ical().decode(), dtstart=start)
        for i, o in enumerate(regel):
            if i >= 5:
                break
            e["occurrences"].append(o.strftime("%Y-%m-%dT%H:%M:%S"))
    uit.append(e)
print(json.dumps({"zones": zones, "events": uit}))
