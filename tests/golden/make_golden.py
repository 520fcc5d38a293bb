#!/usr/bin/env python3
"""Writes the golden cases of the command-line tests.

Each case is a folder: `cmd` (the arguments, one per line), `in/` (the files
present before the run), `folders` (if present: folders made before the run,
one name per line, which must still be there after it; `in/` and `out/` may
hold files in them), `out/` (every file present after it, byte for byte),
`stdout`, `stderr` (both with @DIR@ for the run's folder, @JSONDIR@ inside a
JSON string), `status`, and `native-line-ends` where the lines of `stdout`
that end LF end CR LF on Windows (the report's text and JSON).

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
    if not math.isfinite(value):
        return "*" * width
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


def completed(sym, mc, dc, gammas, dg, planes, added, start=None, lamp_sets=1,
              lamp_flux="1000"):
    """The fill's output for the file `ldt` writes."""
    ng = len(gammas)
    out = [text72("Test laboratory"), integer(1, 3), integer(sym, 3), integer(mc, 3),
           fixed(dc, 8), integer(ng + added, 3), fixed(dg, 8)]
    out += [text72("head text %d" % i) for i in range(8, 26)]
    out += [integer(lamp_sets, 3)]
    for s in range(lamp_sets):
        out += [text72(t) for t in ["1", "LED module %d" % s, lamp_flux, "3000", "80", "12.5"]]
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


def case(name, cmd, inputs, outputs, stdout="", stderr="", status=0, folders=(),
         native_line_ends=False):
    """native_line_ends: the lines of `stdout` that end LF end as the
    system's text lines do (CR LF on Windows)."""
    folder = os.path.join(CASES, name)
    os.makedirs(os.path.join(folder, "in"))
    os.makedirs(os.path.join(folder, "out"))
    if native_line_ends:
        with open(os.path.join(folder, "native-line-ends"), "wb") as f:
            f.write(b"LF line ends of stdout are CR LF on Windows\n")
    if folders:
        with open(os.path.join(folder, "folders"), "wb") as f:
            f.write("".join(d + "\n" for d in folders).encode("latin-1"))
    for sub, files in (("in", inputs), ("out", outputs)):
        for file, data in files.items():
            os.makedirs(os.path.dirname(os.path.join(folder, sub, file)), exist_ok=True)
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
         stdout=banner() + console("no need to fill, file already complete to gamma=180"))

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

    # Several files: the first needs no fill (no output is left, and the
    # batch counts it as success), the second is missing, the third is filled.
    g = [0.0, 90.0]
    p = [[5.0, 1.0]]
    good = ldt(1, 1, 0.0, g, 45.0, p)
    done = ldt(1, 1, 0.0, [0.0, 180.0], 45.0, p)
    case("fill-several-files-go-on", ["fill", "--quiet", "done.ldt", "missing.ldt", "good.ldt"],
         {"done.ldt": done, "good.ldt": good},
         {"done.ldt": done, "good.ldt": good, "good.ldtf": completed(1, 1, 0.0, g, 45.0, p, 2)},
         stdout=quiet("done.ldt", "no need to fill, file already complete to gamma=180"),
         stderr="severe (29): file not found, unit 5, file @DIR@/missing.ldt\n",
         status=29)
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
         + header("good.ldt") + banner() + console("Computation completed"))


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


def as_written(value):
    """The number a fixed-point field with 2 decimals holds: the exact value
    of the double rounded to 2 decimals (an exact tie to even), read back;
    NaN where the field is asterisks."""
    if not math.isfinite(value):
        return math.nan
    with decimal.localcontext() as context:
        context.prec = 400
        rounded = decimal.Decimal(value).quantize(decimal.Decimal("0.01"),
                                                  rounding=decimal.ROUND_HALF_EVEN)
    return float(rounded) + 0.0


def intensity(ballast, multiplier, flux):
    """Candela to cd/klm in the converter's order of steps."""
    return lambda c: ballast * c * multiplier * 1000.0 / flux


def ies_form(h):
    """The symmetry of an IES file's whole circle, from its horizontal angles."""
    if len(h) >= 2 and h[0] == 90.0 and h[-1] == 270.0 and all(a < b for a, b in zip(h, h[1:])):
        return "c90"
    return {0.0: "rotational", 90.0: "quadrants", 180.0: "c0"}.get(h[-1], "none")


def absolute_flux(h, v, rows, multiplier, ballast):
    """Line 26c of a file converted from absolute photometry: the luminaire
    flux `report` gives for the IES file (candela x multiplier x ballast
    factor, completed to 180 as the fill completes it), rounded to 2
    decimals; 1000 where that is not above 0."""
    gamma, cd, _ = complete(list(v), [[c * (multiplier * ballast) for c in row] for row in rows],
                            5.0)
    circle = whole_circle(list(h), ies_form(h))
    flux = zone_flux(gamma, cd, circle, 0.0, 90.0) + zone_flux(gamma, cd, circle, 90.0, 180.0)
    rounded = as_written(flux)
    return rounded if rounded > 0 else 1000.0


CONVERTED_SYMMETRY = {0: "none", 1: "rotational", 2: "c0", 4: "quadrants"}


def written_dff_lorl(sym, c_list, vertical, fields, flux):
    """Lines 22 and 23 of a converted file, from the file as written: its
    angles and intensities as their fields hold them, the intensities x line
    26c / 1000 in cd, gamma completed as the fill completes it (step 5: line
    7 says 0), the stored planes the first of the C-angles, integrated by
    the report's method. 0 where the flux is 0; NaN where it is not finite."""
    lamp_flux = as_written(flux)
    factor = lamp_flux / 1000.0 if lamp_flux > 0 else 1.0
    basis = lamp_flux if lamp_flux > 0 else 1000.0
    gamma, rows, _ = complete([as_written(g) for g in vertical],
                              [[as_written(f) * factor for f in row] for row in fields], 5.0)
    stored_c = [as_written(c) for c in c_list][:len(fields)] or [0.0]
    circle = whole_circle(stored_c, CONVERTED_SYMMETRY[sym])
    down = zone_flux(gamma, rows, circle, 0.0, 90.0)
    total = down + zone_flux(gamma, rows, circle, 90.0, 180.0)
    if not math.isfinite(total):
        return math.nan, math.nan
    if total == 0:
        return 0.0, 0.0
    return down / total * 100.0, total / basis * 100.0


