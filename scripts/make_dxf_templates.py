#!/usr/bin/env python3
"""Writes the four DXF template pieces data/dxf1.dat ... data/dxf4.dat.

The drawing writer (drawing/dxfwriter.*) copies them around what it writes itself:

    dxf1.dat   the header up to the group code of $LTSCALE (the writer puts the value)
    dxf2.dat   the rest of the header, the classes and the tables up to the open LAYER table
    (the writer's layer records)
    dxf3.dat   the end of the LAYER table, the other tables (text style MERIDAN, a block
               record per block), every block the drawings insert, the start of ENTITIES
    (the writer's entities)
    dxf4.dat   the end of ENTITIES, the objects R2000 readers expect, EOF

The pieces are DXF R2000 (AC1015), Windows-1252, metres, CR LF. Every object has a handle
below 30D41, where the writer's handles begin; $HANDSEED is the writer's ceiling.

Symbols are drawn at the size they have at 1:500 (block scale 1): about 1 m across, so 2 mm
on paper. Entities of a block lie on layer 0 and take the colour of the layer they are
inserted on. Run it again after changing a block: python3 scripts/make_dxf_templates.py
"""

import math
import pathlib

HANDLE_CEILING = "FFFFFFFF"  # kDxfHandleCeiling in drawing/dxfwriter.h

# Attribute tags: the symbol labels, the point-number tag (message 172) and the number tag
# (message 403) in every interface language, the control-station and dummy tags.
SYMBOL_TAGS = ["ATT1", "ATT2"]
POINT_NUMBER_TAGS = ["PUNTNUMMER", "POINTNUMBER", "PUNKTNUMMER"]
NUMBER_TAGS = ["NUMMER", "NUMBER"]


class Pieces:
    def __init__(self):
        self.lines = []
        self.handle = 0x10

    def new_handle(self):
        self.handle += 1
        assert self.handle < 0x30D41
        return format(self.handle, "X")

    def pair(self, code, value):
        self.lines.append(str(code))
        self.lines.append(str(value))

    def pairs(self, *items):
        for code, value in zip(items[0::2], items[1::2]):
            self.pair(code, value)


def num(value):
    """Plain decimal text, as the writer writes numbers."""
    text = f"{value:.10f}".rstrip("0")
    if text.endswith("."):
        text += "0"
    if text in ("-0.0",):
        text = "0.0"
    return text


# ---------------------------------------------------------------------------------------
# Block geometry: lists of ("line", x1, y1, x2, y2), ("circle", x, y, r),
# ("arc", x, y, r, start, end) in block units.

def circle(r, x=0.0, y=0.0):
    return [("circle", x, y, r)]


def square(half, x=0.0, y=0.0):
    c = [(x - half, y - half), (x + half, y - half), (x + half, y + half), (x - half, y + half)]
    return polygon(c)


def polygon(corners):
    return [("line", *corners[i], *corners[(i + 1) % len(corners)]) for i in range(len(corners))]


def cross(half, x=0.0, y=0.0):
    return [("line", x - half, y, x + half, y), ("line", x, y - half, x, y + half)]


def diagonal_cross(half, x=0.0, y=0.0):
    return [("line", x - half, y - half, x + half, y + half), ("line", x - half, y + half, x + half, y - half)]


def triangle(r, x=0.0, y=0.0, up=True):
    sign = 1 if up else -1
    corners = [(x + r * math.cos(math.radians(a)), y + sign * r * math.sin(math.radians(a))) for a in (90, 210, 330)]
    return polygon(corners)


def regular(n, r, rotation=0.0):
    return polygon([(r * math.cos(math.radians(rotation + 360 * i / n)), r * math.sin(math.radians(rotation + 360 * i / n)))
                    for i in range(n)])


def line(x1, y1, x2, y2):
    return [("line", x1, y1, x2, y2)]


def rectangle(w, h, x=0.0, y=0.0):
    return polygon([(x - w / 2, y - h / 2), (x + w / 2, y - h / 2), (x + w / 2, y + h / 2), (x - w / 2, y + h / 2)])


