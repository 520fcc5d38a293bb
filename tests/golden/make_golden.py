#!/usr/bin/env python3
"""Writes the golden cases of the command-line tests.

Each case is a folder: `cmd` (the arguments, one per line), `in/` (the files
present before the run), `folders` (if present: folders made before the run,
one name per line, which must still be there after it), `out/` (every file present after it, byte for byte),
`stdout`, `stderr` (both with @DIR@ for the run's folder, @JSONDIR@ inside a
JSON string) and `status`.

The expected files are worked out here from the EULUMDAT and LM-63 layouts
and the field rules (fixed-point fields rounded from the exact value of the
double, ties to even; CR LF after every record), independently of the program.
Run it from anywhere; it rewrites tests/golden/cases.
"""
import decimal
import math
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
CASES = os.path.join(HERE, "cases")
CRLF = "\r\n"


def fixed(value, width, decimals=2):
    text = "%.*f" % (decimals, abs(value))
    if decimals == 0:
        text += "."
    if value < 0 and any(c in "123456789" for c in text):
        text = "-" + text
    if len(text) > width:
        lead = 1 if text.startswith("-") else 0
        if text[lead:lead + 2] == "0.":
            text = text[:lead] + text[lead + 1:]
    return text.rjust(width)


def integer(value, width):
    return str(value).rjust(width)


def text72(text):
    return text[:72].ljust(72)


def lines(records):
    return "".join(r + CRLF for r in records)


def banner():
    notices = [" Fills EULUMDAT files to gamma 180 with zero values",
               " and converts IES type C files to EULUMDAT format"]
    box = lambda inner: "@" + inner.ljust(52) + "@"
    rows = ["    ", "    ", "@" * 54, box(""), box(" " * 18 + "Kelvark"), box(""),
            box(notices[0]), box(notices[1]), box(""), "@" * 54, ""]
    return "".join(" " + r + CRLF for r in rows)


def console(*texts):
    return "".join(" " + t + CRLF for t in texts)


def quiet(name, *texts):
    """Console lines of a --quiet run: each names its file."""
    return "".join(name + ":  " + t + CRLF for t in texts)


def header(name):
    return "==> " + name + " <==" + CRLF


def free_real(value):
    """The 24-character free-form field of a real (values used here only)."""
    if value != 0 and 0.1 <= abs(value) < 1e15:
        digits = len(str(int(abs(value)))) if abs(value) >= 1 else 0
        text = "%.*f" % (15 - max(digits, 1) if digits else 15, value)
        return text.rjust(19) + " " * 5
    raise ValueError(value)


# ---------------------------------------------------------------- EULUMDAT

def ldt(sym=1, mc=1, dc=0.0, gammas=(), dg=5.0, planes=None, lamp_sets=1,
        number=lambda v: repr(v), extra_tail=(), head_texts=None, lamp_flux="1000"):
    """A EULUMDAT file as the test writes it: numbers in plain form."""
    head = ["Test laboratory", "1", str(sym), str(mc), number(dc), str(len(gammas)), number(dg)]
    head += head_texts or ["head text %d" % i for i in range(8, 26)]
    head += [str(lamp_sets)]
    for s in range(lamp_sets):
        head += ["1", "LED module %d" % s, lamp_flux, "3000", "80", "12.5"]
    head += ["%d" % (10 * i) for i in range(10)]
    head += [number(a) for a in c_angles(mc, dc)]
    head += [number(g) for g in gammas]
    for plane in planes or []:
        head += [number(v) for v in plane]
    head += list(extra_tail)
    return lines(head)


def c_angles(mc, dc):
    return [i * dc for i in range(mc)]


def completed(sym, mc, dc, gammas, dg, planes, added, start=None, lamp_sets=1):
    """The fill's output for the file `ldt` writes."""
    ng = len(gammas)
    out = [text72("Test laboratory"), integer(1, 3), integer(sym, 3), integer(mc, 3),
           fixed(dc, 8), integer(ng + added, 3), fixed(dg, 8)]
    out += [text72("head text %d" % i) for i in range(8, 26)]
    out += [integer(lamp_sets, 3)]
    for s in range(lamp_sets):
        out += [text72(t) for t in ["1", "LED module %d" % s, "1000", "3000", "80", "12.5"]]
    out += [text72("%d" % (10 * i)) for i in range(10)]
    out += [fixed(a, 8) for a in c_angles(mc, dc)]
    out += [fixed(g, 8) for g in gammas]
    step = dg if dg != 0 else 5.0
    g = gammas[-1]
    for _ in range(added):
        g += step
        out.append(fixed(g, 8))
    for plane in planes:
        out += [fixed(v, 8) for v in plane] + [fixed(0.0, 8)] * added
    return lines(out)


def case(name, cmd, inputs, outputs, stdout="", stderr="", status=0, folders=()):
    folder = os.path.join(CASES, name)
    os.makedirs(os.path.join(folder, "in"))
    os.makedirs(os.path.join(folder, "out"))
    if folders:
        with open(os.path.join(folder, "folders"), "wb") as f:
            f.write("".join(d + "\n" for d in folders).encode("latin-1"))
    for sub, files in (("in", inputs), ("out", outputs)):
        for file, data in files.items():
            with open(os.path.join(folder, sub, file), "wb") as f:
                f.write(data.encode("latin-1") if isinstance(data, str) else data)
    for file, data in (("cmd", "\n".join(cmd) + "\n"), ("stdout", stdout),
                       ("stderr", stderr), ("status", "%d\n" % status)):
        with open(os.path.join(folder, file), "wb") as f:
            f.write(data.encode("latin-1"))


def intensities(planes, ng, base=100.0):
    return [[base + 10 * p + 1.25 * i for i in range(ng)] for p in range(planes)]