def converted(sym, mc, c_list, vertical, planes, original, keywords=None,
              flux=1000.0, watts=50.0, factor=lambda c: c, lamps=1):
    """The converted file: `planes` the candela rows of the stored planes,
    `factor` turning candela into cd/klm of `flux` (line 26c)."""
    kw = keywords or {}
    fields = [[factor(c) for c in row] for row in planes]
    dff, lorl = written_dff_lorl(sym, c_list, vertical, fields, flux)
    out = [" Made with Noctarix Tools IES->Eulumdat converter", integer(3, 4), integer(sym, 4),
           integer(mc, 4), "  0", integer(len(vertical), 4), "  0",
           text72(kw.get("[TEST]", "")), text72(kw.get("[LUMINAIRE]", "")),
           text72(kw.get("[LUMCAT]", "")), " [ORIGINAL FILE]" + original.ljust(12)]
    out += [ZERO] * 10 + [fixed(dff, 7), fixed(lorl, 7), fixed(1.0, 7), ZERO, integer(1, 4),
                          text72(integer(lamps, 4)), text72(kw.get("[LAMP]", "")),
                          fixed(flux, 9), ZERO, ZERO, fixed(watts, 7)]
    out += [ZERO] * 10
    out += [fixed(c, 7) for c in c_list]
    out += [fixed(v, 7) for v in vertical]
    for row in fields:
        out += [fixed(f, 7) for f in row]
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
    factor = intensity(0.95, 1.0, 5000.0)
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
                                 factor=intensity(1.0, 2.0, 1000.0))})

    # Indicator 2 from 0..180 by 30: Mc 12, seven planes, mirrored 210..330.
    h = [30.0 * k for k in range(7)]
    rows = rows_of(7, 19)
    src = ies([], ["1 1000 0.5 19 7 1 1 0 0 0"], ["1 1 20"], v, h, rows)
    case("convert-indicator-2", ["convert", "--quiet", "c.ies"], {"c.ies": src},
         {"c.ies": src,
          "c.ies.ldt": converted(2, 12, h + [360 - x for x in h[-2:0:-1]], v, rows, "c.ies",
                                 watts=20.0, factor=intensity(1.0, 0.5, 1000.0))})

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
    flux = absolute_flux([0.0], v361, rows, 1.0, 1.0)
    case("convert-absolute-tilt-include-361", ["convert", "--quiet", "e.ies"], {"e.ies": src},
         {"e.ies": src,
          "e.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v361, rows, "e.ies",
                                 {"[TEST]": "[TEST] T"}, flux, 75.0,
                                 intensity(1.0, 1.0, flux))})

    # The header says what the written file says: line 26a the lamps N (2.5
    # counts as 2), line 26c N x lumens per lamp, the intensities per 1000 lm
    # of it, DFF and LORL of the file as written.
    v7 = [30.0 * i for i in range(7)]
    h = [0.0, 45.0, 90.0]
    rows = [[400.0, 350.0, 200.0, 0.0, 0.0, 0.0, 0.0], [380.0, 300.0, 150.0, 0.0, 0.0, 0.0, 0.0],
            [360.0, 250.0, 120.0, 0.0, 0.0, 0.0, 0.0]]
    src = ies([], ["2.5 3000 1.5 7 3 1 1 0 0 0"], ["0.9 1 40"], v7, h, rows)
    quadrants = [0.0, 45.0, 90.0, 135.0, 180.0, 225.0, 270.0, 315.0]
    case("convert-two-lamps", ["convert", "--quiet", "t.ies"], {"t.ies": src},
         {"t.ies": src, "t.ies.ldt": converted(4, 8, quadrants, v7, rows, "t.ies", flux=6000.0,
                                               watts=40.0, factor=intensity(0.9, 1.5, 6000.0),
                                               lamps=2)})

    # Absolute photometry: line 26c the luminaire flux the report gives for
    # the IES file, rounded to 2 decimals, and the intensities per 1000 lm of
    # it.
    h = [0.0, 90.0]
    rows = [[1000.0, 900.0, 500.0, 0.0, 0.0, 0.0, 0.0], [800.0, 700.0, 400.0, 0.0, 0.0, 0.0, 0.0]]
    src = ies([], ["1 -1 1 7 2 1 2 0 0 0"], ["1 1 100"], v7, h, rows)
    flux = absolute_flux(h, v7, rows, 1.0, 1.0)
    case("convert-absolute", ["convert", "--quiet", "u.ies"], {"u.ies": src},
         {"u.ies": src, "u.ies.ldt": converted(4, 4, [0.0, 90.0, 180.0, 270.0], v7, rows, "u.ies",
                                               flux=flux, watts=100.0,
                                               factor=intensity(1.0, 1.0, flux))})

    # Light above the horizon: DFF below 100.
    rows = [[300.0, 300.0, 300.0, 300.0, 250.0, 200.0, 150.0]]
    src = ies([], ["1 5000 1 7 1 1 1 0 0 0"], ["1 1 60"], v7, [0.0], rows)
    case("convert-uplight", ["convert", "--quiet", "w.ies"], {"w.ies": src},
         {"w.ies": src, "w.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v7, rows,
                                               "w.ies", flux=5000.0, watts=60.0,
                                               factor=intensity(1.0, 1.0, 5000.0))})

    # Gamma angles ending at 90: the written file counted as its fill
    # completes it, so light at gamma 90 gives some uplight.
    v4 = [0.0, 30.0, 60.0, 90.0]
    rows = [[500.0, 400.0, 300.0, 100.0], [450.0, 380.0, 250.0, 80.0]]
    src = ies([], ["1 2000 1 4 2 1 1 0 0 0"], ["1 1 30"], v4, [0.0, 180.0], rows)
    case("convert-ending-at-90", ["convert", "--quiet", "x.ies"], {"x.ies": src},
         {"x.ies": src, "x.ies.ldt": converted(2, 2, [0.0, 180.0], v4, rows, "x.ies",
                                               flux=2000.0, watts=30.0,
                                               factor=intensity(1.0, 1.0, 2000.0))})

    # No light at all, absolute: 0.00, 0.00 and 1000.00.
    v3 = [0.0, 90.0, 180.0]
    src = ies([], ["1 -1 1 3 1 1 1 0 0 0"], ["1 1 10"], v3, [0.0], [[0.0, 0.0, 0.0]])
    case("convert-no-light", ["convert", "--quiet", "y.ies"], {"y.ies": src},
         {"y.ies": src, "y.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v3,
                                               [[0.0, 0.0, 0.0]], "y.ies", flux=1000.0,
                                               watts=10.0)})

    # An intensity too large for any field (infinite): asterisks, and so
    # are DFF and LORL, the written file having no finite flux.
    src = ies([], ["1 1000 10 3 1 1 1 0 0 0"], ["1 1 10"], v3, [0.0], [],
              row_records=["1e308 1 0"])
    case("convert-infinite-intensity", ["convert", "--quiet", "z.ies"], {"z.ies": src},
         {"z.ies": src, "z.ies.ldt": converted(1, 36, [10.0 * k for k in range(36)], v3,
                                               [[1e308, 1.0, 0.0]], "z.ies", watts=10.0,
                                               factor=intensity(1.0, 10.0, 1000.0))})

    # Line 11 names FILE without its folder.
    h = [0.0, 90.0, 180.0, 270.0, 360.0]
    rows = rows_of(5, 19)
    src = ies([], ["1 1000 1 19 5 1 1 0 0 0"], ["1 1 20"], v, h, rows)
    case("convert-file-in-a-folder", ["convert", "--quiet", "cat/d.ies"], {"cat/d.ies": src},
         {"cat/d.ies": src, "cat/d.ies.ldt": converted(0, 5, h, v, rows, "d.ies", watts=20.0)},
         folders=["cat"])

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

    # FILE is checked before the fill opens its output in the same folder.
    case("bad-fill-folder-missing", ["fill", "--quiet", "nodir/x.ldt"], {}, {},
         stderr=report(29, "file not found", 5, "nodir/x.ldt"), status=29)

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
# angle, zone and C-range limits splitting cells), step for step in double
# precision, and the tables of the standards written out from their sources.

