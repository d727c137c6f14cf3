# SPDX-License-Identifier: MIT
"""Every function of the C interface, called through the shared library (ctypes), gives
what gridmere-cli prints for the same inputs and options: the same doubles to the bit,
the same references and the same messages.

    python3 c_api_test.py LIBGRIDMERE.so GRIDMERE-CLI
"""
import ctypes
import decimal
import json
import math
import random
import subprocess
import sys
import unittest

LIBRARY = sys.argv[1] if len(sys.argv) > 1 else ""
CLI = sys.argv[2] if len(sys.argv) > 2 else ""

# The transforms as the C interface numbers them, with gridmere-cli's options for each.
TRANSFORMS = {0: ["--transform", "helmert"], 1: ["--transform", "ostn15"], 2: ["--datum", "osgb36"]}


def plain(value):
    """value in plain decimal notation that reads back to the same double."""
    return format(decimal.Decimal(repr(value)), "f")


def cli_lines(options, lines):
    run = subprocess.run([CLI, "--json", *options], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=False)
    return [json.loads(line) for line in run.stdout.splitlines()]


class CInterface(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        lib = ctypes.CDLL(LIBRARY)
        double_p = ctypes.POINTER(ctypes.c_double)
        int_p = ctypes.POINTER(ctypes.c_int)
        lib.gridmere_to_grid.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_int,
                                         double_p, double_p]
        lib.gridmere_to_latlong.argtypes = lib.gridmere_to_grid.argtypes
        batch = [ctypes.c_size_t, double_p, double_p, ctypes.c_int, ctypes.c_int, double_p,
                 double_p, int_p]
        lib.gridmere_to_grid_n.argtypes = batch
        lib.gridmere_to_grid_n.restype = ctypes.c_size_t
        lib.gridmere_to_latlong_n.argtypes = batch
        lib.gridmere_to_latlong_n.restype = ctypes.c_size_t
        lib.gridmere_grid_ref.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_int,
                                          ctypes.c_char_p, ctypes.c_size_t]
        lib.gridmere_parse_grid_ref.argtypes = [ctypes.c_char_p, double_p, double_p, int_p]
        lib.gridmere_parse_position.argtypes = [ctypes.c_char_p, double_p, double_p]
        size = ctypes.c_size_t
        lib.gridmere_to_grid_strided.argtypes = [size, double_p, size, double_p, size, ctypes.c_int,
                                                 ctypes.c_int, double_p, size, double_p, size,
                                                 int_p]
        lib.gridmere_to_latlong_strided.argtypes = lib.gridmere_to_grid_strided.argtypes
        lib.gridmere_to_grid_factors.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_int,
                                                 double_p, double_p, double_p, double_p]
        lib.gridmere_grid_ref_rounded.argtypes = [ctypes.c_double, ctypes.c_double,
                                                  ctypes.c_char_p, size]
        lib.gridmere_parse_grid_ref_point.argtypes = [ctypes.c_char_p, ctypes.c_int, double_p,
                                                      double_p, int_p]
        lib.gridmere_parse_grid_square.argtypes = [ctypes.c_char_p, double_p, double_p, double_p,
                                                   int_p]
        lib.gridmere_parse_position_order.argtypes = [ctypes.c_char_p, ctypes.c_int, double_p,
                                                      double_p]
        lib.gridmere_parse_angle.argtypes = [ctypes.c_char_p, ctypes.c_int, double_p]
        lib.gridmere_format_angle.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_int, ctypes.c_char_p, size]
        lib.gridmere_explain.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, size]
        lib.gridmere_explain_to_grid.argtypes = [ctypes.c_int, ctypes.c_double, ctypes.c_double,
                                                 ctypes.c_int, ctypes.c_char_p, size]
        lib.gridmere_parse_grid_ref_n.argtypes = [size, ctypes.POINTER(ctypes.c_char_p),
                                                  ctypes.c_int, ctypes.c_int, double_p, double_p,
                                                  int_p, int_p]
        lib.gridmere_parse_grid_ref_n.restype = size
        lib.gridmere_parse_position_n.argtypes = [size, ctypes.POINTER(ctypes.c_char_p),
                                                  ctypes.c_int, ctypes.c_int, double_p, double_p,
                                                  int_p]
        lib.gridmere_parse_position_n.restype = size
        lib.gridmere_grid_ref_n.argtypes = [size, double_p, double_p, ctypes.c_int, ctypes.c_int,
                                            ctypes.c_char_p, size, int_p]
        lib.gridmere_grid_ref_n.restype = size
        lib.gridmere_status_name.restype = ctypes.c_char_p
        lib.gridmere_message.restype = ctypes.c_char_p
        lib.gridmere_version.restype = ctypes.c_char_p
        cls.lib = lib
        rng = random.Random(2026)
        cls.positions = [(rng.uniform(49.8, 61.0), rng.uniform(-8.0, 1.9)) for _ in range(400)]
        cls.positions += [(64.15, -21.94), (0.0, 0.0), (61.3, -1.0), (52.5, 1.7)]

    def message(self, status):
        return self.lib.gridmere_message(status).decode()

    def to_grid(self, lat, lon, transform):
        e, n = ctypes.c_double(), ctypes.c_double()
        status = self.lib.gridmere_to_grid(lat, lon, transform, ctypes.byref(e), ctypes.byref(n))
        return status, e.value, n.value

    def test_single_points_both_ways_match_the_command_line(self):
        for transform, options in TRANSFORMS.items():
            lines = [f"{plain(lat)} {plain(lon)}" for lat, lon in self.positions]
            answers = cli_lines([*options, "to-grid"], lines)
            back_lines = []
            for (lat, lon), answer in zip(self.positions, answers):
                status, e, n = self.to_grid(lat, lon, transform)
                if "error" in answer:
                    # The whole message, as the command line words it without its hint of
                    # the option that asks for the Irish Grid.
                    whole = ctypes.create_string_buffer(256)
                    self.assertEqual(self.lib.gridmere_explain_to_grid(
                        0, lat, lon, transform, whole, len(whole)), status)
                    self.assertEqual(whole.value.decode(),
                                     answer["error"].removesuffix(" (--grid irish)"), (lat, lon))
                    continue
                self.assertEqual(status, 0)
                self.assertEqual((e, n), (answer["easting"], answer["northing"]), (lat, lon))
                back_lines.append(f"{plain(e)} {plain(n)}")
            for line, answer in zip(back_lines, cli_lines([*options, "to-latlong"], back_lines)):
                e, n = (float(v) for v in line.split())
                lat, lon = ctypes.c_double(), ctypes.c_double()
                status = self.lib.gridmere_to_latlong(e, n, transform, ctypes.byref(lat),
                                                      ctypes.byref(lon))
                self.assertEqual(status, 0)
                self.assertEqual((lat.value, lon.value), (answer["latitude"], answer["longitude"]))

    def test_batches_give_the_single_answers_and_nan_where_they_fail(self):
        n = len(self.positions)
        lat = (ctypes.c_double * n)(*(p[0] for p in self.positions))
        lon = (ctypes.c_double * n)(*(p[1] for p in self.positions))
        for transform in TRANSFORMS:
            for threads in (1, 0, 3):
                e, north = (ctypes.c_double * n)(), (ctypes.c_double * n)()
                status = (ctypes.c_int * n)()
                failed = self.lib.gridmere_to_grid_n(n, lat, lon, transform, threads, e, north,
                                                     status)
                self.assertEqual(failed, sum(1 for s in status if s != 0))
                for i, (la, lo) in enumerate(self.positions):
                    single = self.to_grid(la, lo, transform)
                    self.assertEqual(status[i], single[0])
                    if single[0] == 0:
                        self.assertEqual((e[i], north[i]), single[1:])
                    else:
                        self.assertTrue(math.isnan(e[i]) and math.isnan(north[i]))
                back_lat, back_lon = (ctypes.c_double * n)(), (ctypes.c_double * n)()
                self.lib.gridmere_to_latlong_n(n, e, north, transform, threads, back_lat,
                                               back_lon, status)
                for i in range(n):
                    if not math.isnan(e[i]):
                        self.assertEqual(status[i], 0)
                        self.assertAlmostEqual(back_lat[i], lat[i], places=6)
        self.assertEqual(self.lib.gridmere_to_grid_n(n, lat, lon, 9, 1, e, north, status), n)
        self.assertEqual(self.message(status[0]), "Invalid argument")

    def test_references_are_written_as_digits_truncates_them(self):
        lines = [f"{plain(lat)} {plain(lon)}" for lat, lon in self.positions]
        for digits in (2, 4, 6, 8, 10):
            answers = cli_lines(["--digits", str(digits), "to-grid"], lines)
            for (lat, lon), answer in zip(self.positions, answers):
                status, e, n = self.to_grid(lat, lon, 0)
                if status != 0:
                    continue
                out = ctypes.create_string_buffer(32)
                self.assertEqual(self.lib.gridmere_grid_ref(e, n, digits, out, 32), 0)
                self.assertEqual(out.value.decode(), answer["gridRef"])
        out = ctypes.create_string_buffer(14)
        self.assertEqual(self.message(self.lib.gridmere_grid_ref(651409.9, 313177.3, 10, out, 14)),
                         "Output buffer too small")
        self.assertEqual(self.lib.gridmere_grid_ref(651409.9, 313177.3, 10, out, 15), 0)
        self.assertEqual(out.value, b"TG 51409 13177")
        self.assertEqual(self.lib.gridmere_grid_ref(651409.9, 313177.3, 0, out, 15), 0)
        self.assertEqual(out.value, b"TG")

    def test_texts_read_as_the_command_line_reads_them(self):
        references = ["TG 51409 13177", "tg 514 131", "TQ", "651409.903 313177.270", "TQ 3 7",
                      "ZZ 00000 00000", "SU 12345 6789", "TI 123 456"]
        for text, answer in zip(references, cli_lines(["to-latlong"], references)):
            e, n, digits = ctypes.c_double(), ctypes.c_double(), ctypes.c_int()
            status = self.lib.gridmere_parse_grid_ref(text.encode(), ctypes.byref(e),
                                                      ctypes.byref(n), ctypes.byref(digits))
            if "error" in answer:
                self.assertTrue(answer["error"].startswith(self.message(status)), text)
                continue
            self.assertEqual((e.value, n.value), (answer["easting"], answer["northing"]), text)
            size = answer["precision"]
            self.assertEqual(digits.value, 10 if size == 1 else 2 * (5 - round(math.log10(size))))
        positions = ["52:39:28.716N 1:42:57.738E", "0.1246W 51.5007N", "N51 30 02.52 W0 07 28.56",
                     "51.5007, -0.1246", "95N 1E", "52.5Q 1E", "hello"]
        for text, answer in zip(positions, cli_lines(["to-grid"], positions)):
            lat, lon = ctypes.c_double(), ctypes.c_double()
            status = self.lib.gridmere_parse_position(text.encode(), ctypes.byref(lat),
                                                      ctypes.byref(lon))
            if "error" in answer:
                self.assertTrue(answer["error"].startswith(self.message(status)), text)
                whole = ctypes.create_string_buffer(256)
                self.lib.gridmere_explain(text.encode(), 1, whole, len(whole))  # a position
                self.assertEqual(whole.value.decode(), answer["error"], text)
            else:
                self.assertEqual((lat.value, lon.value), (answer["latitude"], answer["longitude"]))
        self.assertEqual(self.message(self.lib.gridmere_parse_position(b"\xff", ctypes.byref(lat),
                                                                       ctypes.byref(lon))),
                         "Text is not valid UTF-8")

    def test_strided_batches_convert_an_interleaved_array_in_place(self):
        n = len(self.positions)
        xy = (ctypes.c_double * (2 * n))()
        for i, (lat, lon) in enumerate(self.positions):
            xy[2 * i], xy[2 * i + 1] = lon, lat  # x, y: longitude first, as PROJ takes them
        base = ctypes.addressof(xy)
        lon_p = ctypes.cast(base, ctypes.POINTER(ctypes.c_double))
        lat_p = ctypes.cast(base + 8, ctypes.POINTER(ctypes.c_double))
        status = (ctypes.c_int * n)()
        # In place: easting over the longitude, northing over the latitude.
        self.lib.gridmere_to_grid_strided(n, lat_p, 16, lon_p, 16, 0, 0, lon_p, 16, lat_p, 16,
                                          status)
        for i, (lat, lon) in enumerate(self.positions):
            single = self.to_grid(lat, lon, 0)
            self.assertEqual(status[i], single[0])
            if single[0] == 0:
                self.assertEqual((xy[2 * i], xy[2 * i + 1]), single[1:])
            else:
                self.assertTrue(math.isnan(xy[2 * i]))
        self.lib.gridmere_to_latlong_strided(n, lon_p, 16, lat_p, 16, 0, 3, lat_p, 16, lon_p, 16,
                                             status)
        for i, (lat, lon) in enumerate(self.positions):
            if status[i] == 0:
                self.assertAlmostEqual(xy[2 * i + 1], lat, places=6)

    def test_the_defaults_and_the_whole_message(self):
        """The rounded writer, the centre reading, explain and the status names are the
        command line's defaults and texts."""
        lines = [f"{plain(lat)} {plain(lon)}" for lat, lon in self.positions]
        for (lat, lon), answer in zip(self.positions, cli_lines(["to-grid"], lines)):
            status, e, n = self.to_grid(lat, lon, 0)
            if status != 0:
                self.assertEqual(self.lib.gridmere_status_name(status).decode(), answer["status"])
                continue
            out = ctypes.create_string_buffer(32)
            self.assertEqual(self.lib.gridmere_grid_ref_rounded(e, n, out, 32), 0)
            self.assertEqual(out.value.decode(), answer["gridRef"])
            convergence, scale = ctypes.c_double(), ctypes.c_double()
            self.assertEqual(self.lib.gridmere_to_grid_factors(
                lat, lon, 0, ctypes.byref(e := ctypes.c_double()), ctypes.byref(ctypes.c_double()),
                ctypes.byref(convergence), ctypes.byref(scale)), 0)
            self.assertEqual((convergence.value, scale.value),
                             (answer["convergence"], answer["scale"]))
        texts = ["TG 514 1317", "TG 51409 1317X", "XX 1 2", "52.65798 1.71604", "TQ 302 796"]
        for text, answer in zip(texts, cli_lines(["to-latlong"], texts)):
            out = ctypes.create_string_buffer(256)
            status = self.lib.gridmere_explain(text.encode(), 0, out, 256)
            if "error" in answer:
                self.assertEqual(out.value.decode(),
                                 answer["error"].replace(": use to-grid", ""), text)
                self.assertEqual(self.lib.gridmere_status_name(status).decode(), answer["status"])
            else:
                self.assertEqual((status, out.value), (0, b"OK"))
        # Each reading of a square: the default (the centre), the corner, the centre of all.
        e, n, size, digits = (ctypes.c_double(), ctypes.c_double(), ctypes.c_double(),
                              ctypes.c_int())
        for point, options in ((0, []), (1, ["--corner"]), (2, ["--centre"])):
            for text, answer in zip(["TQ 302 796", "TG 51409 13177", "TQ"],
                                    cli_lines([*options, "to-latlong"],
                                              ["TQ 302 796", "TG 51409 13177", "TQ"])):
                self.assertEqual(self.lib.gridmere_parse_grid_ref_point(
                    text.encode(), point, ctypes.byref(e), ctypes.byref(n), ctypes.byref(digits)), 0)
                self.assertEqual((e.value, n.value), (answer["easting"], answer["northing"]))
        self.assertEqual(self.lib.gridmere_parse_grid_square(
            b"tq 302,796", ctypes.byref(e), ctypes.byref(n), ctypes.byref(size),
            ctypes.byref(digits)), 0)
        self.assertEqual((e.value, n.value, size.value, digits.value), (530200, 179600, 100, 6))

    def test_angles_and_text_batches_as_the_command_line(self):
        lat, lon = ctypes.c_double(), ctypes.c_double()
        self.assertEqual(self.lib.gridmere_parse_position_order(b"-0.1246 51.5007", 1,
                                                                ctypes.byref(lat),
                                                                ctypes.byref(lon)), 0)
        self.assertEqual((lat.value, lon.value), (51.5007, -0.1246))
        angle = ctypes.c_double()
        self.assertEqual(self.lib.gridmere_parse_angle(b"51 30 02.52 N", 0, ctypes.byref(angle)), 0)
        self.assertEqual(self.message(self.lib.gridmere_parse_angle(b"1.5W", 0,
                                                                    ctypes.byref(angle))),
                         "Latitude direction must be 'N' or 'S'")
        out = ctypes.create_string_buffer(32)
        answer = cli_lines(["--format", "dms", "to-latlong"], ["TQ 302 796"])[0]
        for fmt, option in ((0, "dms"), (1, "dm"), (2, "dec"), (3, "signed")):
            text = subprocess.run([CLI, "--format", option, "to-latlong", "TQ 302 796"],
                                  capture_output=True, text=True, check=True).stdout.split()
            self.lib.gridmere_format_angle(answer["latitude"], 0, fmt, -1, out, 32)
            self.assertEqual(out.value.decode(), text[0])
            self.lib.gridmere_format_angle(answer["longitude"], 1, fmt, -1, out, 32)
            self.assertEqual(out.value.decode(), text[1])
        texts = [b"TG 51409 13177", b"TQ 302 796", b"XX 1 2"]
        arr = (ctypes.c_char_p * 3)(*texts)
        e, n = (ctypes.c_double * 3)(), (ctypes.c_double * 3)()
        digits, status = (ctypes.c_int * 3)(), (ctypes.c_int * 3)()
        self.assertEqual(self.lib.gridmere_parse_grid_ref_n(3, arr, 0, 0, e, n, digits, status), 1)
        self.assertEqual((e[1], n[1], digits[1], status[2]), (530250, 179650, 6, 7))
        refs = ctypes.create_string_buffer(3 * 14)
        self.assertEqual(self.lib.gridmere_grid_ref_n(3, e, n, -1, 1, refs, 14, status), 1)
        self.assertEqual(refs.raw[:28], b"TG 51409 13177TQ 30250 79650")
        positions = (ctypes.c_char_p * 2)(b"51.5007 -0.1246", b"95N 1E")
        la, lo = (ctypes.c_double * 2)(), (ctypes.c_double * 2)()
        self.assertEqual(self.lib.gridmere_parse_position_n(2, positions, 0, 1, la, lo, status), 1)
        self.assertEqual((la[0], lo[0], status[1]), (51.5007, -0.1246, 3))

    def test_heights_as_the_command_line_gives_them(self):
        lib = self.lib
        lib.gridmere_height.argtypes = [ctypes.c_double] * 3 + [ctypes.POINTER(ctypes.c_double),
                                                                 ctypes.POINTER(ctypes.c_int)]
        lib.gridmere_ellipsoidal_height.argtypes = lib.gridmere_height.argtypes
        lib.gridmere_height_datum_name.restype = ctypes.c_char_p
        lib.gridmere_height_datum_key.restype = ctypes.c_char_p
        lib.gridmere_explain_height.argtypes = [ctypes.c_int] + [ctypes.c_double] * 3 + [
            ctypes.c_char_p, ctypes.c_size_t]
        answer = cli_lines(["--transform", "ostn15", "to-grid"],
                           ["51.4893656495 -0.1199255718 66.057"])[0]
        height, datum = ctypes.c_double(), ctypes.c_int()
        self.assertEqual(lib.gridmere_height(51.4893656495, -0.1199255718, 66.057,
                                             ctypes.byref(height), ctypes.byref(datum)), 0)
        self.assertEqual(height.value, answer["height"])
        self.assertEqual(lib.gridmere_height_datum_name(datum.value).decode(),
                         answer["height_datum"])
        self.assertEqual((lib.gridmere_height_datum_key(14), lib.gridmere_height_datum_name(0)),
                         (b"belfast", b""))
        back = ctypes.c_double()
        self.assertEqual(lib.gridmere_ellipsoidal_height(51.4893656495, -0.1199255718,
                                                         height.value, ctypes.byref(back),
                                                         ctypes.byref(datum)), 0)
        self.assertAlmostEqual(back.value, 66.057, places=9)
        out = ctypes.create_string_buffer(128)
        self.assertEqual(lib.gridmere_explain_height(0, 50.9513, 1.8587, 10.0, out, 128), 24)
        self.assertEqual(out.value, b"Height outside OSGM15: in France")
        self.assertEqual(lib.gridmere_height(52.0, -1.0, 10.0, None, ctypes.byref(datum)), 14)

    def test_version_and_messages(self):
        run = subprocess.run([CLI, "--version"], capture_output=True, text=True, check=True)
        self.assertEqual(run.stdout.strip(), "gridmere-cli " + self.lib.gridmere_version().decode())
        self.assertEqual(self.message(5), "Position outside OS grid range")
        self.assertEqual(self.message(-3), "Unknown status")
        self.assertEqual(self.message(10), "Latitude missing")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