# Topographic symbols 50 ... 99 (the default block list names them).
SYMBOLS = {
    50: circle(0.5) + diagonal_cross(0.35),                          # lamp post
    51: square(0.2),                                                  # fence post
    52: square(0.5) + circle(0.35),                                   # manhole cover
    53: rectangle(0.8, 0.5) + line(-0.4, -0.25, 0.4, 0.25),           # gully
    54: circle(0.4) + line(0, 0.4, 0, 0.7) + line(-0.4, 0, -0.6, 0) + line(0.4, 0, 0.6, 0),  # fire hydrant
    55: polygon([(-0.5, -0.3), (0.5, 0.3), (0.5, -0.3), (-0.5, 0.3)]),  # water valve
    56: square(0.35) + diagonal_cross(0.35),                          # gas valve
    57: triangle(0.45),                                               # cable marker
    58: circle(0.35, 0, 0.5) + line(0, 0, 0, 0.15),                   # traffic sign
    59: line(0, 0, 0, 0.8) + polygon([(0, 0.8), (0.5, 0.8), (0.6, 0.65), (0.5, 0.5), (0, 0.5)]),  # signpost
    60: circle(0.5) + cross(0.25),                                    # tree
    61: circle(0.5) + circle(0.15),                                   # fruit tree
    62: circle(0.3) + [("arc", 0, 0, 0.5, 0, 180)],                   # hedge plant
    63: circle(0.3) + line(-0.5, 0, 0.5, 0),                          # electricity pole
    64: circle(0.3) + line(0, -0.5, 0, 0.5),                          # telephone pole
    65: rectangle(0.9, 0.5) + line(-0.45, 0, 0.45, 0),                # distribution cabinet
    66: circle(0.25) + circle(0.1),                                   # bollard
    67: rectangle(1.0, 0.35),                                         # bench
    68: polygon([(-0.3, -0.35), (0.3, -0.35), (0.35, 0.35), (-0.35, 0.35)]),  # waste bin
    69: rectangle(0.6, 0.4) + line(-0.3, 0.2, 0, 0) + line(0, 0, 0.3, 0.2),  # letter box
    70: square(0.3) + circle(0.08),                                   # boundary stone
    71: triangle(0.45) + circle(0.08),                                # survey mark
    72: circle(0.3) + line(-0.3, 0, 0.3, 0) + triangle(0.15, 0, 0.1),  # benchmark bolt
    73: line(-0.5, -0.25, 0.5, -0.25) + line(-0.5, 0.25, 0.5, 0.25) + [("arc", -0.5, 0, 0.25, 90, 270), ("arc", 0.5, 0, 0.25, 270, 90)],  # culvert
    74: line(-0.5, 0, 0.5, 0) + triangle(0.2, 0, -0.1, up=False),     # ditch bottom
    75: line(-0.5, 0, 0.5, 0) + line(-0.3, 0, -0.3, -0.3) + line(0, 0, 0, -0.3) + line(0.3, 0, 0.3, -0.3),  # embankment top
    76: line(-0.5, 0, 0.5, 0) + line(-0.3, 0, -0.3, 0.15) + line(0, 0, 0, 0.15) + line(0.3, 0, 0.3, 0.15),  # embankment toe
    77: circle(0.1),                                                  # construction dummy
    78: circle(0.15) + line(0, 0, 0, 1.0) + polygon([(0, 1.0), (0.5, 0.85), (0, 0.7)]),  # flagpole
    79: circle(0.45) + circle(0.3),                                   # well
    80: circle(0.4) + triangle(0.3),                                  # pump
    81: square(0.45) + square(0.3),                                   # inspection chamber
    82: circle(0.3) + line(0.3, 0, 0.7, 0) + line(0.55, 0.1, 0.7, 0) + line(0.55, -0.1, 0.7, 0),  # drain outlet
    83: circle(0.5) + line(-0.5, 0, 0.5, 0) + [("arc", 0, 0, 0.25, 0, 180)],  # profile begin
    84: line(0, 0, 0, 1.0) + polygon([(0, 1.0), (-0.2, 0.7), (0.2, 0.7)]),  # fore staff
    85: square(0.4),                                                  # reserved
    86: circle(0.05),                                                 # height
    87: circle(0.1) + cross(0.3),                                     # spot height
    88: line(0, 0, 0, 1.0) + polygon([(0, 0), (-0.2, 0.3), (0.2, 0.3)]),  # back staff
    89: circle(0.1) + circle(0.3),                                    # connection
    90: diagonal_cross(0.2),                                          # point-number symbol
    91: rectangle(0.3, 0.6) + circle(0.1, 0, 0.15),                   # parking meter
    92: rectangle(0.3, 0.8) + circle(0.1, 0, 0.25) + circle(0.1, 0, 0) + circle(0.1, 0, -0.25),  # traffic light
    93: rectangle(1.0, 0.4) + line(-0.5, -0.2, 0.5, 0.2),             # bus stop
    94: circle(0.2, -0.3, 0) + circle(0.2, 0.3, 0) + line(-0.3, 0, 0.3, 0),  # bicycle stand
    95: regular(6, 0.45, 15),                                         # rock
    96: line(0, 0, 0.5, 0) + line(0, 0, 0, 0.5) + circle(0.08),       # building corner
    97: rectangle(0.8, 0.3),                                          # door step
    98: triangle(0.35, 0, 0.15, up=False) + line(-0.5, -0.25, 0.5, -0.25),  # water level
    99: square(0.3) + diagonal_cross(0.3),                            # undefined
}