def fill_cases():
    g90_5 = [5.0 * i for i in range(19)]
    p1 = intensities(1, 19)
    src = ldt(1, 1, 0.0, g90_5, 5.0, p1)
    case("fill-90-by-5", ["fill", "a.ldt"], {"a.ldt": src},
         {"a.ldt": src, "a.ldtf": completed(1, 1, 0.0, g90_5, 5.0, p1, 18)},
         stdout=banner() + console("Computation completed"))

    g90_25 = [2.5 * i for i in range(37)]
    p = intensities(2, 37)
    src = ldt(0, 2, 180.0, g90_25, 2.5, p)
    case("fill-90-by-2.5-two-planes", ["fill", "--quiet", "b.ldt"], {"b.ldt": src},
         {"b.ldt": src, "b.ldtf": completed(0, 2, 180.0, g90_25, 2.5, p, 36)})

    p = intensities(1, 19)
    src = ldt(1, 1, 0.0, g90_5, 0.0, p)
    case("fill-spacing-0-steps-5", ["fill", "--quiet", "c.ldt"], {"c.ldt": src},
         {"c.ldt": src, "c.ldtf": completed(1, 1, 0.0, g90_5, 0.0, p, 18)})

    g85 = [10.0 * i for i in range(9)] + [85.0]
    p = intensities(1, 10)
    src = ldt(1, 1, 0.0, g85, 10.0, p)
    case("fill-85-by-10", ["fill", "--quiet", "d.ldt"], {"d.ldt": src},
         {"d.ldt": src, "d.ldtf": completed(1, 1, 0.0, g85, 10.0, p, 9)})

    g875 = [2.5 * i for i in range(36)]
    p = intensities(1, 36)
    src = ldt(1, 1, 0.0, g875, 2.5, p)
    case("fill-87.5-by-2.5", ["fill", "--quiet", "e.ldt"], {"e.ldt": src},
         {"e.ldt": src, "e.ldtf": completed(1, 1, 0.0, g875, 2.5, p, 36)})

    g1795 = [0.0, 90.0, 179.5]
    p = [[1.004, 2.675, 0.125]]
    src = ldt(1, 1, 0.0, g1795, 0.5, p)
    case("fill-179.5-adds-nothing", ["fill", "--quiet", "f.ldt"], {"f.ldt": src},
         {"f.ldt": src, "f.ldtf": completed(1, 1, 0.0, g1795, 0.5, p, 0)})

    # Symmetry 4 with Mc 8 stores planes 0, 45, 90: three planes.
    g = [0.0, 30.0, 60.0, 90.0]
    p = intensities(3, 4)
    src = ldt(4, 8, 45.0, g, 30.0, p, lamp_sets=2)
    case("fill-symmetry-4-two-lamp-sets", ["fill", "--quiet", "g.ldt"], {"g.ldt": src},
         {"g.ldt": src, "g.ldtf": completed(4, 8, 45.0, g, 30.0, p, 3, lamp_sets=2)})

    old = "older output line\r\n" * 3
    g180 = [0.0, 90.0, 180.0]
    src = ldt(9, 1, 0.0, g180, 90.0, [[1.0, 2.0, 3.0]])
    case("fill-already-complete-keeps-older-output", ["fill", "h.ldt"],
         {"h.ldt": src, "h.ldtf": old}, {"h.ldt": src, "h.ldtf": old},
         stdout=banner() + console("no need to fill, file already complete to gamma=180"), status=1)

    src = ldt(5, 1, 0.0, g90_5, 5.0, intensities(1, 19))
    full = completed(5, 1, 0.0, g90_5, 5.0, [], 18)
    case("fill-symmetry-5-refused-after-angles", ["fill", "--quiet", "i.ldt"], {"i.ldt": src},
         {"i.ldt": src, "i.ldtf": full}, stdout=quiet("i.ldt", "not allowed input file"),
         status=1)

    g = [0.0, 45.0, 90.0]
    p = intensities(1, 3)
    src = ldt(1, 1, 0.0, g, 45.0, p)
    longer = "x" * 70 + "\r\n"
    case("fill-first-record-cuts-older-output", ["fill", "--quiet", "j.ldt"],
         {"j.ldt": src, "j.ldtf": longer * 200},
         {"j.ldt": src, "j.ldtf": completed(1, 1, 0.0, g, 45.0, p, 2)})

    # Intensity block cut after 5 of 19 values.
    src = ldt(1, 1, 0.0, g90_5, 5.0, [p1[0][:5]])
    partial = completed(1, 1, 0.0, g90_5, 5.0, [p1[0][:5]], 0)
    partial = partial.replace(integer(19, 3) + CRLF, integer(37, 3) + CRLF, 1)
    added_angles = "".join(fixed(90.0 + 5 * k, 8) + CRLF for k in range(1, 19))
    cut = partial.index(fixed(p1[0][0], 8) + CRLF)
    partial = partial[:cut] + added_angles + partial[cut:]
    case("fill-truncated-intensities", ["fill", "--quiet", "k.ldt"], {"k.ldt": src},
         {"k.ldt": src, "k.ldtf": partial},
         stderr="severe (24): end-of-file during read, unit 5, file @DIR@/k.ldt\n", status=24)

    # A FILE that does not exist is reported; nothing is created.
    case("fill-missing-input", ["fill", "nothere.ldt"], {}, {}, stdout=banner(),
         stderr="severe (29): file not found, unit 5, file @DIR@/nothere.ldt\n", status=29)

    # Decimal commas in the head, the angles and the intensities.
    g = [0.0, 22.5, 45.0, 67.5]
    p = [[123.45, 7.5, 0.25, 1000.0]]
    src = ldt(1, 1, 0.0, g, 22.5, p, number=lambda v: repr(v).replace(".", ","))
    case("fill-decimal-commas", ["fill", "--quiet", "l.ldt"], {"l.ldt": src},
         {"l.ldt": src, "l.ldtf": completed(1, 1, 0.0, g, 22.5, p, 4)})

    # A line holding only a null value repeats the intensity before it, also
    # across planes; the first intensity starts from 0.
    g = [0.0, 45.0, 90.0]
    raw = ["0,01500 / 3", " 0.025", ",", " ,", "7,5", "  ,  "]
    src = ldt(0, 2, 180.0, g, 45.0, number=lambda v: repr(v).replace(".", ","), extra_tail=raw)
    expected = [[0.015, 0.025, 0.025], [0.025, 7.5, 7.5]]
    case("fill-null-intensity-keeps-value", ["fill", "--quiet", "o.ldt"], {"o.ldt": src},
         {"o.ldt": src, "o.ldtf": completed(0, 2, 180.0, g, 45.0, expected, 2)})

    # Values too wide for their fields are written in full.
    g = [0.0, 45.0, 90.0]
    p = [[123456.7, -12345.6, 99999.996]]
    src = ldt(1, 1, 0.0, g, 0.09, p)
    out = completed(1, 1, 0.0, g, 0.09, p, 1000)
    case("fill-wide-fields", ["fill", "--quiet", "m.ldt"], {"m.ldt": src},
         {"m.ldt": src, "m.ldtf": out})

    for name, dg, gammas in (("negative-spacing", -5.0, [0.0, 45.0]),
                             ("no-gamma-angles", 5.0, [])):
        src = ldt(1, 1, 0.0, gammas, dg, [[]])
        case("fill-refused-" + name, ["fill", "--quiet", "n.ldt"], {"n.ldt": src},
             {"n.ldt": src}, stdout=quiet("n.ldt", "not allowed input file"), status=1)

    # Several files: the refusal of the first does not stop the second.
    g = [0.0, 90.0]
    p = [[5.0, 1.0]]
    good = ldt(1, 1, 0.0, g, 45.0, p)
    done = ldt(1, 1, 0.0, [0.0, 180.0], 45.0, p)
    case("fill-several-files-go-on", ["fill", "--quiet", "done.ldt", "missing.ldt", "good.ldt"],
         {"done.ldt": done, "good.ldt": good},
         {"done.ldt": done, "good.ldt": good, "good.ldtf": completed(1, 1, 0.0, g, 45.0, p, 2)},
         stdout=quiet("done.ldt", "no need to fill, file already complete to gamma=180"),
         stderr="severe (29): file not found, unit 5, file @DIR@/missing.ldt\n",
         status=1)
    # FILE is taken exactly as given: " good.ldt" is not good.ldt. A folder as
    # FILE is no file to read. Neither run leaves anything behind.
    case("fill-exact-names-and-a-folder", ["fill", "--quiet", " good.ldt", "dir.ldt", "good.ldt"],
         {"good.ldt": good},
         {"good.ldt": good, "good.ldtf": completed(1, 1, 0.0, g, 45.0, p, 2)},
         stderr="severe (29): file not found, unit 5, file @DIR@/ good.ldt\n"
         "severe (30): open failure, unit 5, file @DIR@/dir.ldt\n",
         status=29, folders=["dir.ldt"])

    # Without --quiet each file's output starts with a header naming it.
    case("fill-several-files-headers", ["fill", "done.ldt", "good.ldt"],
         {"done.ldt": done, "good.ldt": good},
         {"done.ldt": done, "good.ldt": good, "good.ldtf": completed(1, 1, 0.0, g, 45.0, p, 2)},
         stdout=header("done.ldt") + banner()
         + console("no need to fill, file already complete to gamma=180")
         + header("good.ldt") + banner() + console("Computation completed"),
         status=1)


