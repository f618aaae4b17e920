#!/usr/bin/env python3
"""Builds the win-glow twin of a symbol: NAME.svg -> NAME_glow.svg.

The glow image is the same drawing with every colour lifted, a soft halo behind it,
a rim of light that follows the silhouette (the elements whose id starts with "ol")
and two sparkles. Usage: make_glow.py HALO_COLOUR FILE.svg... (writes FILE_glow.svg;
inputs that are themselves glow images are skipped, so *.svg is fine).
"""
import re
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
HEX = re.compile(r"#([0-9a-fA-F]{6}|[0-9a-fA-F]{3})\b")


def lift(match):
    h = match.group(1)
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    rgb = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    # gamma lift keeps darks dark-ish while brightening mid tones, then a small gain
    rgb = [min(1.0, (c ** 0.8) * 1.06) for c in rgb]
    return "#" + "".join(f"{round(c * 255):02x}" for c in rgb)


def brighten(el):
    for node in el.iter():
        for key in ("fill", "stroke", "stop-color", "style"):
            if key in node.attrib:
                node.attrib[key] = HEX.sub(lift, node.attrib[key])


def tag(name):
    return f"{{{SVG}}}{name}"


def sparkle(x, y, s, colour):
    d = (f"M{x} {y - s} C{x + s * .12} {y - s * .12} {x + s * .12} {y - s * .12} {x + s} {y} "
         f"C{x + s * .12} {y + s * .12} {x + s * .12} {y + s * .12} {x} {y + s} "
         f"C{x - s * .12} {y + s * .12} {x - s * .12} {y + s * .12} {x - s} {y} "
         f"C{x - s * .12} {y - s * .12} {x - s * .12} {y - s * .12} {x} {y - s} Z")
    g = ET.Element(tag("g"))
    ET.SubElement(g, tag("circle"), cx=str(x), cy=str(y), r=str(s * .55), fill="url(#glowSpark)")
    ET.SubElement(g, tag("path"), d=d, fill=colour)
    return g


INHERITED = ("fill", "stroke", "stroke-width", "fill-rule", "stroke-linecap", "stroke-linejoin")


def rim_copy(el, inherited, colour, extra, opacity):
    """A copy of a silhouette element painted in the halo colour with a wider stroke."""
    c = ET.fromstring(ET.tostring(el))
    for key, value in inherited.items():
        c.attrib.setdefault(key, value)
    for node in c.iter():
        node.attrib.pop("id", None)
        root = node is c
        if (root or "fill" in node.attrib) and node.get("fill", "#000") != "none":
            node.set("fill", colour)
        if root or "stroke" in node.attrib or "stroke-width" in node.attrib:
            stroked = node.get("stroke", "none") != "none" or (not root and "stroke" not in node.attrib)
            width = float(node.get("stroke-width", "1")) if stroked else 0
            node.set("stroke", colour)
            node.set("stroke-width", f"{width + extra:g}")
    c.set("stroke-linejoin", "round")
    c.set("stroke-linecap", "round")
    c.set("opacity", f"{opacity:g}")
    return c


def build(path, halo, sparkles):
    tree = ET.parse(path, parser=ET.XMLParser(target=ET.TreeBuilder(insert_comments=True)))
    root = tree.getroot()
    size = [float(v) for v in root.get("viewBox").split()]
    cx, cy = size[0] + size[2] / 2, size[1] + size[3] / 2
    r = min(size[2], size[3]) / 2
    parents = {c: p for p in root.iter() for c in p}

    def chain(el):
        """The transforms of an element's ancestors (outermost first) and the paint it inherits."""
        out, paint, p = [], {}, parents.get(el)
        while p is not None:
            if p.get("transform") and p is not root:
                out.insert(0, p.get("transform"))
            for key in INHERITED:
                if key in p.attrib:
                    paint.setdefault(key, p.get(key))
            p = parents.get(p)
        return out, paint

    rims = []
    for el in root.iter():
        if el.get("id", "").startswith("ol"):
            rims.append((el, *chain(el)))
    brighten(root)
    defs = root.find(tag("defs"))
    if defs is None:
        defs = ET.Element(tag("defs"))
        root.insert(0, defs)
    grad = ET.SubElement(defs, tag("radialGradient"), id="glowHalo", gradientUnits="userSpaceOnUse",
                         cx=f"{cx:g}", cy=f"{cy:g}", r=f"{r:g}")
    for off, op in (("0", "0.75"), ("0.5", "0.5"), ("0.78", "0.2"), ("1", "0")):
        ET.SubElement(grad, tag("stop"), offset=off, **{"stop-color": halo, "stop-opacity": op})
    spark = ET.SubElement(defs, tag("radialGradient"), id="glowSpark", cx="50%", cy="50%", r="50%")
    for off, op in (("0", "0.9"), ("1", "0")):
        ET.SubElement(spark, tag("stop"), offset=off, **{"stop-color": "#fff8d8", "stop-opacity": op})

    layers = [ET.Element(tag("circle"), cx=f"{cx:g}", cy=f"{cy:g}", r=f"{r:g}", fill="url(#glowHalo)")]
    inner = "#" + "".join(f"{round(int(halo[i:i + 2], 16) * .3 + 255 * .7):02x}" for i in (1, 3, 5))
    for extra, op, colour in ((30, .16, halo), (18, .3, halo), (8, .7, inner)):
        for el, transforms, paint in rims:
            node = rim_copy(el, paint, colour, extra, op)
            for t in reversed(transforms):
                g = ET.Element(tag("g"), transform=t)
                g.append(node)
                node = g
            layers.append(node)
    pos = list(root).index(defs) + 1
    for i, layer in enumerate(layers):
        root.insert(pos + i, layer)
    for x, y, s in sparkles:
        root.append(sparkle(x, y, s, "#fffbe8"))
    out = path[:-4] + "_glow.svg"
    body = ET.tostring(root, encoding="unicode")
    body = re.sub(r"<!--.*?-->\s*", "", body, flags=re.S)
    head = f"<!-- Win glow of {path.split('/')[-1]}: brighter, with a halo. Made by tools/make_glow.py. -->\n"
    with open(out, "w") as f:
        f.write(head + body + "\n")


if __name__ == "__main__":
    halo = sys.argv[1]
    for p in sys.argv[2:]:
        if not p.endswith("_glow.svg"):  # so that *.svg can be passed
            build(p, halo, [(206, 70, 16), (58, 118, 11)])