# Blocks of the profile drawing, seen from the side (the insertion point at the surface).
PROFILE_BLOCKS = {
    "LP": line(0, 0, 0, 2.0) + circle(0.2, 0, 2.2),                           # lamp post
    "GR": line(0, 0, 0, 1.2) + line(-0.3, 1.0, 0.3, 1.0) + line(-0.3, 0.5, 0.3, 0.5),  # fence
    "ARBOR": line(0, 0, 0, 1.5) + circle(1.0, 0, 2.5),                        # tree
    "HE": [("arc", 0, 0, 0.6, 0, 180)] + line(-0.6, 0, 0.6, 0),               # hedge
    "OBJ": rectangle(0.6, 0.6, 0, 0.3),                                       # object on the surface
    "WS": triangle(0.3, 0, 0.2, up=False) + line(-0.4, 0, 0.4, 0) + line(-0.25, -0.1, 0.25, -0.1),  # water
    "WA_PROF": line(-1.0, 0, 1.0, 0) + line(-0.6, -0.15, 0.6, -0.15) + line(-0.3, -0.3, 0.3, -0.3),  # water surface
}

# The control-station symbol: a triangle around a circle with its centre marked.
CONTROL_STATION = triangle(0.7) + circle(0.2) + circle(0.02)


def symbol_tags(number):
    tags = list(SYMBOL_TAGS)
    if number == 90:
        tags += POINT_NUMBER_TAGS
    if number in (60, 61, 83, 84, 88):
        tags += NUMBER_TAGS
    if number == 77:
        tags += ["DUM"]
    return tags


# Where each tag's label stands in block units (as the drawings place their attributes).
TAG_POSITIONS = {
    "ATT1": (0.6, -1.1), "ATT2": (0.6, -2.3), "CFP": (1.0, 1.0), "DUM": (0.6, -1.5),
}


def blocks():
    result = []
    for number in range(50, 100):
        result.append((str(number), SYMBOLS[number], symbol_tags(number)))
    result.append(("CFP", CONTROL_STATION, ["CFP"]))
    for name, geometry in PROFILE_BLOCKS.items():
        result.append((name, geometry, []))
    return result


# ---------------------------------------------------------------------------------------

def header_start(p):
    p.pairs(0, "SECTION", 2, "HEADER")
    p.pairs(9, "$ACADVER", 1, "AC1015")
    p.pairs(9, "$ACADMAINTVER", 70, 6)
    p.pairs(9, "$DWGCODEPAGE", 3, "ANSI_1252")
    p.pairs(9, "$INSBASE", 10, "0.0", 20, "0.0", 30, "0.0")
    p.pairs(9, "$LIMMIN", 10, "0.0", 20, "0.0")
    p.pairs(9, "$LIMMAX", 10, "420.0", 20, "297.0")
    p.pairs(9, "$TEXTSIZE", 40, "0.9")
    p.pairs(9, "$TEXTSTYLE", 7, "MERIDAN")
    p.pairs(9, "$CLAYER", 8, "0")
    p.pairs(9, "$CELTYPE", 6, "ByLayer")
    p.pairs(9, "$CECOLOR", 62, 256)
    p.lines += ["9", "$LTSCALE", "40"]  # the writer writes the value