# ---------------------------------------------------------------- IES

ZERO = text72("   0")


def ies(keywords, numeric, ballast, vertical, horizontal, rows, tilt="TILT=NONE",
        tilt_block=(), row_records=None):
    recs = ["IESNA:LM-63-2002"] + list(keywords) + [tilt] + list(tilt_block)
    recs += numeric + ballast
    recs += [" ".join(fmt(v) for v in vertical), " ".join(fmt(h) for h in horizontal)]
    if row_records is None:
        recs += [" ".join(fmt(v) for v in row) for row in rows]
    else:
        recs += row_records
    return lines(recs)


def fmt(v):
    return ("%.4f" % v).rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def converted(sym, mc, c_list, vertical, planes, original, keywords=None,
              flux=1000.0, watts=50.0, factor=lambda c: c):
    kw = keywords or {}
    out = [" Made with Noctarix Tools IES->Eulumdat converter", integer(3, 4), integer(sym, 4),
           integer(mc, 4), "  0", integer(len(vertical), 4), "  0",
           text72(kw.get("[TEST]", "")), text72(kw.get("[LUMINAIRE]", "")),
           text72(kw.get("[LUMCAT]", "")), " [ORIGINAL FILE]" + original.ljust(12)]
    out += [ZERO] * 10 + [fixed(100.0, 7), ZERO, fixed(1.0, 7), ZERO, integer(1, 4),
                          text72("   1"), text72(kw.get("[LAMP]", "")), fixed(flux, 9),
                          ZERO, ZERO, fixed(watts, 7)]
    out += [ZERO] * 10
    out += [fixed(c, 7) for c in c_list]
    out += [fixed(v, 7) for v in vertical]
    for row in planes:
        out += [fixed(factor(c), 7) for c in row]
    return lines(out)


def echo(*records):
    return "".join(" " + text72(r) + CRLF for r in records)


def factors(multiplier, ballast):
    return console("candela multyplier" + free_real(multiplier),
                   "ballast factor" + free_real(ballast))


