# Writes a calendar file with an independent writer (python3-icalendar): the
# kinds of event other calendar programs send.
import sys
from datetime import date, datetime, timedelta

import pytz
from icalendar import Calendar, Event

kal = Calendar()
kal.add("prodid", "-//test//writer//EN")
kal.add("version", "2.0")


def event(uid, summary, start, end, **extra):
    e = Event()
    e.add("uid", uid)
    e.add("summary", summary)
    e.add("dtstart", start)
    e.add("dtend", end)
    for k, v in extra.items():
        e.add(k.replace("_", "-"), v)
    kal.add_component(e)
    return e


# Floating: the wall clock wherever one is.
event("zwevend", "Floating", datetime(2027, 3, 1, 9, 30), datetime(2027, 3, 1, 10, 0))
# Another zone: 14:00 in New York is 20:00 in Amsterdam in March (before
# either switches to summer time on the 14th and 28th).
ny = pytz.timezone("America/New_York")
event("newyork", "Call", ny.localize(datetime(2027, 3, 2, 14, 0)), ny.localize(datetime(2027, 3, 2, 15, 0)))
# UTC.
event("utc", "In UTC", datetime(2027, 7, 1, 8, 0, tzinfo=pytz.utc), datetime(2027, 7, 1, 9, 0, tzinfo=pytz.utc))
# All day.
event("heledag", "Holiday", date(2027, 4, 27), date(2027, 4, 28))
# Weekly with a deleted and a changed occurrence.
e = event("reeks", "Weekly", datetime(2027, 1, 4, 10, 0), datetime(2027, 1, 4, 11, 0),
          rrule={"freq": "weekly", "count": 6}, exdate=datetime(2027, 1, 11, 10, 0))
event("reeks", "Weekly moved", datetime(2027, 1, 19, 15, 0), datetime(2027, 1, 19, 16, 0),
      recurrence_id=datetime(2027, 1, 18, 10, 0))
# A key longer than the agenda's column.
event("u" * 120, "Long key", datetime(2027, 5, 5, 12, 0), datetime(2027, 5, 5, 13, 0))

with open(sys.argv[1], "wb") as f:
    f.write(kal.to_ical())