RAD = math.pi / 180.0
LF = "\n"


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


def strip_flux(gamma, left, right, width, lo, hi):
    def at(row, i, angle):
        share = (angle - gamma[i]) / (gamma[i + 1] - gamma[i])
        return row[i] + (row[i + 1] - row[i]) * share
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
    return strip


def strips(rows, circle):
    """Each strip of the circle: from a plane to the next, the last one to
    the first plus 360; none after a plane at 360."""
    for k, (c, row) in enumerate(circle):
        c2, row2 = circle[(k + 1) % len(circle)]
        end = c2 if k + 1 < len(circle) else c2 + 360.0
        if end > c:
            yield c, end, rows[row], rows[row2]


def zone_flux(gamma, rows, circle, lo, hi, c_range=None):
    """The flux between two gamma angles over the whole circle, or within a
    C-range (from, to): the parts of each strip inside the range (or a turn
    of it), their rows interpolated in C at the range's edges."""
    if c_range is not None and not c_range[1] > c_range[0]:
        return 0.0
    if c_range is not None and c_range[1] - c_range[0] >= 360.0:
        c_range = None
    total = 0.0
    for start, end, left, right in strips(rows, circle):
        width = end - start
        if c_range is None:
            total += strip_flux(gamma, left, right, width, lo, hi)
            continue
        for turn in (-720.0, -360.0, 0.0, 360.0, 720.0):
            a, b = max(start, c_range[0] + turn), min(end, c_range[1] + turn)
            if not a < b:
                continue
            if a == start and b == end:
                total += strip_flux(gamma, left, right, width, lo, hi)
                continue
            mix = lambda share: [l + (r - l) * share for l, r in zip(left, right)]
            total += strip_flux(gamma, mix((a - start) / width), mix((b - start) / width),
                                b - a, lo, hi)
    return total


def around(c):
    return (c - 90.0, c + 90.0)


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


def round_half_away(x):
    return math.copysign(math.floor(abs(x) + 0.5), x)


# IES TM-15-11, Addendum A: the zones (name, half, gamma from, gamma to) and
# the lumen limits of each zone for the ratings 0 to 4 (tables A-1 backlight,
# A-2 uplight, A-3 glare).
ZONES = [("FL", "front", 0.0, 30.0), ("FM", "front", 30.0, 60.0), ("FH", "front", 60.0, 80.0),
         ("FVH", "front", 80.0, 90.0), ("BL", "back", 0.0, 30.0), ("BM", "back", 30.0, 60.0),
         ("BH", "back", 60.0, 80.0), ("BVH", "back", 80.0, 90.0), ("UL", "whole", 90.0, 100.0),
         ("UH", "whole", 100.0, 180.0)]
BACKLIGHT = {"BL": (110, 500, 1000, 2500, 5000), "BM": (220, 1000, 2500, 5000, 8500),
             "BH": (110, 500, 1000, 2500, 5000), "BVH": (10, 75, 150, 500, 1000)}
UPLIGHT = {"UL": (0, 10, 50, 500, 1000), "UH": (0, 10, 50, 500, 1000)}
GLARE = {"FVH": (10, 100, 225, 500, 750), "BVH": (10, 100, 225, 500, 750),
         "FH": (660, 1800, 5000, 7500, 12000), "BH": (110, 500, 1000, 2500, 5000)}

# IES cutoff classification (IESNA RP-8-00), cd per 1000 lm of lamp flux:
# (name, largest at and above 90, at and above 80), the first met applies.
CUTOFF = [("full cutoff", 0.0, 100.0), ("cutoff", 25.0, 100.0), ("semi-cutoff", 50.0, 200.0)]

# EN 13201-2:2015 table A.1, cd per 1000 lm of the luminaire flux: (class,
# at and above 70 or None, 80, 90, the angle at and above which there is no
# light or None); the highest met applies.
G_CLASSES = [(1, None, 200.0, 50.0, None), (2, None, 150.0, 30.0, None),
             (3, None, 100.0, 20.0, None), (4, 500.0, 100.0, 10.0, 95.0),
             (5, 350.0, 100.0, 10.0, 95.0), (6, 350.0, 100.0, 0.0, 90.0)]


def rating(table, lumens):
    for k in range(5):
        if all(lumens[zone] <= limits[k] for zone, limits in table.items()):
            return k
    return 5


def bug(lumens):
    return "B%d-U%d-G%d" % (rating(BACKLIGHT, lumens), rating(UPLIGHT, lumens),
                            rating(GLARE, lumens))


def row_at(row, gamma, angle):
    if angle < gamma[0] or angle > gamma[-1]:
        return 0.0
    for i in range(len(gamma) - 1):
        if not gamma[i + 1] > gamma[i] or angle > gamma[i + 1] or angle < gamma[i]:
            continue
        return row[i] + (row[i + 1] - row[i]) * ((angle - gamma[i]) / (gamma[i + 1] - gamma[i]))
    return row[-1] if angle == gamma[-1] else 0.0


def largest_at_and_above(gamma, rows, angle):
    if not gamma[0] <= angle or not gamma[-1] >= 180.0:
        return None
    values = []
    for row in rows:
        values.append(row_at(row, gamma, angle))
        values += [v for g, v in zip(gamma, row) if g > angle]
    return max(values)


class Light:
    """A file's light as the report reads it."""

    def __init__(self, kind, symmetry, c_angles, stored_c, plane_symmetry, gamma, rows,
                 lamp_flux, per_1000_lm, cd_per_klm_factor, texts, step=5.0,
                 stated_dff=None, stated_lorl=None, absolute=False):
        self.__dict__.update(locals())
        del self.__dict__["self"]