def convert_cases():
    kw = {"[TEST]": "[TEST] R-1", "[MANUFAC]": "[MANUFAC] Maker",
          "[LUMCAT]": "[LUMCAT] C-12", "[LUMINAIRE]": "[LUMINAIRE] Street light",
          "[LAMP]": "[LAMP] LED 4000K"}
    keyword_lines = ["[TEST] R-1", "[TESTLAB] Lab that must not win", "[MANUFAC] Maker",
                     "[LUMCAT] C-12", "[LUMINAIRE] Street light", "[LAMPCAT] not the lamp",
                     "[LAMP] LED 4000K", "[LAMPPOSITION] 0,0"]
    v = [5.0 * i for i in range(19)]

    def rows_of(nh, nv):
        return [[100.0 + 10 * j + i for i in range(nv)] for j in range(nh)]

    # Indicator 1: one horizontal angle 0; Mc 36 with the implied 10-degree planes.
    rows = rows_of(1, 19)
    src = ies(keyword_lines, ["1 5000 1 19 1 1 2 0.5 0.6 0.1"], ["0.95 1 150"], v, [0.0], rows)
    factor = lambda c: 0.95 * c * 1.0 * 1000.0 / 5000.0
    case("convert-indicator-1", ["convert", "a.ies"], {"a.ies": src},
         {"a.ies": src,
          "a.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v, rows, "a.ies", kw,
                                 5000.0, 150.0, factor)},
         stdout=banner() + echo(*keyword_lines, "TILT=NONE") + factors(1.0, 0.95)
         + console("Computation completed"))

    # Indicator 4 from 0, 22.5, 45, 67.5, 90: Mc 16, five planes.
    h = [0.0, 22.5, 45.0, 67.5, 90.0]
    rows = rows_of(5, 19)
    src = ies([], ["1 1000 2 19 5 1 1 0 0 0"], ["1 1 20"], v, h, rows)
    mirrored = h + [180 - x for x in h[-2::-1]] + [180 + x for x in h[1:]] + \
        [360 - x for x in h[-2:0:-1]]
    case("convert-indicator-4", ["convert", "--quiet", "b.ies"], {"b.ies": src},
         {"b.ies": src,
          "b.ies.ldt": converted(4, 16, mirrored, v, rows, "b.ies", watts=20.0,
                                 factor=lambda c: 2.0 * c)})

    # Indicator 2 from 0..180 by 30: Mc 12, seven planes, mirrored 210..330.
    h = [30.0 * k for k in range(7)]
    rows = rows_of(7, 19)
    src = ies([], ["1 1000 0.5 19 7 1 1 0 0 0"], ["1 1 20"], v, h, rows)
    case("convert-indicator-2", ["convert", "--quiet", "c.ies"], {"c.ies": src},
         {"c.ies": src,
          "c.ies.ldt": converted(2, 12, h + [360 - x for x in h[-2:0:-1]], v, rows, "c.ies",
                                 watts=20.0, factor=lambda c: 0.5 * c)})

    # Indicator 0 from 0..360 by 90: Mc 5 with both 0 and 360.
    h = [0.0, 90.0, 180.0, 270.0, 360.0]
    rows = rows_of(5, 19)
    src = ies([], ["1 1000 1 19 5 1 1 0 0 0"], ["1 1 20"], v, h, rows)
    case("convert-indicator-0", ["convert", "--quiet", "d.ies"], {"d.ies": src},
         {"d.ies": src, "d.ies.ldt": converted(0, 5, h, v, rows, "d.ies", watts=20.0)})

    # Rows packed without record breaks convert like one row per record.
    values = [x for row in rows for x in row]
    packed = [" ".join(fmt(x) for x in values[k:k + 10]) for k in range(0, len(values), 10)]
    src = ies([], ["1 1000 1 19 5 1 1 0 0 0"], ["1 1 20"], v, h, rows, row_records=packed)
    case("convert-rows-sharing-records", ["convert", "--quiet", "d.ies"], {"d.ies": src},
         {"d.ies": src, "d.ies.ldt": converted(0, 5, h, v, rows, "d.ies", watts=20.0)})

    # Horizontal angles 90 ... 270: the whole circle, each angle read with its
    # mirror image 180 - h (mod 360), every plane stored, in ascending C.
    for name, h in (("m.ies", [90.0, 150.0, 210.0, 270.0]),
                    ("n.ies", [90.0 + 22.5 * k for k in range(9)])):
        rows = rows_of(len(h), 19)
        src = ies([], ["1 1000 1 19 %d 1 1 0 0 0" % len(h)], ["1 1 20"], v, h, rows)
        planes = [(a, j) for j, a in enumerate(h)]
        planes += [((180.0 - a) % 360.0, j) for j, a in enumerate(h) if 90.0 < a < 270.0]
        planes.sort()
        half_circle_outputs = {name: src, name + ".ldt": converted(
            0, len(planes), [a for a, _ in planes], v, [rows[j] for _, j in planes], name,
            watts=20.0)}
        case("convert-90-to-270-whole-circle-" + name[0], ["convert", "--quiet", name],
             {name: src}, half_circle_outputs)

    # Angles that do not run strictly from exactly 90 to exactly 270 are
    # written as read, without symmetry.
    inputs, outputs = {}, {}
    for name, h in (("p.ies", [90.0, 180.0, 180.0, 270.0]),
                    ("q.ies", [80.0, 150.0, 210.0, 270.0]),
                    ("r.ies", [90.0, 150.0, 210.0, 269.0])):
        rows = rows_of(len(h), 19)
        inputs[name] = src = ies([], ["1 1000 1 19 4 1 1 0 0 0"], ["1 1 20"], v, h, rows)
        outputs[name] = src
        outputs[name + ".ldt"] = converted(0, 4, h, v, rows, name, watts=20.0)
    case("convert-90-to-270-not-qualifying", ["convert", "--quiet"] + sorted(inputs),
         inputs, outputs)

    # Absolute photometry, TILT=INCLUDE with wrapped lists, a 361-angle grid.
    v361 = [0.5 * i for i in range(361)]
    rows = [[1000.0 + i for i in range(361)]]
    tilt = ["1", "7", "0 15 30 45", "60 75 90", "1 1 0.98", "0.95 0.9 0.85 0.8"]
    src = ies(["[TEST] T"], ["1 -1 1 361 1 1 2 0 0 0"], ["1 1 75"], v361, [0.0], rows,
              tilt=" tilt=include", tilt_block=tilt)
    case("convert-absolute-tilt-include-361", ["convert", "--quiet", "e.ies"], {"e.ies": src},
         {"e.ies": src,
          "e.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v361, rows, "e.ies",
                                 {"[TEST]": "[TEST] T"}, 1000.0, 75.0)})

    # Refusals leave no output file.
    src = ies([], ["1 1000 1 3 1 2 1 0 0 0"], ["1 1 20"], [-90.0, 0.0, 90.0], [0.0],
              [[1.0, 2.0, 3.0]])
    case("convert-type-b-refused", ["convert", "f.ies"], {"f.ies": src}, {"f.ies": src},
         stdout=banner() + echo("TILT=NONE") + factors(1.0, 1.0)
         + console(" IES file should be type C photometry"), status=1)

    src = ies([], ["1 1000 1 2 1 1 1 0 0 0"], ["1 1 20"], [10.0, 90.0], [0.0], [[1.0, 2.0]])
    case("convert-gamma-not-from-zero", ["convert", "--quiet", "g.ies"],
         {"g.ies": src, "g.ies.ldt": "older\r\n"}, {"g.ies": src, "g.ies.ldt": "older\r\n"},
         stdout=quiet("g.ies", "gamma does not start from zero: file conversion not possible"),
         status=1)

    src = ies([], ["1 1000 1 0 1 1 1 0 0 0"], ["1 1 20"], [], [0.0], [])
    case("convert-no-angles", ["convert", "--quiet", "h.ies"],
         {"h.ies": src, "h.ies.ldt": "older\r\n"}, {"h.ies": src, "h.ies.ldt": "older\r\n"},
         stdout=quiet("h.ies", "no angles in IES file: file conversion not possible"),
         status=1)

    src = lines(["IESNA:LM-63-2002", "[TEST] cut", "TILT=NONE", "1 1000 1 5 1 1 1 0 0 0",
                 "1 1 20", "0 22.5 45 67.5 90", "0", "10 20"])
    case("convert-truncated-candela", ["convert", "--quiet", "k.ies"], {"k.ies": src},
         {"k.ies": src}, stderr="severe (24): end-of-file during read, unit 5, file @DIR@/k.ies\n",
         status=24)


