"""The shape of `korvel --json`, checked as a schema would, and its figures against the CSV
of the same worksheet: python3 json_shape.py JSON_FILE CSV_FILE."""
import csv
import json
import sys

COLUMNS = {  # JSON member: CSV column
    "ind_alt_ft": "IND ALT [ft]", "wind_dir_deg": "WIND DIR [deg true]",
    "wind_vel_kt": "WIND VEL [kt]", "temp_f": "TEMP [degF]", "tas_kt": "TAS [kt]",
    "tc_deg": "TC [deg true]", "wca_deg": "WCA [deg]", "th_deg": "TH [deg true]",
    "mag_var_deg": "MAG VAR [deg]", "mh_deg": "MH [deg magnetic]", "mag_dev_deg": "MAG DEV [deg]",
    "hdg_deg": "HDG [deg compass]", "leg_dist_nm": "LEG DIST [nm]",
    "dist_rem_nm": "DIST REM [nm]", "est_gs_kt": "EST GS [kt]", "ete_min": "ETE [min]",
    "fuel_gal": "FUEL [gal]", "fuel_rem_gal": "FUEL REM [gal]", "pres_alt_ft": "PRES ALT [ft]",
    "dens_alt_ft": "DENS ALT [ft]", "cas_kt": "CAS [kt]", "alt_set_inhg": "ALT SET [inHg]",
}


def fail(message):
    sys.exit("FAIL: --json " + message)


def expect(condition, message):
    if not condition:
        fail(message)


with open(sys.argv[1], encoding="utf-8") as f:
    lines = f.read().splitlines()
expect(len(lines) == 1, f"gives {len(lines)} lines, not one object on one line")
doc = json.loads(lines[0])
with open(sys.argv[2], encoding="utf-8", newline="") as f:
    rows = list(csv.DictReader(f))

top = {"worksheet": str, "aircraft_type": int, "fuel_flow_gph": (int, float),
       "fuel_on_board_gal": (int, float), "legs": list, "totals": dict, "warnings": list,
       "units": dict}
expect(set(doc) == set(top), f"members {sorted(doc)}")
for key, kind in top.items():
    expect(isinstance(doc[key], kind), f"{key} is {type(doc[key]).__name__}")
expect(len(doc["legs"]) == 11, "has not 11 legs")
expect(all(isinstance(w, str) for w in doc["warnings"]), "warnings are not all text")
expect(set(COLUMNS) | {"ete"} <= set(doc["units"]), "units lacks a member")

for leg, row in zip(doc["legs"], rows):
    expect(set(leg) == {"leg", "from", "to", "used", "ete", "note"} | set(COLUMNS),
           f"leg {leg.get('leg')} members {sorted(leg)}")
    expect(leg["note"] == (row["NOTE"] or None), f"leg {leg['leg']} note")
    expect(str(leg["leg"]) == row["LEG"] and leg["from"] == row["FROM"] and leg["to"] == row["TO"],
           f"leg {leg['leg']} is not the CSV's {row['LEG']}")
    for key, column in COLUMNS.items():
        value = leg[key]
        if not leg["used"]:
            expect(value is None and row[column] == "", f"leg {leg['leg']} {key} is not empty")
            continue
        if value is None and leg["note"] is not None:
            # A leg that cannot be flown has no correction angle or heading.
            expect(row[column] == "", f"leg {leg['leg']} {key} is null, CSV {row[column]}")
            continue
        expect(isinstance(value, (int, float)) and not isinstance(value, bool),
               f"leg {leg['leg']} {key} is not a number")
        expect(float(row[column]) == value, f"leg {leg['leg']} {key} {value}, CSV {row[column]}")
    expect(leg["ete"] == (row["ETE [h:mm]"] or None), f"leg {leg['leg']} ete")

total = rows[11]
expect(total["LEG"] == "TOTAL", "the CSV's row 12 is not the totals")
expect(doc["totals"]["leg_dist_nm"] == float(total["LEG DIST [nm]"]), "total distance")
expect(doc["totals"]["ete"] == total["ETE [h:mm]"], "total time")
expect(doc["totals"]["fuel_gal"] == float(total["FUEL [gal]"]), "total fuel")
expect(doc["fuel_on_board_gal"] == float(total["FUEL ON BOARD [gal]"]), "fuel on board")
print(f"json shape: {sum(l['used'] for l in doc['legs'])} legs used, "
      f"{len(doc['warnings'])} warnings, as the CSV")