def zones_of(gamma, rows, circle, front):
    """Each zone's lumens, None where the gamma angles do not cover it."""
    out = {}
    for name, half, lo, hi in ZONES:
        c_range = {"front": around(front), "back": around(front + 180.0), "whole": None}[half]
        covered = bool(circle) and gamma[0] <= lo and gamma[-1] >= hi
        out[name] = zone_flux(gamma, rows, circle, lo, hi, c_range) if covered else None
    return out


def figures(light, front=90.0):
    L = light
    gamma, rows, completed_from = complete(L.gamma, L.rows, L.step)
    circle = whole_circle(L.stored_c, L.plane_symmetry)
    covers = lambda lo, hi: bool(circle) and gamma[0] <= lo and gamma[-1] >= hi
    zone = lambda lo, hi, c_range=None: (zone_flux(gamma, rows, circle, lo, hi, c_range)
                                         if covers(lo, hi) else None)
    front = on_circle(front)
    r = {"light": L, "front": front, "gamma_angles": len(L.gamma), "notes": []}
    r["downward_lm"], r["upward_lm"] = zone(0.0, 90.0), zone(90.0, 180.0)
    r["zones"] = zones_of(gamma, rows, circle, front)
    r["ul_lm"] = zone(90.0, 100.0)
    r["uh_lm"] = zone(100.0, 180.0)
    r["flux_lm"] = r["downward_lm"] + r["upward_lm"] if covers(0.0, 180.0) else None
    every_zone = all(v is not None for v in r["zones"].values())
    r["bug"] = bug(r["zones"]) if every_zone and not L.per_1000_lm else None
    r["uplight_rating"] = rating(UPLIGHT, r["zones"]) if r["bug"] else None

    better = None
    if r["bug"] and r["downward_lm"] > 0:
        share = lambda c: 100.0 * zone(0.0, 90.0, around(c)) / r["downward_lm"]
        asked = best_share = share(front)
        for turn in (90.0, 180.0, 270.0):
            s = share(front + turn)
            if s > best_share:
                best_share, better = s, on_circle(front + turn)
        if better is not None and not best_share - asked >= 5.0:
            better = None

    basis = 1000.0 if L.per_1000_lm else L.lamp_flux
    percent = lambda lm: None if lm is None or not basis else lm / basis * 100.0
    r["lor_percent"] = percent(r["flux_lm"])
    r["dlor_percent"] = percent(r["downward_lm"])
    r["ulor_percent"] = percent(r["upward_lm"])

    at = {a: largest_at_and_above(gamma, rows, a) for a in (70.0, 80.0, 90.0, 95.0)}
    lamp_basis = L.cd_per_klm_factor if L.cd_per_klm_factor > 0 else (
        1000.0 / r["flux_lm"] if r["flux_lm"] else None)
    r["cutoff"] = None
    if at[80.0] is not None and lamp_basis:
        v80, v90 = at[80.0] * lamp_basis, at[90.0] * lamp_basis
        r["cutoff"] = next((name for name, l90, l80 in CUTOFF if v90 <= l90 and v80 <= l80),
                           "non-cutoff")
    r["g_class"] = r["klm70"] = r["klm80"] = r["klm90"] = None
    if at[70.0] is not None and r["flux_lm"]:
        b = 1000.0 / r["flux_lm"]
        v = {a: at[a] * b for a in at}
        r["klm70"], r["klm80"], r["klm90"] = v[70.0], v[80.0], v[90.0]
        r["g_class"] = 0
        for number, l70, l80, l90, dark in G_CLASSES:
            if (l70 is None or v[70.0] <= l70) and v[80.0] <= l80 and v[90.0] <= l90 and (
                    dark is None or v[dark] <= 0.0):
                r["g_class"] = number

    code = [None] * 5
    if covers(0.0, 90.0):
        down = zone(0.0, 90.0)
        pct = lambda part, whole: round_half_away(100.0 * part / whole) if whole > 0 else None
        cones = [math.acos(0.75) * 180.0 / math.pi, 60.0, math.acos(0.25) * 180.0 / math.pi]
        for k, cone in enumerate(cones):
            code[k] = pct(zone(0.0, cone), down)
        if covers(0.0, 180.0):
            flux = down + zone(90.0, 180.0)
            code[3] = pct(down, flux)
            if L.lamp_flux:
                code[4] = pct(flux, L.lamp_flux)
    r["cie"] = code
    watts = L.texts.get("watts")
    r["efficacy"] = (r["flux_lm"] / watts if r["flux_lm"] is not None and not L.per_1000_lm
                     and watts is not None and watts > 0 else None)

    best = None
    negative = []
    for k, row in enumerate(L.rows):
        for i, value in enumerate(row):
            if best is None or value > best[0]:
                best = (value, L.stored_c[k], L.gamma[i])
            if value < 0:
                negative.append((value, L.stored_c[k], L.gamma[i]))
    r["max_cd"], r["max_c"], r["max_gamma"] = best
    r["max_cd_per_klm"] = best[0] * L.cd_per_klm_factor if L.cd_per_klm_factor > 0 else None

    notes = r["notes"]
    if L.kind == "eulumdat" and L.per_1000_lm:
        notes.append("no lamp flux in the file (line 26c): figures per 1000 lm of lamp flux")
    if L.absolute:
        notes.append("absolute photometry: no lamp flux, so no light output ratio")
    if L.gamma[0] > 0:
        notes.append("downward light not measured: gamma angles start at " + shortest(L.gamma[0]))
    if completed_from is not None:
        notes.append("gamma angles end at %s: counted as the fill completes them (0 cd from %s)"
                     % (shortest(completed_from), shortest(completed_from + L.step)))
    elif L.gamma[-1] < 180:
        notes.append("upward light not measured: gamma angles end at " + shortest(L.gamma[-1]))
    if better is not None:
        notes.append("most light goes toward C %s: with --front %s the rating is %s" % (
            shortest(better), shortest(better), bug(zones_of(gamma, rows, circle, better))))
    for name in ("LOR", "DLOR", "ULOR"):
        value = r[name.lower() + "_percent"]
        if value is not None and value > 102.0:
            notes.append("%s %.1f %% exceeds 102 %%: the intensities do not fit the stated lamp "
                         "flux (a wrong multiplier or lamp flux)" % (name, value))
    if negative:
        smallest = min(negative, key=lambda n: n[0])
        notes.append("intensities below 0: %d, the smallest %.1f at C %s, gamma %s"
                     % (len(negative), smallest[0], shortest(smallest[1]), shortest(smallest[2])))
    if L.kind == "eulumdat":
        dff = r["downward_lm"] / r["flux_lm"] * 100.0 if r["flux_lm"] else None
        for name, stated, computed in (("DFF (line 22)", L.stated_dff, dff),
                                       ("LORL (line 23)", L.stated_lorl, r["lor_percent"])):
            if stated is not None and computed is not None and abs(stated - computed) > 1.0:
                notes.append("%s in the file %.1f %%, computed %.1f %%" % (name, stated, computed))
    return r


