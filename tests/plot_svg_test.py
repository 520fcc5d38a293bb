#!/usr/bin/env python3
"""noctarix-cli plot, read back: each diagram is parsed as XML, and its curves,
scale, texts and the batch's files and statuses are checked against values
worked out by hand from the fixture files (tests/fixtures/plot).

    plot_svg_test.py CLI FIXTURES REALDATA

CLI is build/noctarix-cli; with NOCTARIX_WINDOWS_CLI naming noctarix-cli.exe
the same checks run the Windows program under Wine.
"""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
CLI, FIXTURES, REALDATA = (os.path.abspath(a) for a in sys.argv[1:4])
WINDOWS_CLI = os.environ.get("NOCTARIX_WINDOWS_CLI")


def run_cli(folder, *args):
    """Runs the command line with ARGS in `folder`; returns (status, stdout, stderr)."""
    command = ["wine", WINDOWS_CLI] if WINDOWS_CLI else [CLI]
    result = subprocess.run(command + list(args), cwd=folder, capture_output=True, timeout=300)
    return result.returncode, result.stdout.decode("utf-8", "replace"), \
        result.stderr.decode("utf-8", "replace")


def run_plot(folder, *args):
    return run_cli(folder, "plot", *args)


def absolute(folder, name):
    """A file's absolute name as the program reports it."""
    path = os.path.join(folder, name)
    return "Z:" + path.replace("/", "\\") if WINDOWS_CLI else path


class Diagram:
    """A parsed diagram: its centre and largest circle, the scale and the curves."""

    def __init__(self, path):
        self.root = ET.parse(path).getroot()
        circles = self.root.findall(f".//{SVG}circle[@class='scale-circle']")
        self.radii = [float(c.get("r")) for c in circles]
        outer = max(circles, key=lambda c: float(c.get("r")))
        self.cx, self.cy, self.radius = (float(outer.get(a)) for a in ("cx", "cy", "r"))
        labels = self.root.findall(f".//{SVG}text[@class='scale-value']")
        self.scale = [float(label.text) for label in labels]
        self.unit = [t.text.strip() for t in self.root.iter(f"{SVG}tspan")
                     if t.get("class") == "unit"]

    def text(self, ident):
        element = self.root.find(f".//{SVG}text[@id='{ident}']")
        return "".join(element.itertext())

    def legend(self):
        return ["".join(t.itertext()) for t in self.root.iter(f"{SVG}text")
                if t.get("class") == "legend-entry"]

    def curve_ids(self):
        return [p.get("id") for p in self.root.find(f".//{SVG}g[@id='curves']")]

    def points(self, ident):
        """The vertices of a curve's path, as (x, y)."""
        path = self.root.find(f".//{SVG}path[@id='{ident}']")
        words = path.get("d").split()
        assert words[-1] == "Z", "the curve is not closed"
        return [tuple(float(v) for v in w.lstrip("ML").split(",")) for w in words[:-1]]

    def where(self, value, gamma, right):
        """Where an intensity belongs: gamma 0 down, the right half x + r sin g."""
        r = value / max(self.scale) * self.radius
        side = 1 if right else -1
        return (self.cx + side * r * math.sin(math.radians(gamma)),
                self.cy + r * math.cos(math.radians(gamma)))


class PlotTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="noctarix-plot-")
        for name in os.listdir(FIXTURES):
            shutil.copy(os.path.join(FIXTURES, name), self.folder)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def files(self):
        return sorted(os.listdir(self.folder))

    def expect_curve(self, diagram, ident, gammas, right, left):
        """The closed path runs through the right half's values at each gamma
        angle, then back through the left half's, each within half a pixel."""
        expected = [diagram.where(v, g, True) for g, v in zip(gammas, right)]
        expected += [diagram.where(v, g, False) for g, v in reversed(list(zip(gammas, left)))]
        points = diagram.points(ident)
        self.assertEqual(len(points), len(expected), ident)
        for (x, y), (ex, ey), in zip(points, expected):
            self.assertLessEqual(math.hypot(x - ex, y - ey), 0.5, f"{ident}: {(x, y)} {(ex, ey)}")

    # Four stored planes, gamma 0 to 180 every 30 degrees, cd/klm as stored;
    # the largest intensity, 300, is on the C0 plane: no third curve.
    def test_planes_of_a_eulumdat_file(self):
        status, out, err = run_plot(self.folder, "planes.ldt")
        self.assertEqual((status, out, err), (0, "", ""))
        d = Diagram(os.path.join(self.folder, "planes.ldt.svg"))
        self.assertEqual(d.scale, [100, 200, 300, 400, 500])
        self.assertEqual(d.unit, ["cd/klm"])
        for value, r in zip(d.scale, d.radii):
            self.assertAlmostEqual(r, value / 500 * d.radius, delta=0.01)
        gammas = [0, 30, 60, 90, 120, 150, 180]
        self.expect_curve(d, "curve-c0-c180", gammas, [100, 200, 300, 150, 50, 20, 10],
                          [100, 80, 60, 40, 20, 10, 10])
        self.expect_curve(d, "curve-c90-c270", gammas, [100, 120, 140, 100, 40, 10, 10],
                          [100, 90, 70, 50, 30, 15, 10])
        self.assertEqual(d.curve_ids(), ["curve-c0-c180", "curve-c90-c270"])
        # C0 at gamma 30 (200 of 500, 86.4 px out): right of the centre by
        # 43.2 px and below it by 74.8; C180 at 30 (34.6 px out) left by 17.3
        # and below by 29.9.
        x, y = d.points("curve-c0-c180")[1]
        self.assertTrue(x > d.cx + 43 and y > d.cy + 74, (x - d.cx, y - d.cy))
        x, y = d.points("curve-c0-c180")[-2]
        self.assertTrue(x < d.cx - 17 and y > d.cy + 29, (x - d.cx, y - d.cy))
        self.assertEqual(d.legend(), ["C0-C180", "C90-C270"])
        self.assertEqual(d.text("title"), "Four planes")
        self.assertEqual(d.text("file-name"), "planes.ldt")
        # 300 cd/klm of 2000 lm is 600 cd.
        self.assertIn("largest intensity 600.0 cd (300.0 cd/klm) at C 0, gamma 60",
                      d.text("footer"))
        # The line under the diagram states the figures as the report does.
        report = dict(line.split(": ", 1)
                      for line in run_cli(self.folder, "report", "planes.ldt")[1].splitlines())
        self.assertEqual(d.text("footer"), " \u00b7 ".join([
            "luminaire flux " + report["luminaire flux"], "LOR " + report["LOR"],
            "BUG " + report["BUG rating (TM-15-11)"],
            "largest intensity " + report["largest intensity"]]))

    # The largest intensity, 400 at C45 gamma 60, lies in neither pair of
    # planes: the plane through it and its opposite C225 are drawn dotted.
    # No luminaire name: the file name is the title.
    def test_the_plane_of_the_largest_intensity(self):
        self.assertEqual(run_plot(self.folder, "peak.ldt")[0], 0)
        d = Diagram(os.path.join(self.folder, "peak.ldt.svg"))
        self.assertEqual(d.scale, [100, 200, 300, 400, 500])
        gammas = [0, 60, 120, 180]
        self.expect_curve(d, "curve-c0-c180", gammas, [100, 50, 0, 0], [100, 50, 0, 0])
        self.expect_curve(d, "curve-peak-plane", gammas, [100, 400, 0, 0], [100, 30, 0, 0])
        self.assertEqual(d.curve_ids(), ["curve-c0-c180", "curve-c90-c270", "curve-peak-plane"])
        self.assertEqual(d.legend(), ["C0-C180", "C90-C270", "C45-C225 (largest intensity)"])
        self.assertEqual(d.text("title"), "peak.ldt")
        self.assertIn("largest intensity 400.0 cd (400.0 cd/klm) at C 45, gamma 60",
                      d.text("footer"))

    # Absolute photometry in cd (candela x multiplier 2), horizontal angles
    # 0 to 90: every quadrant mirrors the first, so C45 and C225 are one.
    # The title's markup characters and bytes of two encodings parse.
    def test_absolute_ies_file_and_a_title_with_markup_and_non_ascii(self):
        # Windows allows no "<" in a file name.
        name = "a&c \u00e9.ies" if WINDOWS_CLI else "a<b&c \u00e9.ies"
        os.rename(os.path.join(self.folder, "absolute.ies"), os.path.join(self.folder, name))
        self.assertEqual(run_plot(self.folder, name)[0], 0)
        d = Diagram(os.path.join(self.folder, name + ".svg"))
        self.assertEqual(d.scale, [500, 1000, 1500, 2000])
        self.assertEqual(d.unit, ["cd"])
        # Measured to gamma 90 only: drawn as the fill completes it, falling
        # to 0 at 95 (the step of an IES file) and 0 at 180.
        gammas = [0, 30, 60, 90, 95, 180]
        self.expect_curve(d, "curve-c0-c180", gammas, [1000, 800, 600, 0, 0, 0],
                          [1000, 800, 600, 0, 0, 0])
        self.expect_curve(d, "curve-c90-c270", gammas, [1000, 900, 500, 200, 0, 0],
                          [1000, 900, 500, 200, 0, 0])
        self.expect_curve(d, "curve-peak-plane", gammas, [1000, 1200, 400, 0, 0, 0],
                          [1000, 1200, 400, 0, 0, 0])
        self.assertEqual(d.text("title"), "Flood <A&B> Stra\u00dfe caf\u00e9")
        self.assertEqual(d.text("file-name"), name)
        footer = d.text("footer")
        self.assertIn("largest intensity 1200.0 cd at C 45, gamma 30", footer)
        self.assertNotIn("LOR", footer)

    # A batch goes on past a file that fails; the status is the first
    # failure's; a failing file leaves nothing, and no temporary file stays.
    def test_batch_statuses_and_nothing_left_behind(self):
        with open(os.path.join(self.folder, "notes.txt"), "w") as f:
            f.write("just words\nno numbers here\n")
        with open(os.path.join(self.folder, "planes.ldt"), "rb") as f:
            cut = f.read()[:200]
        with open(os.path.join(self.folder, "cut.ldt"), "wb") as f:
            f.write(cut)
        status, out, err = run_plot(self.folder, "notes.txt", "missing.ldt", "cut.ldt",
                                    "peak.ldt")
        self.assertEqual(status, 1)
        # A console line: the FILE, then the line as list-directed output
        # writes it, with a blank before it.
        self.assertEqual(out, "notes.txt:  neither a EULUMDAT nor an IES file\r\n")
        self.assertEqual(err.splitlines(), [
            f"severe (29): file not found, unit 5, file {absolute(self.folder, 'missing.ldt')}",
            f"severe (24): end-of-file during read, unit 5, file "
            f"{absolute(self.folder, 'cut.ldt')}"])
        self.assertEqual(self.files(), ["absolute.ies", "cut.ldt", "notes.txt", "peak.ldt",
                                        "peak.ldt.svg", "planes.ldt"])
        status, _, _ = run_plot(self.folder, "missing.ldt", "notes.txt")
        self.assertEqual(status, 29)

    # An existing output is replaced by a whole new file: the old file stays
    # whole under another name it has, and a failing run leaves it as it was.
    def test_an_existing_output_is_replaced_whole(self):
        svg = os.path.join(self.folder, "peak.ldt.svg")
        with open(svg, "w") as f:
            f.write("old")
        if not WINDOWS_CLI:
            os.link(svg, os.path.join(self.folder, "old-name"))
        self.assertEqual(run_plot(self.folder, "peak.ldt")[0], 0)
        Diagram(svg)
        if not WINDOWS_CLI:
            with open(os.path.join(self.folder, "old-name")) as f:
                self.assertEqual(f.read(), "old")
        with open(os.path.join(self.folder, "planes.ldt.svg"), "w") as f:
            f.write("old")
        with open(os.path.join(self.folder, "planes.ldt"), "r+b") as f:
            f.truncate(150)
        self.assertEqual(run_plot(self.folder, "planes.ldt")[0], 24)
        with open(os.path.join(self.folder, "planes.ldt.svg")) as f:
            self.assertEqual(f.read(), "old")
        self.assertFalse([n for n in self.files() if ".tmp" in n])

    # --output-dir: the base name in DIR; a DIR that does not exist fails
    # on the output unit.
    def test_output_dir(self):
        os.mkdir(os.path.join(self.folder, "out"))
        os.mkdir(os.path.join(self.folder, "in"))
        os.rename(os.path.join(self.folder, "peak.ldt"), os.path.join(self.folder, "in", "peak.ldt"))
        status, _, _ = run_plot(self.folder, "--output-dir", "out", os.path.join("in", "peak.ldt"),
                                "planes.ldt")
        self.assertEqual(status, 0)
        self.assertEqual(sorted(os.listdir(os.path.join(self.folder, "out"))),
                         ["peak.ldt.svg", "planes.ldt.svg"])
        self.assertEqual(os.listdir(os.path.join(self.folder, "in")), ["peak.ldt"])
        status, _, err = run_plot(self.folder, "--output-dir", "nowhere", "planes.ldt")
        self.assertEqual(status, 29)
        self.assertEqual(err, "severe (29): file not found, unit 6, file "
                         f"{absolute(self.folder, os.path.join('nowhere', 'planes.ldt.svg'))}\n")

    # Every real file in one call: the IES files with other than type C
    # photometry are refused, every other file gets a diagram that parses,
    # with its curves inside the largest circle.
    def test_every_real_file_in_one_call(self):
        names = []
        for kind in ("ldt", "ies"):
            folder = os.path.join(REALDATA, kind)
            if os.path.isdir(folder):
                names += [os.path.join(folder, n) for n in sorted(os.listdir(folder))]
        if not names:
            self.skipTest(f"skipped: no real data at {REALDATA}")
        out_dir = os.path.join(self.folder, "diagrams")
        os.mkdir(out_dir)
        status, out, err = run_plot(self.folder, "--output-dir", out_dir, *names)
        refused = out.splitlines()
        self.assertEqual(status, 1 if refused else 0, err)
        self.assertEqual(err, "")
        for line in refused:
            self.assertTrue(line.endswith(":   IES file should be type C photometry"), line)
        self.assertEqual(len(refused), 2)
        written = sorted(os.listdir(out_dir))
        self.assertEqual(len(written), len(names) - len(refused))
        for name in written:
            d = Diagram(os.path.join(out_dir, name))
            self.assertIn(len(d.scale), (4, 5), name)
            ids = d.curve_ids()
            self.assertEqual(ids[:2], ["curve-c0-c180", "curve-c90-c270"], name)
            # Self-contained: nothing that runs or is fetched.
            for element in d.root.iter():
                self.assertNotIn(element.tag[len(SVG):], ("script", "image", "use"), name)
                self.assertFalse([a for a in element.attrib if a.endswith("href")], name)
            self.assertEqual(d.root.get("version"), "1.1")
            reach = max(math.hypot(x - d.cx, y - d.cy) for i in ids for x, y in d.points(i))
            self.assertLessEqual(reach, d.radius + 0.01, name)
            # The largest circle is the first round value at or above the
            # largest intensity drawn: the round value below it is not.
            top = max(d.scale)
            exponent = math.floor(math.log10(top) + 1e-9)
            mantissa = round(top / 10 ** exponent, 6)
            below = {1: 0.5, 2: 1, 2.5: 2, 5: 2.5}[mantissa] * 10 ** exponent
            self.assertGreater(reach / d.radius * top, below - 0.5 / d.radius * top, name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