def bad_input_cases():
    g = [0.0, 45.0, 90.0]
    p = [[1.0, 2.0, 3.0]]
    good = ldt(1, 1, 0.0, g, 45.0, p)
    good_lines = good.split(CRLF)[:-1]

    def report(condition, message, unit, name):
        return "severe (%d): %s, unit %d, file @DIR@/%s\n" % (condition, message, unit, name)

    eof = "end-of-file during read"
    for name, data in (("empty", ""), ("cr-only-line-ends", good.replace(CRLF, "\r")),
                       ("eof-marker", lines(good_lines[:7] + ["\x1a"] + good_lines[7:]))):
        case("bad-fill-" + name, ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
             {"x.ldt": data}, stderr=report(24, eof, 5, "x.ldt"), status=24)

    for name, line, value, condition in (
            ("nul-byte-in-count", 1, "1\x00", 59),
            ("word-for-a-count", 3, "many", 59),
            ("count-out-of-range", 3, "99999999999", 64),
            ("exponent-out-of-range", 4, "1e400", 64)):
        data = lines(good_lines[:line] + [value] + good_lines[line + 1:])
        message = ("list-directed I/O syntax error" if condition == 59
                   else "input conversion error")
        case("bad-fill-" + name, ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
             {"x.ldt": data}, stderr=report(condition, message, 5, "x.ldt"),
             status=condition)

    # A malformed intensity fails in the second pass, after the lines before it.
    data = lines(good_lines[:-1] + ["3a"])
    out = completed(1, 1, 0.0, g, 45.0, [p[0][:2]], 0)
    out = out.replace(integer(3, 3) + CRLF, integer(5, 3) + CRLF, 1)
    at = out.index(fixed(1.0, 8) + CRLF, out.index(fixed(90.0, 8) + CRLF))
    out = out[:at] + fixed(135.0, 8) + CRLF + fixed(180.0, 8) + CRLF + out[at:]
    case("bad-fill-malformed-intensity", ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
         {"x.ldt": data, "x.ldtf": out},
         stderr=report(59, "list-directed I/O syntax error", 5, "x.ldt"), status=59)

    # A byte-order mark and bytes above 0x7F are text like any other.
    data = "\xef\xbb\xbf" + good.replace("head text 9", "Leuchte f\xfcr Stra\xdfen")
    out = completed(1, 1, 0.0, g, 45.0, p, 2)
    out = "\xef\xbb\xbf" + out.replace(text72("Test laboratory"), text72("Test laboratory")[:69], 1)
    out = out.replace(text72("head text 9"), text72("Leuchte f\xfcr Stra\xdfen"))
    case("bad-fill-bom-and-latin1", ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
         {"x.ldt": data, "x.ldtf": out})

    case("bad-fill-output-folder-missing", ["fill", "--quiet", "nodir/x.ldt"], {}, {},
         stderr=report(29, "file not found", 6, "nodir/x.ldtf"), status=29)

    # Cut off in each section: the first pass fails before any output line.
    # The file has 26 head lines, 6 lamp-set lines, 10 direct ratios, 1
    # C-angle, 3 gamma angles and 3 intensities.
    for section, keep in (("head", 12), ("lamp-set", 29), ("direct-ratios", 36),
                          ("c-angles", 42), ("gamma-angles", 44)):
        data = lines(good_lines[:keep])
        case("bad-fill-cut-in-" + section, ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
             {"x.ldt": data}, stderr=report(24, eof, 5, "x.ldt"), status=24)
    data = lines(good_lines[:43] + ["45 deg", "9O"] + good_lines[45:])
    case("bad-fill-letter-o-in-an-angle", ["fill", "--quiet", "x.ldt"], {"x.ldt": data},
         {"x.ldt": data},
         stderr=report(59, "list-directed I/O syntax error", 5, "x.ldt"), status=59)

    ies_lines = ["IESNA:LM-63-2002", "[TEST] cut", "TILT=NONE", "1 1000 1 3 2 1 1 0 0 0",
                 "1 1 20", "0 45 90", "0 90", "10 20 30", "40 50 60"]
    for section, keep in (("numeric-line", 3), ("ballast-line", 4), ("vertical-angles", 5),
                          ("horizontal-angles", 6), ("candela-rows", 8)):
        data = lines(ies_lines[:keep] + ([ies_lines[keep][:1]] if keep < 8 else []))
        case("bad-convert-cut-in-" + section, ["convert", "--quiet", "x.ies"], {"x.ies": data},
             {"x.ies": data}, stderr=report(24, eof, 5, "x.ies"), status=24)
    for section, line, value in (("angle-list", 5, "0 4S 90"), ("candela-row", 7, "10 2O 30")):
        data = lines(ies_lines[:line] + [value] + ies_lines[line + 1:])
        case("bad-convert-malformed-" + section, ["convert", "--quiet", "x.ies"],
             {"x.ies": data}, {"x.ies": data},
             stderr=report(59, "list-directed I/O syntax error", 5, "x.ies"), status=59)

    case("bad-convert-empty", ["convert", "--quiet", "x.ies"], {"x.ies": ""}, {"x.ies": ""},
         stderr=report(24, eof, 5, "x.ies"), status=24)
    data = lines(["IESNA:LM-63-2002", "[TEST] no tilt line", "1 1000 1 1 1 1 1 0 0 0"])
    case("bad-convert-no-tilt-line", ["convert", "--quiet", "x.ies"], {"x.ies": data},
         {"x.ies": data}, stderr=report(24, eof, 5, "x.ies"), status=24)
    data = lines(["IESNA:LM-63-2002", "TILT=NONE", "1 1000 1 NONE 1 1 1 0 0 0"])
    case("bad-convert-word-in-numeric-line", ["convert", "--quiet", "x.ies"], {"x.ies": data},
         {"x.ies": data}, stderr=report(59, "list-directed I/O syntax error", 5, "x.ies"),
         status=59)