SYMMETRY_TEXT = ["no symmetry", "symmetric about the vertical axis",
                 "symmetric to the C0-C180 plane", "symmetric to the C90-C270 plane",
                 "symmetric to the C0-C180 and C90-C270 planes"]


def c_text(c, closing=False):
    c = on_circle(c)
    return shortest(360.0 if closing and c == 0.0 else c)


def g_name(number):
    return "G*%d" % number if number else "none"


def code_text(code):
    if all(n is None for n in code):
        return ""
    return " ".join("-" if n is None else shortest(n) for n in code)


def report_text(name, r):
    L = r["light"]
    lm = " lm per 1000 lm of lamp flux" if L.per_1000_lm else " lm"
    flux = lambda v: "not measured" if v is None else "%.1f%s" % (v, lm)
    share = lambda v: flux(v) if v is None or not r["flux_lm"] else \
        "%s, %.1f %% of the luminaire flux" % (flux(v), v / r["flux_lm"] * 100.0)
    pct = lambda v: "not measured" if v is None else "%.1f %%" % v
    missing = "none (figures per 1000 lm of lamp flux)" if L.per_1000_lm and r["flux_lm"] \
        else "not measured"
    out = ["file: " + name]
    if L.kind == "eulumdat":
        out.append("kind: EULUMDAT, symmetry indicator %d (%s)"
                   % (L.symmetry, SYMMETRY_TEXT[L.symmetry]))
    else:
        out.append("kind: IES, horizontal angles %s to %s (%s)"
                   % (shortest(L.c_angles[0]), shortest(L.c_angles[-1]),
                      SYMMETRY_TEXT[L.symmetry]))
    for label, key in (("manufacturer", "manufacturer"), ("luminaire", "luminaire"),
                       ("catalogue number", "catalogue"), ("lamp", "lamp")):
        if L.texts[key]:
            out.append("%s: %s" % (label, L.texts[key]))
    if L.texts["watts"] is not None and L.texts["watts"] > 0:
        out.append("power: %.1f W" % L.texts["watts"])
    out.append("C-planes: %d, from %s to %s" % (len(L.c_angles), shortest(L.c_angles[0]),
                                                shortest(L.c_angles[-1])))
    out.append("gamma angles: %d, from %s to %s, %s" % (
        len(L.gamma), shortest(L.gamma[0]), shortest(L.gamma[-1]),
        "reaching 180" if L.gamma[-1] >= 180 else "not reaching 180"))
    out.append("luminaire flux: " + flux(r["flux_lm"]))
    out.append("downward flux (gamma 0-90): " + share(r["downward_lm"]))
    out.append("upward flux (gamma 90-180): " + share(r["upward_lm"]))
    front = r["front"]
    for half, label in (("front", "front zones (C %s to %s, front C %s)" % (
            c_text(front - 90.0), c_text(front + 90.0, True), c_text(front))),
            ("back", "back zones (C %s to %s)" % (c_text(front + 90.0),
                                                  c_text(front + 270.0, True)))):
        mine = [(z, r["zones"][z]) for z, h, _, _ in ZONES if h == half]
        if all(v is None for _, v in mine):
            out.append(label + ": not measured")
        else:
            out.append(label + ": " + ", ".join(
                "%s %s" % (z, "not measured" if v is None else "%.1f" % v) for z, v in mine) + lm)
    out.append("UL (gamma 90-100): " + flux(r["ul_lm"]))
    out.append("UH (gamma 100-180): " + flux(r["uh_lm"]))
    out.append("uplight rating: " + (missing if r["uplight_rating"] is None
                                     else "U%d" % r["uplight_rating"]))
    out.append("BUG rating (TM-15-11): " + (r["bug"] or missing))
    out.append("IES cutoff class: " + (r["cutoff"] or "not measured"))
    if r["g_class"] is None:
        out.append("intensity class (EN 13201-2): not measured")
    else:
        out.append("intensity class (EN 13201-2): %s; largest at and above gamma 70, 80, 90: "
                   "%.1f, %.1f, %.1f cd/klm of the luminaire flux"
                   % (g_name(r["g_class"]), r["klm70"], r["klm80"], r["klm90"]))
    out.append("CIE flux code: " + (code_text(r["cie"]) or "not measured"))
    if L.lamp_flux is not None:
        out.append("lamp flux: %.1f lm" % L.lamp_flux)
    else:
        out.append("lamp flux: not stated (figures per 1000 lm)" if L.per_1000_lm
                   else "lamp flux: none (absolute photometry)")
    if L.lamp_flux is not None or L.per_1000_lm:
        out += ["LOR: " + pct(r["lor_percent"]), "DLOR: " + pct(r["dlor_percent"]),
                "ULOR: " + pct(r["ulor_percent"])]
    watts = L.texts["watts"]
    if r["efficacy"] is not None:
        out.append("efficacy: %.1f lm/W" % r["efficacy"])
    elif watts is None or not watts > 0:
        out.append("efficacy: not stated (no power in the file)")
    else:
        out.append("efficacy: " + missing)
    line = "largest intensity: %.1f%s" % (r["max_cd"], " cd per 1000 lm of lamp flux"
                                          if L.per_1000_lm else " cd")
    if r["max_cd_per_klm"] is not None and not L.per_1000_lm:
        line += " (%.1f cd/klm)" % r["max_cd_per_klm"]
    out.append(line + " at C %s, gamma %s" % (shortest(r["max_c"]), shortest(r["max_gamma"])))
    out += ["note: " + n for n in r["notes"]]
    return out


def json_text(text):
    """A JSON string of the file's bytes (a str of code points below 256):
    well-formed UTF-8 sequences pass through, other bytes become U+FFFD."""
    data = text.encode("latin-1")
    out, i = '"', 0
    while i < len(data):
        b = data[i]
        if b < 0x80:
            ch = chr(b)
            out += "\\" + ch if ch in '"\\' else "\\u%04x" % b if b < 0x20 or b == 0x7F else ch
            i += 1
            continue
        for n in (2, 3, 4):
            try:
                if len(data[i:i + n].decode("utf-8")) == 1:
                    out += data[i:i + n].decode("latin-1")
                    i += n
                    break
            except UnicodeDecodeError:
                pass
        else:
            out += "\\ufffd"
            i += 1
    return out + '"'