def header_rest(p):
    p.pairs(9, "$INSUNITS", 70, 6)       # metres
    p.pairs(9, "$MEASUREMENT", 70, 1)    # metric
    p.pairs(9, "$LUNITS", 70, 2)
    p.pairs(9, "$LUPREC", 70, 3)
    p.pairs(9, "$AUNITS", 70, 0)
    p.pairs(9, "$AUPREC", 70, 4)
    p.pairs(9, "$ANGBASE", 50, "0.0")
    p.pairs(9, "$ANGDIR", 70, 0)
    p.pairs(9, "$ATTMODE", 70, 1)
    p.pairs(9, "$PDMODE", 70, 0)
    p.pairs(9, "$PDSIZE", 40, "0.0")
    p.pairs(9, "$PLINEGEN", 70, 0)
    p.pairs(9, "$PSLTSCALE", 70, 1)
    p.pairs(9, "$HANDSEED", 5, HANDLE_CEILING)
    p.pairs(0, "ENDSEC")
    p.pairs(0, "SECTION", 2, "CLASSES")
    for dxf_name, cpp_name in (("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"),
                               ("ACDBPLACEHOLDER", "AcDbPlaceHolder"), ("LAYOUT", "AcDbLayout")):
        p.pairs(0, "CLASS", 1, dxf_name, 2, cpp_name, 3, "ObjectDBX Classes", 90, 0, 280, 0, 281, 0)
    p.pairs(0, "ENDSEC")


def table_start(p, name, handle, count):
    p.pairs(0, "TABLE", 2, name, 5, handle, 330, 0, 100, "AcDbSymbolTable", 70, count)


def record(p, kind, table_handle, subclass, name):
    p.pairs(0, kind, 5, p.new_handle(), 330, table_handle, 100, "AcDbSymbolTableRecord", 100, subclass, 2, name, 70, 0)