# ---------------------------------------------------------------- report
#
# The figures of a report, worked out here by the method the report states
# (bilinear intensity over each cell, integrated exactly over the solid
# angle, zone limits splitting cells), step for step in double precision.

RAD = math.pi / 180.0


def on_circle(c):
    t = c - 360.0 * math.floor(c / 360.0)
    return 0.0 if t >= 360.0 else t


def whole_circle(stored, symmetry):
    """The planes of the whole circle: (C, stored row), ascending. A stored
    plane at 360 closes the circle with its own row where a plane at 0 opens
    it, and is the plane at 0 otherwise."""
    if not stored:
        return []
    if symmetry == "rotational":
        return [(0.0, 0)]
    opened = any(c != 360.0 and on_circle(c) == 0.0 for c in stored)
    planes = [(360.0 if c == 360.0 and opened else on_circle(c), k) for k, c in enumerate(stored)]
    for k, c in enumerate(stored):
        if symmetry in ("c0", "quadrants"):
            planes.append((on_circle(360.0 - c), k))
        if symmetry in ("c90", "quadrants"):
            planes.append((on_circle(180.0 - c), k))
        if symmetry == "quadrants":
            planes.append((on_circle(180.0 + c), k))
    planes.sort(key=lambda p: p[0])
    kept = []
    for plane in planes:
        if not kept or abs(kept[-1][0] - plane[0]) >= 1e-9:
            kept.append(plane)
    return kept


def cell_flux(width, g0, g1, m0, m1):
    dg = g1 - g0
    return width * (m0 * (math.cos(g0) - math.cos(g1))
                    + (m1 - m0) / dg * (math.sin(g1) - math.sin(g0) - dg * math.cos(g1)))


def complete(gamma, rows, step):
    """Gamma angles from 0 that end below 180, as the fill completes them: the
    intensity falls linearly from its value at the last angle g to 0 at g + s
    and is 0 above, up to 180. Returns the angles, the rows and g (or None)."""
    g = gamma[-1]
    if gamma[0] != 0.0 or not 0.0 <= g < 180.0:
        return gamma, rows, None
    if g + step < 180.0:
        return gamma + [g + step, 180.0], [row + [0.0, 0.0] for row in rows], g
    return gamma + [180.0], [row + [row[-1] * (1.0 - (180.0 - g) / step)] for row in rows], g


def zone_flux(gamma, rows, circle, lo, hi):
    def at(row, i, angle):
        share = (angle - gamma[i]) / (gamma[i + 1] - gamma[i])
        return row[i] + (row[i + 1] - row[i]) * share
    total = 0.0
    for k, (c, row) in enumerate(circle):
        c2, row2 = circle[(k + 1) % len(circle)]
        width = c2 - c if k + 1 < len(circle) else 360.0 - c + c2
        if width <= 0.0:
            continue
        left, right = rows[row], rows[row2]
        strip = 0.0
        for i in range(len(gamma) - 1):
            if not gamma[i + 1] > gamma[i]:
                continue
            a, b = max(gamma[i], lo), min(gamma[i + 1], hi)
            if not a < b:
                continue
            m0 = (at(left, i, a) + at(right, i, a)) / 2
            m1 = (at(left, i, b) + at(right, i, b)) / 2
            strip += cell_flux(width * RAD, a * RAD, b * RAD, m0, m1)
        total += strip
    return total


def shortest(v):
    """A double as std::to_chars writes it: the shortest digits that read back,
    in fixed or scientific form, whichever is shorter (fixed on a tie)."""
    if v == 0:
        return "-0" if math.copysign(1.0, v) < 0 else "0"
    sign, digits, exp = decimal.Decimal(repr(v)).as_tuple()
    digits = list(digits)
    while len(digits) > 1 and digits[-1] == 0:
        digits.pop()
        exp += 1
    text = "".join(map(str, digits))
    point = len(digits) + exp
    if exp >= 0:
        fixed = text + "0" * exp
    elif point > 0:
        fixed = text[:point] + "." + text[point:]
    else:
        fixed = "0." + "0" * -point + text
    e = point - 1
    sci = text[0] + ("." + text[1:] if len(text) > 1 else "") + "e" + ("-" if e < 0 else "+") \
        + "%02d" % abs(e)
    return ("-" if sign else "") + (fixed if len(fixed) <= len(sci) else sci)


def rating(ul, uh):
    if ul == 0 and uh == 0:
        return 0
    for k, limit in enumerate((10.0, 50.0, 500.0, 1000.0)):
        if max(ul, uh) <= limit:
            return k + 1
    return 5