def number(v):
    return "null" if v is None else shortest(float(v))


def report_members(r):
    L = r["light"]
    t = L.texts
    zones = "{" + ", ".join('"%s": %s' % (z.lower(), number(r["zones"][z]))
                            for z, _, _, _ in ZONES) + "}"
    return [
        ("kind", '"%s"' % L.kind),
        ("manufacturer", json_text(t["manufacturer"])),
        ("luminaire", json_text(t["luminaire"])),
        ("catalogue", json_text(t["catalogue"])),
        ("lamp", json_text(t["lamp"])),
        ("watts", number(t["watts"])),
        ("symmetry", str(L.symmetry)),
        ("c_planes", str(len(L.c_angles))),
        ("gamma_angles", str(len(L.gamma))),
        ("gamma_first", number(L.gamma[0])),
        ("gamma_last", number(L.gamma[-1])),
        ("flux_lm", number(r["flux_lm"])),
        ("downward_lm", number(r["downward_lm"])),
        ("upward_lm", number(r["upward_lm"])),
        ("ul_lm", number(r["ul_lm"])),
        ("uh_lm", number(r["uh_lm"])),
        ("uplight_rating", "null" if r["uplight_rating"] is None else '"U%d"' % r["uplight_rating"]),
        ("front", number(r["front"])),
        ("zones_lm", zones),
        ("bug", "null" if r["bug"] is None else '"%s"' % r["bug"]),
        ("cutoff", "null" if r["cutoff"] is None else '"%s"' % r["cutoff"]),
        ("intensity_class", "null" if r["g_class"] is None else '"%s"' % g_name(r["g_class"])),
        ("cd_per_klm_70", number(r["klm70"])),
        ("cd_per_klm_80", number(r["klm80"])),
        ("cd_per_klm_90", number(r["klm90"])),
        ("cie_flux_code", "[" + ", ".join(number(n) for n in r["cie"]) + "]"),
        ("lamp_flux_lm", number(L.lamp_flux)),
        ("lor_percent", number(r["lor_percent"])),
        ("dlor_percent", number(r["dlor_percent"])),
        ("ulor_percent", number(r["ulor_percent"])),
        ("efficacy_lm_per_w", number(r["efficacy"])),
        ("max_cd", number(r["max_cd"])),
        ("max_c", number(r["max_c"])),
        ("max_gamma", number(r["max_gamma"])),
        ("notes", "[" + ", ".join(json_text(n) for n in r["notes"]) + "]"),
        ("error", "null"),
    ]


JSON_MEMBERS = [name for name, _ in report_members(figures(Light(
    "ies", 1, [0.0], [0.0], "rotational", [0.0, 180.0], [[1.0, 1.0]], None, False, 0.0,
    {"manufacturer": "", "luminaire": "", "catalogue": "", "lamp": "", "watts": None})))]


def report_json(name, r=None, error=None):
    members = ['"file": ' + json_text(name)]
    if r is None:
        members += ['"%s": %s' % (key, "[]" if key == "notes" else "null")
                    for key in JSON_MEMBERS[:-1]]
        members.append('"error": ' + json_text(error))
    else:
        members += ['"%s": %s' % (key, value) for key, value in report_members(r)]
    return "{" + ", ".join(members) + "}"


CSV_COLUMNS = ["file", "kind", "manufacturer", "luminaire", "catalogue", "lamp", "watts",
               "lamp_flux_lm", "flux_lm", "efficacy_lm_per_w", "lor_percent", "dlor_percent",
               "ulor_percent", "ul_lm", "uh_lm", "bug", "cutoff", "intensity_class",
               "cie_flux_code", "max_cd", "notes", "error"]


