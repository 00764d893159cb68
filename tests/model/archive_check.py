#!/usr/bin/env python3
"""Reads a presets or groups archive with the standard library alone and prints what it holds as JSON.

Usage: archive_check.py FILE RZLumettaPreset|RZLumettaGroup
Exits 1 with a message when the file is not the keyed archive the application writes."""
import json
import plistlib
import sys

HUE_KEYS = {"getURL", "putURL", "host", "lights", "schedules", "username"}
LAMP_KEYS = {"name", "modelid", "swversion", "type", "brightness", "colorMode", "hue", "bulbType", "on", "xy",
             "colorTemperature", "saturation", "getURL", "putURL", "number", "host", "username"}
ITEM_KEYS = {"RZLumettaPreset": {"name", "hue"}, "RZLumettaGroup": {"name", "hue", "lampArray"}}


class Archive:
    def __init__(self, data):
        if not data.startswith(b"bplist00"):
            raise ValueError("not a binary property list")
        top = plistlib.loads(data)
        if set(top) != {"$archiver", "$version", "$top", "$objects"}:
            raise ValueError(f"top-level keys {sorted(top)}")
        if top["$archiver"] != "NSKeyedArchiver" or top["$version"] != 100000:
            raise ValueError("wrong $archiver or $version")
        self.objects = top["$objects"]
        if self.objects[0] != "$null":
            raise ValueError("$objects does not begin with $null")
        self.root = top["$top"]["root"]

    def get(self, uid):
        if not isinstance(uid, plistlib.UID):
            raise ValueError(f"{uid!r} is not a reference")
        return None if uid.data == 0 else self.objects[uid.data]

    def instance(self, uid, classname, keys):
        obj = self.get(uid)
        cls = self.get(obj["$class"])
        if cls["$classname"] != classname or cls["$classes"][0] != classname or cls["$classes"][-1] != "NSObject":
            raise ValueError(f"expected {classname}, found {cls}")
        if keys is not None and set(obj) - {"$class"} != keys:
            raise ValueError(f"{classname} keys {sorted(set(obj) - {'$class'})}")
        return obj

    def elements(self, uid):
        if uid.data == 0:
            return None
        return self.instance(uid, "NSMutableArray", {"NS.objects"})["NS.objects"]

    def values(self, uid):
        elements = self.elements(uid)
        return None if elements is None else [self.get(element) for element in elements]

    def url(self, uid):
        if uid.data == 0:
            return None
        url = self.instance(uid, "NSURL", {"NS.base", "NS.relative"})
        if url["NS.base"].data != 0:
            raise ValueError("URL with a base")
        return self.get(url["NS.relative"])


def lamp(archive, uid):
    obj = archive.instance(uid, "RZHueLight", LAMP_KEYS)
    on = archive.get(obj["on"])
    if not isinstance(on, bool):
        raise ValueError("'on' is not a Boolean object")
    return {"name": archive.get(obj["name"]), "type": archive.get(obj["type"]),
            "bulbType": archive.get(obj["bulbType"]), "on": on, "brightness": archive.get(obj["brightness"]),
            "xy": archive.values(obj["xy"]), "number": archive.get(obj["number"]),
            "getURL": archive.url(obj["getURL"]), "putURL": archive.url(obj["putURL"]),
            "host": archive.get(obj["host"]), "username": archive.get(obj["username"])}


def hue(archive, uid):
    if uid.data == 0:
        return None
    obj = archive.instance(uid, "RZHue", HUE_KEYS)
    for schedule in archive.elements(obj["schedules"]) or []:
        archive.instance(schedule, "RZSchedule", set())
    lights = [lamp(archive, element) for element in archive.elements(obj["lights"]) or []]
    return {"host": archive.get(obj["host"]), "username": archive.get(obj["username"]),
            "getURL": archive.url(obj["getURL"]), "putURL": archive.url(obj["putURL"]), "lights": lights}


def main(path, classname):
    with open(path, "rb") as file:
        archive = Archive(file.read())
    items = []
    for uid in archive.elements(archive.root):
        obj = archive.instance(uid, classname, ITEM_KEYS[classname])
        item = {"name": archive.get(obj["name"]), "hue": hue(archive, obj["hue"])}
        if "lampArray" in obj:
            item["lampArray"] = archive.values(obj["lampArray"])
        items.append(item)
    print(json.dumps(items, sort_keys=True))


if __name__ == "__main__":
    try:
        main(sys.argv[1], sys.argv[2])
    except (ValueError, KeyError, IndexError, TypeError) as error:
        print(f"archive check failed: {error}", file=sys.stderr)
        sys.exit(1)