def figures(kind, symmetry, c_angles, stored_c, plane_symmetry, gamma, rows, lamp_flux,
            per_1000_lm, cd_per_klm_factor, stated_dff=None, stated_lorl=None, notes=(),
            step=5.0):
    r = {"kind": kind, "symmetry": symmetry, "c_planes": len(c_angles),
         "gamma_angles": len(gamma), "c_first": c_angles[0], "c_last": c_angles[-1],
         "gamma_first": gamma[0], "gamma_last": gamma[-1], "notes": list(notes),
         "lamp_flux_lm": lamp_flux, "per_1000_lm": per_1000_lm}
    measured_rows = rows
    gamma, rows, completed_from = complete(gamma, rows, step)
    circle = whole_circle(stored_c, plane_symmetry)
    covers = lambda lo, hi: bool(circle) and gamma[0] <= lo and gamma[-1] >= hi
    zone = lambda lo, hi: zone_flux(gamma, rows, circle, lo, hi) if covers(lo, hi) else None
    r["downward_lm"], r["upward_lm"] = zone(0.0, 90.0), zone(90.0, 180.0)
    r["ul_lm"], r["uh_lm"] = zone(90.0, 100.0), zone(100.0, 180.0)
    r["flux_lm"] = r["downward_lm"] + r["upward_lm"] if covers(0.0, 180.0) else None
    r["uplight_rating"] = rating(r["ul_lm"], r["uh_lm"]) if covers(0.0, 180.0) else None
    if gamma[0] > 0:
        r["notes"].append("downward light not measured: gamma angles start at " + shortest(gamma[0]))
    if completed_from is not None:
        r["notes"].append("gamma angles end at %s: counted as the fill completes them (0 cd from %s)"
                          % (shortest(completed_from), shortest(completed_from + step)))
    elif gamma[-1] < 180:
        r["notes"].append("upward light not measured: gamma angles end at " + shortest(gamma[-1]))
    basis = 1000.0 if per_1000_lm else lamp_flux
    percent = lambda lm: None if lm is None or not basis else lm / basis * 100.0
    r["lor_percent"] = percent(r["flux_lm"])
    r["dlor_percent"] = percent(r["downward_lm"])
    r["ulor_percent"] = percent(r["upward_lm"])
    if r["lor_percent"] is not None and r["lor_percent"] > 102.0:
        r["notes"].append("LOR %.1f %% exceeds 102 %%: the intensities do not fit the stated lamp "
                          "flux (a wrong multiplier or lamp flux)" % r["lor_percent"])
    if kind == "eulumdat":
        dff = r["downward_lm"] / r["flux_lm"] * 100.0 if r["flux_lm"] else None
        for name, stated, computed in (("DFF (line 22)", stated_dff, dff),
                                       ("LORL (line 23)", stated_lorl, r["lor_percent"])):
            if stated is not None and computed is not None and abs(stated - computed) > 1.0:
                r["notes"].append("%s in the file %.1f %%, computed %.1f %%" % (name, stated, computed))
    best = None
    for k, row in enumerate(measured_rows):
        for i, value in enumerate(row):
            if best is None or value > best[0]:
                best = (value, stored_c[k], gamma[i])
    r["max_cd"], r["max_c"], r["max_gamma"] = best
    r["max_cd_per_klm"] = best[0] * cd_per_klm_factor if cd_per_klm_factor > 0 else None
    return r


SYMMETRY_TEXT = ["no symmetry", "symmetric about the vertical axis",
                 "symmetric to the C0-C180 plane", "symmetric to the C90-C270 plane",
                 "symmetric to the C0-C180 and C90-C270 planes"]


def report_text(name, r):
    lm = " lm per 1000 lm of lamp flux" if r["per_1000_lm"] else " lm"
    flux = lambda v: "not measured" if v is None else "%.1f%s" % (v, lm)
    share = lambda v: flux(v) if v is None or not r["flux_lm"] else \
        "%s, %.1f %% of the luminaire flux" % (flux(v), v / r["flux_lm"] * 100.0)
    pct = lambda v: "not measured" if v is None else "%.1f %%" % v
    out = ["file: " + name]
    if r["kind"] == "eulumdat":
        out.append("kind: EULUMDAT, symmetry indicator %d (%s)"
                   % (r["symmetry"], SYMMETRY_TEXT[r["symmetry"]]))
    else:
        out.append("kind: IES, horizontal angles %s to %s (%s)"
                   % (shortest(r["c_first"]), shortest(r["c_last"]), SYMMETRY_TEXT[r["symmetry"]]))
    out.append("C-planes: %d, from %s to %s" % (r["c_planes"], shortest(r["c_first"]),
                                                shortest(r["c_last"])))
    out.append("gamma angles: %d, from %s to %s, %s" % (
        r["gamma_angles"], shortest(r["gamma_first"]), shortest(r["gamma_last"]),
        "reaching 180" if r["gamma_last"] >= 180 else "not reaching 180"))
    out.append("luminaire flux: " + flux(r["flux_lm"]))
    out.append("downward flux (gamma 0-90): " + share(r["downward_lm"]))
    out.append("upward flux (gamma 90-180): " + share(r["upward_lm"]))
    out.append("UL (gamma 90-100): " + flux(r["ul_lm"]))
    out.append("UH (gamma 100-180): " + flux(r["uh_lm"]))
    out.append("uplight rating: " + ("not measured" if r["uplight_rating"] is None
                                     else "U%d" % r["uplight_rating"]))
    if r["lamp_flux_lm"] is not None:
        out.append("lamp flux: %.1f lm" % r["lamp_flux_lm"])
    else:
        out.append("lamp flux: not stated (figures per 1000 lm)" if r["per_1000_lm"]
                   else "lamp flux: none (absolute photometry)")
    if r["lamp_flux_lm"] is not None or r["per_1000_lm"]:
        out += ["LOR: " + pct(r["lor_percent"]), "DLOR: " + pct(r["dlor_percent"]),
                "ULOR: " + pct(r["ulor_percent"])]
    line = "largest intensity: %.1f%s" % (r["max_cd"], " cd per 1000 lm of lamp flux"
                                          if r["per_1000_lm"] else " cd")
    if r["max_cd_per_klm"] is not None and not r["per_1000_lm"]:
        line += " (%.1f cd/klm)" % r["max_cd_per_klm"]
    out.append(line + " at C %s, gamma %s" % (shortest(r["max_c"]), shortest(r["max_gamma"])))
    out += ["note: " + n for n in r["notes"]]
    return out