def csv_field(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def report_csv_row(name, r=None, error=None):
    fields = {key: "" for key in CSV_COLUMNS}
    fields["file"] = name
    if r is None:
        fields["error"] = error
    else:
        L = r["light"]
        n = lambda v: "" if v is None else shortest(float(v))
        fields.update({
            "kind": L.kind, "manufacturer": L.texts["manufacturer"],
            "luminaire": L.texts["luminaire"], "catalogue": L.texts["catalogue"],
            "lamp": L.texts["lamp"], "watts": n(L.texts["watts"]), "lamp_flux_lm": n(L.lamp_flux),
            "flux_lm": n(r["flux_lm"]), "efficacy_lm_per_w": n(r["efficacy"]),
            "lor_percent": n(r["lor_percent"]), "dlor_percent": n(r["dlor_percent"]),
            "ulor_percent": n(r["ulor_percent"]), "ul_lm": n(r["ul_lm"]), "uh_lm": n(r["uh_lm"]),
            "bug": r["bug"] or "", "cutoff": r["cutoff"] or "",
            "intensity_class": "" if r["g_class"] is None else g_name(r["g_class"]),
            "cie_flux_code": code_text(r["cie"]), "max_cd": n(r["max_cd"]),
            "notes": "; ".join(r["notes"])})
    return ",".join(csv_field(fields[key]) for key in CSV_COLUMNS)


def eulumdat_texts(head_texts=None, watts=12.5):
    head = head_texts or ["head text %d" % i for i in range(8, 26)]
    return {"manufacturer": "Test laboratory", "luminaire": head[9 - 8],
            "catalogue": head[10 - 8], "lamp": "LED module 0", "watts": watts}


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
    a = Light("eulumdat", 2, [0.0, 90.0, 180.0, 270.0], [0.0, 90.0, 180.0], "c0", g,
              [[v * (2000.0 / 1000.0) for v in p] for p in planes], 2000.0, False,
              1.0 / (2000.0 / 1000.0), eulumdat_texts(texts), stated_dff=97.5, stated_lorl=80.0)

    # No symmetry, gamma 0 to 90 in steps of 45, no lamp flux: figures per
    # 1000 lm, counted as the fill completes the file (0 cd from 135); and
    # the fill's output of it, which reports the same figures.
    g2 = [0.0, 45.0, 90.0]
    planes2 = [[100.0, 80.0, 10.0], [120.0, 60.0, 0.0]]
    b_ldt = ldt(0, 2, 180.0, g2, 45.0, planes2, lamp_flux="0")
    b = Light("eulumdat", 0, [0.0, 180.0], [0.0, 180.0], "none", g2, planes2, None, True, 1.0,
              eulumdat_texts(), step=45.0)
    b_filled = completed(0, 2, 180.0, g2, 45.0, planes2, 2, lamp_flux="0")
    bf = Light("eulumdat", 0, [0.0, 180.0], [0.0, 180.0], "none", g2 + [135.0, 180.0],
               [p + [0.0, 0.0] for p in planes2], None, True, 1.0, eulumdat_texts(), step=45.0)

    # IES 0..90 (both planes), two lamps of 3000 lm, multiplier and ballast.
    v = [0.0, 45.0, 90.0, 135.0, 180.0]
    h = [0.0, 45.0, 90.0]
    rows = [[400.0, 350.0, 40.0, 4.0, 0.0], [380.0, 300.0, 30.0, 2.0, 0.0],
            [360.0, 250.0, 20.0, 0.0, 0.0]]
    c_ies = ies(["[TEST] report"], ["2 3000 1.5 5 3 1 1 0 0 0"], ["0.9 1 40"], v, h, rows)
    c = Light("ies", 4, h, h, "quadrants", v, [[x * (1.5 * 0.9) for x in row] for row in rows],
              2 * 3000.0, False, 1000.0 / (2 * 3000.0),
              {"manufacturer": "", "luminaire": "", "catalogue": "", "lamp": "", "watts": 40.0})

    d_ies = ies([], ["1 1000 1 3 1 2 1 0 0 0"], ["1 1 20"], [-90.0, 0.0, 90.0], [0.0],
                [[1.0, 2.0, 3.0]])
    e_txt = lines(["just some text", "and more"])

    # A road luminaire whose light goes toward C 0 (most files put the street
    # at C 90), stored over the whole circle with a plane at C 360 of its own,
    # a negative intensity, and a name with a comma and quotes.
    g_f = [0.0, 20.0, 40.0, 60.0, 70.0, 80.0, 90.0, 120.0, 180.0]
    side = [240.0, 232.0, 200.0, 144.0, 80.0, 32.0, 6.4, 1.6, 0.0]
    planes_f = [[240.0, 256.0, 304.0, 336.0, 240.0, 96.0, 16.0, 4.0, 0.0], side,
                [240.0, 160.0, 96.0, 48.0, 20.0, 8.0, 2.4, -1.6, 0.0], side,
                [240.0, 264.0, 312.0, 344.0, 248.0, 100.0, 17.6, 4.0, 0.0]]
    texts_f = ["head text %d" % i for i in range(8, 26)]
    texts_f[9 - 8], texts_f[10 - 8] = 'Road "A", 4000K', "R-4"
    f_ldt = ldt(0, 5, 90.0, g_f, 10.0, planes_f, head_texts=texts_f, lamp_flux="4000")
    f = Light("eulumdat", 0, [0.0, 90.0, 180.0, 270.0, 360.0], [0.0, 90.0, 180.0, 270.0, 360.0],
              "none", g_f, [[x * (4000.0 / 1000.0) for x in p] for p in planes_f], 4000.0, False,
              1.0 / (4000.0 / 1000.0), eulumdat_texts(texts_f))

    # Absolute photometry of a rotationally symmetric luminaire, no light at
    # and above 90, a maker's name in UTF-8 and the input watts.
    v_g = [0.0, 30.0, 60.0, 70.0, 80.0, 85.0, 90.0, 95.0, 180.0]
    row_g = [800.0, 700.0, 400.0, 250.0, 50.0, 10.0, 0.0, 0.0, 0.0]
    maker = "Lumi\xc3\xa8re"  # the UTF-8 bytes of an e with a grave accent
    g_ies = ies(["[MANUFAC] " + maker, "[LUMINAIRE] Wall pack", "[LUMCAT] W-1", "[LAMP] LED"],
                ["1 -1 2 9 1 1 2 0 0 0"], ["0.5 1 25"], v_g, [0.0], [row_g])
    g_light = Light("ies", 1, [0.0], [0.0], "rotational", v_g, [[x * (2.0 * 0.5) for x in row_g]],
                    None, False, 0.0, {"manufacturer": maker, "luminaire": "Wall pack",
                                       "catalogue": "W-1", "lamp": "LED", "watts": 25.0},
                    absolute=True)

    # Relative IES photometry for 2.7 lamps (counted as 2) of 1500 lm, its
    # vertical angles ending at 90 with light there: completed in 5 degree
    # steps.
    v_h = [0.0, 15.0, 30.0, 45.0, 60.0, 75.0, 90.0]
    h_h = [0.0, 90.0, 180.0]
    rows_h = [[600.0, 620.0, 650.0, 500.0, 260.0, 90.0, 30.0],
              [600.0, 580.0, 520.0, 380.0, 180.0, 60.0, 20.0],
              [600.0, 500.0, 350.0, 200.0, 80.0, 25.0, 10.0]]
    h_ies = ies(["[TEST] ending at 90"], ["2.7 1500 1 7 3 1 2 0 0 0"], ["1 1 0"], v_h, h_h,
                rows_h)
    h_light = Light("ies", 2, h_h, h_h, "c0", v_h, rows_h, 2 * 1500.0, False, 1000.0 / 3000.0,
                    {"manufacturer": "", "luminaire": "", "catalogue": "", "lamp": "",
                     "watts": 0.0})

    # Intensities too large for any figure, and a grid larger than the
    # report holds (refused from the head, before its values).
    i_ldt = ldt(1, 1, 0.0, [0.0, 90.0, 180.0], 90.0, [["1e308", "1e308", "0"]],
                number=lambda v: v if isinstance(v, str) else repr(v))
    j_ldt = lines(["Test laboratory", "1", "0", "5000", "0.072", "4001", "0.045"])

    # Gamma angles from 10: no downward flux, no rating, the zones that the
    # angles cover, and the cutoff class (which needs gamma 80 to 180 only).
    g_k = [10.0, 40.0, 70.0, 85.0, 90.0, 100.0, 180.0]
    plane_k = [[500.0, 450.0, 200.0, 40.0, 20.0, 5.0, 0.0]]
    k_ldt = ldt(1, 1, 0.0, g_k, 0.0, plane_k)
    k = Light("eulumdat", 1, [0.0], [0.0], "rotational", g_k, plane_k, 1000.0, False,
              1.0 / (1000.0 / 1000.0), eulumdat_texts())

    files = {"a.ldt": a_ldt, "b.ldt": b_ldt, "b.ldtf": b_filled, "c.ies": c_ies, "d.ies": d_ies,
             "e.txt": e_txt, "f.ldt": f_ldt, "g.ies": g_ies, "h.ies": h_ies, "i.ldt": i_ldt,
             "j.ldt": j_ldt, "k.ldt": k_ldt}
    order = [("a.ldt", figures(a), None), ("b.ldt", figures(b), None),
             ("b.ldtf", figures(bf), None), ("c.ies", figures(c), None),
             ("d.ies", None, "IES file should be type C photometry"),
             ("e.txt", None, "neither a EULUMDAT nor an IES file"),
             ("f.ldt", figures(f), None), ("g.ies", figures(g_light), None),
             ("h.ies", figures(h_light), None),
             ("i.ldt", None, "figures are not finite: the intensities are out of range"),
             ("j.ldt", None, "intensity grid of more than 20000000 values: not reported"),
             ("k.ldt", figures(k), None),
             ("missing.ldt", None, "severe (29): file not found, unit 5, file @DIR@/missing.ldt")]
    names = [name for name, _, _ in order]
    stderr = "severe (29): file not found, unit 5, file @DIR@/missing.ldt\n"

    blocks = [report_text(name, r) if r else ["file: " + name, "error: " + error]
              for name, r, error in order]
    text = LF.join("".join(line + LF for line in block) for block in blocks)
    case("report-text", ["report"] + names, files, files, stdout=text, stderr=stderr, status=1,
         native_line_ends=True)

    objects = [report_json(name, r, error and error.replace("@DIR@", "@JSONDIR@"))
               for name, r, error in order]
    json = "[" + LF + " " + ("," + LF + " ").join(objects) + LF + "]" + LF
    case("report-json", ["report", "--json"] + names, files, files, stdout=json, stderr=stderr,
         status=1, native_line_ends=True)

    rows_csv = [",".join(CSV_COLUMNS)] + [report_csv_row(name, r, error)
                                         for name, r, error in order]
    case("report-csv", ["report", "--csv"] + names, files, files,
         stdout="".join(row + CRLF for row in rows_csv), stderr=stderr, status=1)

    # The front turned to where the light goes: the zones and the rating
    # follow, and the note is gone.
    case("report-front", ["report", "--front", "0", "f.ldt"], {"f.ldt": f_ldt},
         {"f.ldt": f_ldt}, stdout="".join(line + LF for line in report_text(
             "f.ldt", figures(f, front=0.0))), native_line_ends=True)


# ---------------------------------------------------------------- check

def check_cases():
    # The findings below are worked out by hand from the lines these files have.
    # a.ldt: sound, gamma 0 to 90 (lines 44 to 46).
    a_ldt = ldt(1, 1, 0.0, [0.0, 45.0, 90.0], 45.0, [[100.0, 50.0, 10.0]])
    # b.ldt: C-angles on 43 and 44, gamma on 45 to 47, intensities from 48:
    # -5 on 49, and the second plane one value short.
    b_ldt = ldt(0, 2, 180.0, [0.0, 90.0, 180.0], 90.0, [[10.0, -5.0, 0.0], [20.0, 10.0]])
    # c.ies: type B on the line after TILT= (5), a value after the last
    # candela value (9).
    c_ies = ies(["[TEST] c", "[MANUFAC] m"], ["1 1000 1 2 1 2 1 0 0 0"], ["1 1 20"],
                [-90.0, 90.0], [0.0], None, row_records=["1 2 3"])
    e_txt = lines(["just some text", "and more"])
    files = {"a.ldt": a_ldt, "b.ldt": b_ldt, "c.ies": c_ies, "e.txt": e_txt}
    gamma_note = ("the gamma angles end at 90: the fill completes them to 180 with zero "
                  "intensities")
    found = {
        "a.ldt": [(46, "note", gamma_note, "gamma-below-180")],
        "b.ldt": [(49, "error", "intensity -5 is negative", "negative-intensity"),
                  (53, "error", "the file ends after line 52: line 53 should hold the intensity "
                   "at gamma angle 3 of 3 in stored C-plane 2", "missing-line")],
        "c.ies": [(5, "note", "photometric type 2 (B): the conversion needs type C (1)",
                   "not-type-c"),
                  (9, "warning", "1 value after the last candela value (line 9): nothing reads "
                   "it", "extra-values")],
        "e.txt": [(1, "error", "neither a EULUMDAT nor an IES file: no TILT= line, and no number "
                   "on the lines after the first", "not-photometry")],
    }
    kinds = {"a.ldt": "eulumdat", "b.ldt": "eulumdat", "c.ies": "ies", "e.txt": None}

    def plural(n, noun):
        return "%d %s%s" % (n, noun, "" if n == 1 else "s")

    def counts(name):
        return (sum(1 for f in found[name] if f[1] == "error"),
                sum(1 for f in found[name] if f[1] == "warning"))

    def text_lines(name):
        errors, warnings = counts(name)
        out = ["%s:%d: %s: %s [%s]" % (name, line, severity, text, code)
               for line, severity, text, code in found[name]]
        return out + ["%s: %s, %s" % (name, plural(errors, "error"), plural(warnings, "warning"))]

    def json_object(name, error=None):
        if error is not None:
            return ('{"file": %s, "kind": null, "errors": 0, "warnings": 0, "findings": [], '
                    '"error": %s}' % (json_text(name), json_text(error)))
        errors, warnings = counts(name)
        findings = ", ".join(
            '{"line": %d, "severity": "%s", "code": "%s", "text": %s}'
            % (line, severity, code, json_text(text)) for line, severity, text, code in found[name])
        kind = '"%s"' % kinds[name] if kinds[name] else "null"
        return ('{"file": %s, "kind": %s, "errors": %d, "warnings": %d, "findings": [%s], '
                '"error": null}' % (json_text(name), kind, errors, warnings, findings))

    missing = "severe (29): file not found, unit 5, file @DIR@/missing.ldt"
    names = ["a.ldt", "b.ldt", "c.ies", "e.txt"]
    text = "".join(line + LF for name in names for line in text_lines(name))
    # The status of the first file that is not sound: b.ldt's errors.
    case("check-text", ["check"] + names + ["missing.ldt"], files, files, stdout=text,
         stderr=missing + "\n", status=1, native_line_ends=True)
    objects = [json_object(name) for name in names]
    objects.append(json_object("missing.ldt", missing.replace("@DIR@", "@JSONDIR@")))
    json = "[" + LF + " " + ("," + LF + " ").join(objects) + LF + "]" + LF
    case("check-json", ["check", "--json"] + names + ["missing.ldt"], files, files, stdout=json,
         stderr=missing + "\n", status=1, native_line_ends=True)
    # Notes and warnings are no errors.
    case("check-sound", ["check", "a.ldt", "c.ies"], files, files,
         stdout="".join(line + LF for name in ("a.ldt", "c.ies") for line in text_lines(name)),
         native_line_ends=True)
    # A file that cannot be read gives its condition when it comes first.
    case("check-missing-first", ["check", "--", "missing.ldt", "b.ldt"], files, files,
         stdout="".join(line + LF for line in text_lines("b.ldt")), stderr=missing + "\n",
         status=29, native_line_ends=True)


if __name__ == "__main__":
    shutil.rmtree(CASES, ignore_errors=True)
    fill_cases()
    convert_cases()
    bad_input_cases()
    report_cases()
    check_cases()