def build():
    p = Pieces()
    h = {name: p.new_handle() for name in (
        "VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD",
        "root", "groups", "layouts", "mlinestyles", "plotstyles", "placeholder", "mlinestyle",
        "model_record", "paper_record", "model_layout", "paper_layout")}
    block_list = blocks()
    block_records = {name: p.new_handle() for name, _, _ in block_list}

    # dxf1.dat
    header_start(p)
    dxf1 = p.lines
    p.lines = []

    # dxf2.dat
    header_rest(p)
    p.pairs(0, "SECTION", 2, "TABLES")
    table_start(p, "VPORT", h["VPORT"], 1)
    record(p, "VPORT", h["VPORT"], "AcDbViewportTableRecord", "*Active")
    p.pairs(10, "0.0", 20, "0.0", 11, "1.0", 21, "1.0", 12, "0.0", 22, "0.0", 13, "0.0", 23, "0.0",
            14, "1.0", 24, "1.0", 15, "10.0", 25, "10.0", 16, "0.0", 26, "0.0", 36, "1.0",
            17, "0.0", 27, "0.0", 37, "0.0", 40, "1000.0", 41, "1.34", 42, "50.0", 43, "0.0", 44, "0.0",
            50, "0.0", 51, "0.0", 71, 0, 72, 100, 73, 1, 74, 3, 75, 0, 76, 0, 77, 0, 78, 0)
    p.pairs(0, "ENDTAB")
    table_start(p, "LTYPE", h["LTYPE"], 3)
    for name in ("ByBlock", "ByLayer", "Continuous"):
        record(p, "LTYPE", h["LTYPE"], "AcDbLinetypeTableRecord", name)
        p.pairs(3, "Solid line" if name == "Continuous" else "", 72, 65, 73, 0, 40, "0.0")
    p.pairs(0, "ENDTAB")
    table_start(p, "LAYER", h["LAYER"], 1)
    record(p, "LAYER", h["LAYER"], "AcDbLayerTableRecord", "0")
    p.pairs(62, 7, 6, "Continuous")
    dxf2 = p.lines
    p.lines = []

    # dxf3.dat
    p.pairs(0, "ENDTAB")
    table_start(p, "STYLE", h["STYLE"], 2)
    for name in ("Standard", "MERIDAN"):
        record(p, "STYLE", h["STYLE"], "AcDbTextStyleTableRecord", name)
        p.pairs(40, "0.0", 41, "1.0", 50, "0.0", 71, 0, 42, "0.9", 3, "txt", 4, "")
    p.pairs(0, "ENDTAB")
    table_start(p, "VIEW", h["VIEW"], 0)
    p.pairs(0, "ENDTAB")
    table_start(p, "UCS", h["UCS"], 0)
    p.pairs(0, "ENDTAB")
    table_start(p, "APPID", h["APPID"], 1)
    record(p, "APPID", h["APPID"], "AcDbRegAppTableRecord", "ACAD")
    p.pairs(0, "ENDTAB")
    table_start(p, "DIMSTYLE", h["DIMSTYLE"], 1)
    p.pairs(100, "AcDbDimStyleTable")
    p.pairs(0, "DIMSTYLE", 105, p.new_handle(), 330, h["DIMSTYLE"], 100, "AcDbSymbolTableRecord",
            100, "AcDbDimStyleTableRecord", 2, "Standard", 70, 0, 40, "1.0", 41, "0.9", 140, "0.9")
    p.pairs(0, "ENDTAB")
    table_start(p, "BLOCK_RECORD", h["BLOCK_RECORD"], 2 + len(block_list))
    for name, handle, layout in (("*Model_Space", h["model_record"], h["model_layout"]),
                                 ("*Paper_Space", h["paper_record"], h["paper_layout"])):
        p.pairs(0, "BLOCK_RECORD", 5, handle, 330, h["BLOCK_RECORD"], 100, "AcDbSymbolTableRecord",
                100, "AcDbBlockTableRecord", 2, name, 340, layout)
    for name, _, _ in block_list:
        p.pairs(0, "BLOCK_RECORD", 5, block_records[name], 330, h["BLOCK_RECORD"], 100, "AcDbSymbolTableRecord",
                100, "AcDbBlockTableRecord", 2, name, 340, 0)
    p.pairs(0, "ENDTAB")
    p.pairs(0, "ENDSEC")

    p.pairs(0, "SECTION", 2, "BLOCKS")
    for name, owner in (("*Model_Space", h["model_record"]), ("*Paper_Space", h["paper_record"])):
        block_begin(p, name, owner, 0)
        p.pairs(0, "ENDBLK", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbBlockEnd")
    for name, geometry, tags in block_list:
        owner = block_records[name]
        block_begin(p, name, owner, 2 if tags else 0)
        for item in geometry:
            block_entity(p, owner, item)
        for tag in tags:
            x, y = TAG_POSITIONS.get(tag, (0.6, -1.5))
            p.pairs(0, "ATTDEF", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbText",
                    10, num(x), 20, num(y), 30, "0.0", 40, "0.9", 1, "", 7, "MERIDAN",
                    100, "AcDbAttributeDefinition", 3, tag, 2, tag, 70, 0)
        p.pairs(0, "ENDBLK", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbBlockEnd")
    p.pairs(0, "ENDSEC")
    p.pairs(0, "SECTION", 2, "ENTITIES")
    dxf3 = p.lines
    p.lines = []

    # dxf4.dat
    p.pairs(0, "ENDSEC")
    p.pairs(0, "SECTION", 2, "OBJECTS")
    p.pairs(0, "DICTIONARY", 5, h["root"], 330, 0, 100, "AcDbDictionary", 281, 1,
            3, "ACAD_GROUP", 350, h["groups"], 3, "ACAD_LAYOUT", 350, h["layouts"],
            3, "ACAD_MLINESTYLE", 350, h["mlinestyles"], 3, "ACAD_PLOTSTYLENAME", 350, h["plotstyles"])
    p.pairs(0, "DICTIONARY", 5, h["groups"], 330, h["root"], 100, "AcDbDictionary", 281, 1)
    p.pairs(0, "DICTIONARY", 5, h["layouts"], 330, h["root"], 100, "AcDbDictionary", 281, 1,
            3, "Model", 350, h["model_layout"], 3, "Layout1", 350, h["paper_layout"])
    p.pairs(0, "DICTIONARY", 5, h["mlinestyles"], 330, h["root"], 100, "AcDbDictionary", 281, 1,
            3, "Standard", 350, h["mlinestyle"])
    p.pairs(0, "ACDBDICTIONARYWDFLT", 5, h["plotstyles"], 330, h["root"], 100, "AcDbDictionary", 281, 1,
            3, "Normal", 350, h["placeholder"], 100, "AcDbDictionaryWithDefault", 340, h["placeholder"])
    p.pairs(0, "ACDBPLACEHOLDER", 5, h["placeholder"], 330, h["plotstyles"])
    p.pairs(0, "MLINESTYLE", 5, h["mlinestyle"], 330, h["mlinestyles"], 100, "AcDbMlineStyle", 2, "Standard",
            70, 0, 3, "", 62, 256, 51, "90.0", 52, "90.0", 71, 2,
            49, "0.5", 62, 256, 6, "BYLAYER", 49, "-0.5", 62, 256, 6, "BYLAYER")
    for name, handle, record_handle, flags, tab in (("Model", h["model_layout"], h["model_record"], 1024, 0),
                                                    ("Layout1", h["paper_layout"], h["paper_record"], 0, 1)):
        p.pairs(0, "LAYOUT", 5, handle, 330, h["layouts"], 100, "AcDbPlotSettings", 1, "", 2, "none_device",
                4, "ISO_A3_(420.00_x_297.00_MM)", 6, "", 40, "7.5", 41, "20.0", 42, "7.5", 43, "20.0",
                44, "420.0", 45, "297.0", 46, "0.0", 47, "0.0", 48, "0.0", 49, "0.0",
                140, "0.0", 141, "0.0", 142, "1.0", 143, "1.0", 70, flags, 72, 1, 73, 1, 74, 5, 7, "",
                75, 16, 147, "1.0", 148, "0.0", 149, "0.0",
                100, "AcDbLayout", 1, name, 70, 1, 71, tab, 10, "0.0", 20, "0.0", 11, "420.0", 21, "297.0",
                12, "0.0", 22, "0.0", 32, "0.0", 14, "0.0", 24, "0.0", 34, "0.0", 15, "0.0", 25, "0.0", 35, "0.0",
                146, "0.0", 13, "0.0", 23, "0.0", 33, "0.0", 16, "1.0", 26, "0.0", 36, "0.0",
                17, "0.0", 27, "1.0", 37, "0.0", 76, 1, 330, record_handle)
    p.pairs(0, "ENDSEC")
    p.pairs(0, "EOF")
    dxf4 = p.lines
    return dxf1, dxf2, dxf3, dxf4


def block_begin(p, name, owner, flags):
    p.pairs(0, "BLOCK", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbBlockBegin",
            2, name, 70, flags, 10, "0.0", 20, "0.0", 30, "0.0", 3, name, 1, "")


def block_entity(p, owner, item):
    kind = item[0]
    if kind == "line":
        _, x1, y1, x2, y2 = item
        p.pairs(0, "LINE", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbLine",
                10, num(x1), 20, num(y1), 30, "0.0", 11, num(x2), 21, num(y2), 31, "0.0")
    elif kind == "circle":
        _, x, y, r = item
        p.pairs(0, "CIRCLE", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbCircle",
                10, num(x), 20, num(y), 30, "0.0", 40, num(r))
    elif kind == "arc":
        _, x, y, r, start, end = item
        p.pairs(0, "ARC", 5, p.new_handle(), 330, owner, 100, "AcDbEntity", 8, 0, 100, "AcDbCircle",
                10, num(x), 20, num(y), 30, "0.0", 40, num(r), 100, "AcDbArc", 50, num(start), 51, num(end))
    else:
        raise ValueError(kind)


def main():
    data = pathlib.Path(__file__).resolve().parent.parent / "data"
    for index, lines in enumerate(build(), start=1):
        text = "".join(line + "\r\n" for line in lines)
        (data / f"dxf{index}.dat").write_bytes(text.encode("cp1252"))


if __name__ == "__main__":
    main()