def json_text(text):
    out = '"'
    for ch in text:
        b = ord(ch)
        if ch in '"\\':
            out += "\\" + ch
        elif b < 0x20 or b >= 0x7F:
            out += "\\u%04x" % b
        else:
            out += ch
    return out + '"'


JSON_MEMBERS = ["kind", "symmetry", "c_planes", "gamma_angles", "gamma_first", "gamma_last",
                "flux_lm", "downward_lm", "upward_lm", "ul_lm", "uh_lm", "uplight_rating",
                "lamp_flux_lm", "lor_percent", "dlor_percent", "ulor_percent", "max_cd",
                "max_c", "max_gamma"]


def report_json(name, r=None, error=None):
    def value(key):
        v = r[key]
        if v is None:
            return "null"
        if key == "kind":
            return '"%s"' % v
        if key == "uplight_rating":
            return '"U%d"' % v
        if isinstance(v, int) and not isinstance(v, bool) and key in (
                "symmetry", "c_planes", "gamma_angles"):
            return str(v)
        return shortest(float(v))
    members = ['"file": ' + json_text(name)]
    if r is None:
        members += ['"%s": null' % key for key in JSON_MEMBERS]
        members += ['"notes": []', '"error": ' + json_text(error)]
    else:
        members += ['"%s": %s' % (key, value(key)) for key in JSON_MEMBERS]
        members.append('"notes": [' + ", ".join(json_text(n) for n in r["notes"]) + "]")
        members.append('"error": null')
    return "{" + ", ".join(members) + "}"


def report_cases():
    # A EULUMDAT file symmetric to C0-C180, gamma 0 to 180, with upward light,
    # a stated DFF and LORL (a decimal comma) that the intensities disagree with.
    g = [30.0 * i for i in range(7)]
    planes = [[300.0, 280.0, 200.0, 100.0, 20.0, 5.0, 0.0],
              [250.0, 240.0, 180.0, 90.0, 12.5, 2.0, 0.0],
              [200.0, 190.0, 150.0, 80.0, 6.0, 1.0, 0.0]]
    texts = ["head text %d" % i for i in range(8, 26)]
    texts[22 - 8], texts[23 - 8] = "97.5", "80,0"
    a_ldt = ldt(2, 4, 90.0, g, 30.0, planes, head_texts=texts, lamp_flux="2000")
    a = figures("eulumdat", 2, [0.0, 90.0, 180.0, 270.0], [0.0, 90.0, 180.0], "c0", g,
                [[v * (2000.0 / 1000.0) for v in p] for p in planes], 2000.0, False,
                1.0 / (2000.0 / 1000.0), stated_dff=97.5, stated_lorl=80.0)

    # No symmetry, gamma 0 to 90 in steps of 45, no lamp flux: figures per
    # 1000 lm, counted as the fill completes the file (0 cd from 135).
    g2 = [0.0, 45.0, 90.0]
    planes2 = [[100.0, 80.0, 10.0], [120.0, 60.0, 0.0]]
    b_ldt = ldt(0, 2, 180.0, g2, 45.0, planes2, lamp_flux="0")
    b = figures("eulumdat", 0, [0.0, 180.0], [0.0, 180.0], "none", g2, planes2, None, True, 1.0,
                notes=["no lamp flux in the file (line 26c): figures per 1000 lm of lamp flux"],
                step=45.0)

    # IES 0..90 (both planes), two lamps of 3000 lm, multiplier and ballast.
    v = [0.0, 45.0, 90.0, 135.0, 180.0]
    h = [0.0, 45.0, 90.0]
    rows = [[400.0, 350.0, 40.0, 4.0, 0.0], [380.0, 300.0, 30.0, 2.0, 0.0],
            [360.0, 250.0, 20.0, 0.0, 0.0]]
    c_ies = ies(["[TEST] report"], ["2 3000 1.5 5 3 1 1 0 0 0"], ["0.9 1 40"], v, h, rows)
    c = figures("ies", 4, h, h, "quadrants", v, [[x * (1.5 * 0.9) for x in row] for row in rows],
                2 * 3000.0, False, 1000.0 / (2 * 3000.0))

    d_ies = ies([], ["1 1000 1 3 1 2 1 0 0 0"], ["1 1 20"], [-90.0, 0.0, 90.0], [0.0],
                [[1.0, 2.0, 3.0]])
    e_txt = lines(["just some text", "and more"])
    files = {"a.ldt": a_ldt, "b.ldt": b_ldt, "c.ies": c_ies, "d.ies": d_ies, "e.txt": e_txt}
    order = [("a.ldt", a, None), ("b.ldt", b, None), ("c.ies", c, None),
             ("d.ies", None, "IES file should be type C photometry"),
             ("e.txt", None, "neither a EULUMDAT nor an IES file"),
             ("missing.ldt", None, "severe (29): file not found, unit 5, file @DIR@/missing.ldt")]
    names = [name for name, _, _ in order]
    blocks = []
    for name, r, error in order:
        blocks.append(report_text(name, r) if r else ["file: " + name, "error: " + error])
    text = "".join((CRLF if k else "") + "".join(line + CRLF for line in block)
                   for k, block in enumerate(blocks))
    stderr = "severe (29): file not found, unit 5, file @DIR@/missing.ldt\n"
    case("report-text", ["report"] + names, files, files, stdout=text, stderr=stderr, status=1)
    objects = [report_json(name, r, error and error.replace("@DIR@", "@JSONDIR@"))
               for name, r, error in order]
    json = "[" + CRLF + " " + ("," + CRLF + " ").join(objects) + CRLF + "]" + CRLF
    case("report-json", ["report", "--json"] + names, files, files, stdout=json, stderr=stderr,
         status=1)


if __name__ == "__main__":
    shutil.rmtree(CASES, ignore_errors=True)
    fill_cases()
    convert_cases()
    bad_input_cases()
    report_cases()
