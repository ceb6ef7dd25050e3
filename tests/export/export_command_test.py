"""The export, season and tiebreak subcommands run as the operator runs them, their spreadsheet
files read back with Python's CSV reader and their pages read by an HTML parser (how a browser
lays them out is tests/browser/export_page_test.mjs's part).

    export_command_test.py POOL_COMMAND FIXTURE
POOL_COMMAND is scorvane-pool; FIXTURE writes the small hostile pool (scorvane_export_fixture)."""

import csv
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import unittest

POOL_COMMAND = FIXTURE = None
HOSTILE = "<img src=x onerror=alert(1)>"


class Element:
    def __init__(self, tag, attributes, parent):
        self.tag, self.attributes, self.parent = tag, dict(attributes), parent
        self.children, self.parts = [], []

    def text(self):
        return "".join(p if isinstance(p, str) else p.text() for p in self.parts)

    def all(self, tag=None, **attributes):
        found = []
        for child in self.children:
            if (tag is None or child.tag == tag) and all(
                    child.attributes.get(k.replace("_", "-")) == v for k, v in attributes.items()):
                found.append(child)
            found += child.all(tag, **attributes)
        return found

    def one(self, tag=None, **attributes):
        found = self.all(tag, **attributes)
        if len(found) != 1:
            raise AssertionError("%d elements %s %s" % (len(found), tag, attributes))
        return found[0]


class DomReader(html.parser.HTMLParser):
    VOID = {"meta", "br", "img", "input", "link", "hr", "rect", "circle", "line", "path",
            "polyline"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = self.current = Element("#document", {}, None)

    def handle_starttag(self, tag, attributes):
        element = Element(tag, attributes, self.current)
        self.current.children.append(element)
        self.current.parts.append(element)
        if tag not in self.VOID:
            self.current = element

    def handle_startendtag(self, tag, attributes):
        element = Element(tag, attributes, self.current)
        self.current.children.append(element)
        self.current.parts.append(element)

    def handle_endtag(self, tag):
        node = self.current
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.current = node.parent

    def handle_data(self, data):
        self.current.parts.append(data)


def parse(page):
    """The page's elements, from its file."""
    reader = DomReader()
    with open(page, encoding="utf-8") as file:
        reader.feed(file.read())
    return reader.root


BYTE_ORDER_MARK = b"\xef\xbb\xbf"


def read_csv(path, delimiter=","):
    """The rows of a spreadsheet file, which must start with UTF-8's byte order mark."""
    with open(path, "rb") as file:
        if not file.read(len(BYTE_ORDER_MARK)) == BYTE_ORDER_MARK:
            raise AssertionError(path + " does not start with a byte order mark")
    with open(path, newline="", encoding="utf-8-sig") as file:
        return list(csv.reader(file, delimiter=delimiter))


def listing(folder):
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            files[name] = file.read()
    return files


class ExportTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="scorvane-export-")
        self.root = self.scratch.name
        self.pool = self.folder("pool")

    def tearDown(self):
        self.scratch.cleanup()

    def folder(self, name, finished=False):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        subprocess.run([FIXTURE] + (["--finished"] if finished else []) + [path], check=True)
        return path

    def run_command(self, *arguments, cwd=None, status=0):
        done = subprocess.run([POOL_COMMAND] + list(arguments), cwd=cwd or self.root,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, status, done.stderr)
        return done

    def test_spreadsheet_files_read_back_with_a_csv_reader(self):
        self.run_command("export", "--dir", self.pool, "--out", "out")
        out = os.path.join(self.root, "out")
        self.assertEqual(read_csv(os.path.join(out, "HOSTILE-standings.csv")), [
            ["Place", "Shared place", "Name", "Points scored", "Behind leader", "Points lost",
             "Best possible", "Correct picks", "Outcomes first", "Outcomes", "Chance first (%)",
             "Status", "Week winner", "Module place", "Tiebreaker guess"],
            ["1", "", "Ann", "6", "0", "3", "7", "2", "2", "2", "100", "", "", "1", "40"],
            ["2", "", "'=1+2", "4", "2", "4", "6", "2", "1", "2", "50", "", "", "2", "42"],
            ["3", "", "'-Minus", "3", "3", "5", "5", "1", "0", "2", "0", "out", "", "3", "44"],
            ["4", "yes", "Zo\u00eb M\u00fcller", "0", "6", "7", "3", "0", "0", "2", "0", "out", "",
             "4", "43"],
            ["4", "yes", HOSTILE, "0", "6", "8", "2", "0", "0", "2", "0", "out", "", "5", "41"],
        ])
        picks = read_csv(os.path.join(out, "HOSTILE-picks.csv"))
        self.assertEqual(picks[0], ["Name", "Game", "Team", "Confidence", "Outcome"])
        self.assertEqual(len(picks), 1 + 5 * 4)
        self.assertEqual(picks[1:5], [["Ann", "1", "Harbor Gulls", "4", "won"],
                                      ["Ann", "2", "Redrock Miners", "3", "lost in a tie"],
                                      ["Ann", "3", "Ashford Owls", "2", "won"],
                                      ["Ann", "4", "Fairview Hawks", "1", "open"]])
        self.assertEqual(picks[9:13], [["'=1+2", "1", "Harbor Gulls", "1", "won"],
                                       ["'=1+2", "2", "Pinecrest Elks", "4", "lost in a tie"],
                                       ["'=1+2", "3", "Ashford Owls", "3", "won"],
                                       ["'=1+2", "4", "Halverson Rams", "2", "open"]])
        self.assertEqual(read_csv(os.path.join(out, "HOSTILE-results.csv")), [
            ["Result", "Game", "First team", "Outcome", "Second team"],
            ["1", "1", "Harbor Gulls", "beat", "Lakeside Otters"],
            ["2", "2", "Pinecrest Elks", "tied with", "Redrock Miners"],
            ["3", "3", "Ashford Owls", "beat", "Fish & Chips"],
        ])

    def test_spreadsheet_styles_keep_accents_texts_and_numbers(self):
        week = self.folder("final", finished=True)
        self.run_command("tiebreak", "--dir", week, "39")  # Ann wins, =1+2 second, -Minus third
        numbers = {"Place", "Points scored", "Behind leader", "Points lost", "Best possible",
                   "Correct picks", "Outcomes first", "Outcomes", "Chance first (%)",
                   "Module place", "Tiebreaker guess", "Off by", "Prize ($)"}
        for style, delimiter, decimal in [(None, ",", "."), ("semicolon", ";", ",")]:
            options = ["--csv-style", style] if style else []
            self.run_command("export", "--dir", week, "--out", "out", *options)
            self.run_command("season", week, "--out", "out", *options)
            rows = read_csv(os.path.join(self.root, "out", "HOSTILE-standings.csv"), delimiter)
            table = [dict(zip(rows[0], row)) for row in rows[1:]]
            self.assertEqual([row["Name"] for row in table],
                             ["Ann", "'=1+2", "'-Minus", HOSTILE, "Zo\u00eb M\u00fcller"], style)
            self.assertEqual([row["Prize ($)"] for row in table],
                             ["100", "50", "12" + decimal + "50", "0", "0"], style)
            number = re.compile(r"\d+(%s\d+)?$" % re.escape(decimal))
            for row in table:
                for column in numbers:
                    self.assertRegex(row[column], number, "%s %s" % (style, column))
            with open(os.path.join(self.root, "out", "HOSTILE-standings.csv"), "rb") as file:
                fields = ["3", "", "'-Minus", "5", "1", "5", "5", "2", "0", "1", "0", "out", "",
                          "3", "44", "5", "yes", "12" + decimal + "50"]
                self.assertIn(b"\r\n" + delimiter.join(fields).encode() + b"\r\n", file.read(),
                              "numbers unquoted, %s" % style)
            season = read_csv(os.path.join(self.root, "out", "season.csv"), delimiter)
            self.assertEqual(season[0][-1], "Winnings ($)")
            self.assertEqual([(row[1], row[-1]) for row in season[1:4]],
                             [("Ann", "100"), ("'=1+2", "50"), ("'-Minus", "12" + decimal + "50")])

    def test_season_refuses_one_pool_given_twice(self):
        os.symlink("pool", os.path.join(self.root, "link"))
        self.folder("other")
        cases = {"the same folder": ["pool", "pool"],
                 "the folder and its pool": ["pool", "pool/HOSTILE"],
                 "spelt otherwise": ["other", "./pool/", "pool"],
                 "a link to the folder": ["link", "other", "pool"]}
        for name, pools in cases.items():
            refused = self.run_command("season", "--out", "out", *pools, status=1)
            self.assertIn("the same pool as week", refused.stderr, name)
            self.assertFalse(os.path.exists(os.path.join(self.root, "out")), name)
        self.run_command("season", "--out", "out", "pool", "other")

    def test_nothing_is_written_beside_the_pool_unless_asked(self):
        before = listing(self.pool)
        refused = self.run_command("export", cwd=self.pool, status=1)
        self.assertIn("--out", refused.stderr)
        self.assertEqual(listing(self.pool), before)
        self.run_command("export", "--dir", "pool")  # into the current folder
        self.assertEqual(listing(self.pool), before)
        self.assertTrue(os.path.exists(os.path.join(self.root, "HOSTILE.html")))
        self.run_command("export", "--out", ".", cwd=self.pool)
        self.assertEqual(sorted(listing(self.pool)), sorted(list(before) + [
            "HOSTILE.html", "HOSTILE-standings.csv", "HOSTILE-picks.csv", "HOSTILE-results.csv"]))

    def test_links_at_the_files_names_are_replaced_not_written_through(self):
        out = os.path.join(self.root, "out")
        os.makedirs(out)
        victim = os.path.join(self.root, "victim")
        with open(victim, "w") as file:
            file.write("keep")
        os.symlink(victim, os.path.join(out, "HOSTILE.html"))
        os.symlink(os.path.join(self.root, "created"), os.path.join(out, "HOSTILE-picks.csv.new"))
        self.run_command("export", "--dir", self.pool, "--out", out)
        with open(victim) as file:
            self.assertEqual(file.read(), "keep")
        self.assertFalse(os.path.lexists(os.path.join(self.root, "created")))
        self.assertFalse(os.path.islink(os.path.join(out, "HOSTILE.html")))
        self.assertEqual(sorted(os.listdir(out)), ["HOSTILE-picks.csv", "HOSTILE-results.csv",
                                                   "HOSTILE-standings.csv", "HOSTILE.html"])

    def test_page_of_every_standing_pick_and_result(self):
        self.run_command("export", "--dir", self.pool)
        dom = parse(os.path.join(self.root, "HOSTILE.html"))
        self.assertEqual(dom.one("title").text(), "HOSTILE <b>POOL</b> & CO")
        self.assertEqual(dom.all("img") + dom.all("script"), [])
        self.assertEqual(dom.one("span", id="played").text(), "3 of 4 games played")
        self.assertEqual(dom.one("p", id="order").text(), "Ranked by points scored; equal points "
                         "share the place (T for tied), the higher best possible total listed first.")
        self.assertIn("the share of the 2 outcomes of the game left",
                      dom.one("section", id="standings").text())

        standings = dom.one("section", id="standings").one("tbody")
        rows = [[cell.text().strip() for cell in row.all("td")] for row in standings.all("tr")]
        # Place, name, points, behind, chance, needs, lost, best possible, correct picks, the pick
        # in the last game, the tiebreaker guess. Ann is first whatever happens but may tie with
        # =1+2, who needs team 8 to win.
        self.assertEqual(rows, [
            ["1", "Ann", "6", "\u2013", "100% may tie", "nothing: first whatever happens", "3",
             "7", "2", "FAIR 1", "40"],
            ["2", "=1+2", "4", "2", "50%", "HALV in game 4", "4", "6", "2", "HALV 2", "42"],
            ["3", "-Minus", "3", "3", "0%\u00a0out", "\u2013", "5", "5", "1", "HALV 2", "44"],
            ["T4", "Zo\u00eb M\u00fcller", "0", "6", "0%\u00a0out", "\u2013", "7", "3", "0", "FAIR 3",
             "43"],
            ["T4", HOSTILE, "0", "6", "0%\u00a0out", "\u2013", "8", "2", "0", "HALV 2", "41"]])
        sides = {side.attributes["data-team"]: [item.text() for item in side.all("li")]
                 for side in dom.one("section", id="last-game").all("details")}
        self.assertEqual(sides, {"7": ["Zo\u00eb M\u00fcller 3", "Ann 1"],
                                 "8": ["=1+2 2", "-Minus 2", HOSTILE + " 2"]})

        grid = dom.one("section", id="picks").one("tbody")
        outcomes = {}
        for row in grid.all("tr"):
            cells = [cell for cell in row.all("td") if "data-game" in cell.attributes]
            outcomes[row.attributes["data-participant"]] = [
                cell.attributes["data-outcome"] for cell in cells]
            for cell in cells:  # a sign beside the colour
                self.assertIn(cell.one("span").text(), {"\u2713", "\u2717", "=", "\u2026"})
        self.assertEqual(outcomes, {
            "1": ["won", "lost in a tie", "won", "open"],
            "2": ["lost", "lost in a tie", "lost", "open"],
            "3": ["won", "lost in a tie", "won", "open"],
            "4": ["lost", "lost in a tie", "lost", "open"],
            "5": ["won", "lost in a tie", "lost", "open"],
        })
        self.assertEqual(grid.one("tr", data_participant="2").one("td", **{"class": "name"}).text(), HOSTILE)
        results = [item.text() for item in dom.one("section", id="results").all("li")]
        self.assertEqual(results, ["Harbor Gulls beat Lakeside Otters",
                                   "Pinecrest Elks tied with Redrock Miners",
                                   "Ashford Owls beat Fish & Chips"])

    def test_the_tiebreakers_winner_stands_first(self):
        week = self.folder("final", finished=True)
        # Ann guessed 40, =1+2 guessed 42; both end on 6 points, Ann with 2 correct picks, =1+2
        # with 3. The module places =1+2 first (equal keys: the higher participant number).
        self.run_command("export", "--dir", week, "--out", "out")
        waiting = parse(os.path.join(self.root, "out", "HOSTILE.html"))
        self.assertIn("They go out once the tiebreaker decides the winner.",
                      waiting.one("p", id="prizes").text())
        # The page names the winner and the rule that decided.
        cases = [("39", [], "Winner: Ann, on the tiebreaker.", "the guess closest to it wins",
                  ["Ann", "'=1+2"], ["yes", ""]),
                 ("43", [], "Winner: =1+2, on the tiebreaker.", "the guess closest to it wins",
                  ["'=1+2", "Ann"], ["yes", ""]),
                 ("41", [], "Winner: =1+2, on correct picks.", "the most correct picks wins: "
                  "Ann 2 and =1+2 3", ["'=1+2", "Ann"], ["yes", ""]),
                 ("41", ["--tiebreak", "not-over"], "Winner: Ann, on the tiebreaker.",
                  "without going over wins: Ann guessed 40 (1 off) and =1+2 guessed 42 (1 over)",
                  ["Ann", "'=1+2"], ["yes", ""])]
        for total, options, winner, rule, order, marks in cases:
            self.run_command("tiebreak", "--dir", week, total)
            self.run_command("export", "--dir", week, "--out", "out", *options)
            dom = parse(os.path.join(self.root, "out", "HOSTILE.html"))
            words = dom.one("p", id="winner").text()
            self.assertTrue(words.startswith(winner), words)
            self.assertIn(rule, words)
            self.assertIn("chosen by the tiebreaker among those equal on points, stands first",
                          dom.one("p", id="order").text())
            # Played out: no word of the games left, nor of what someone needs.
            standings_words = dom.one("section", id="standings").text()
            for gone in ("Needs to win", "outcome", "games left", "best possible total"):
                self.assertNotIn(gone, standings_words, total)
            standings = read_csv(os.path.join(self.root, "out", "HOSTILE-standings.csv"))
            self.assertEqual([row[2] for row in standings[1:3]], order, total)
            self.assertEqual([row[0] for row in standings[1:3]], ["1", "2"], total)
            self.assertEqual([row[12] for row in standings[1:3]], marks, total)
            first = dom.one("section", id="standings").one("tbody").all("tr")[0]
            self.assertEqual(first.all("td")[4].text().strip(), "100% won", total)
        # Ann's guess left blank: she cannot win on the tiebreaker, and her guess shows a dash.
        with open(os.path.join(week, "HOSTILE.TIE"), "w", newline="") as tie:
            tie.write("5,39\r\n1,-1\r\n2,41\r\n3,42\r\n4,43\r\n5,44\r\n")
        self.run_command("export", "--dir", week, "--out", "out")
        dom = parse(os.path.join(self.root, "out", "HOSTILE.html"))
        winner = dom.one("p", id="winner").text()
        self.assertTrue(winner.startswith("Winner: =1+2, on the tiebreaker."), winner)
        self.assertIn("Ann gave no guess", winner)
        rows = dom.one("section", id="standings").one("tbody").all("tr")
        ann = [row for row in rows if row.all("td")[1].text().strip() == "Ann"][0]
        self.assertEqual([cell.text() for cell in ann.all("td")[-2:]], ["\u2013", "\u2013"])
        standings = read_csv(os.path.join(self.root, "out", "HOSTILE-standings.csv"))
        guess = standings[0].index("Tiebreaker guess")
        self.assertEqual([row[guess:guess + 2] for row in standings if row[2] == "Ann"], [["", ""]])
        self.run_command("tiebreak", "--dir", week, "1000", status=1)
        self.run_command("export", "--dir", week, "--tiebreak", "nearest", status=2)

    def test_chances_tells_the_winner_that_export_tells(self):
        week = self.folder("final", finished=True)
        # Ann and =1+2 end level on 6 points; before the last game's total is recorded both
        # commands leave the place to the tiebreaker.
        table = self.run_command("chances", "--dir", week).stdout
        self.assertIn("Ann and =1+2 are equal on points; the tiebreaker decides once the total "
                      "points of the last game are recorded", " ".join(table.split()))
        self.assertEqual(self.final_places(table)[:2], [("1st", "Ann", "shared"),
                                                        ("1st", "=1+2", "shared")])
        cases = [("39", [], "Ann", "Winner: Ann, on the tiebreaker."),
                 ("43", [], "=1+2", "Winner: =1+2, on the tiebreaker."),
                 ("41", [], "=1+2", "Winner: =1+2, on correct picks."),
                 ("41", ["--tiebreak", "not-over"], "Ann", "Winner: Ann, on the tiebreaker.")]
        for total, options, winner, words in cases:
            self.run_command("tiebreak", "--dir", week, total)
            self.run_command("export", "--dir", week, "--out", "out", *options)
            page = parse(os.path.join(self.root, "out", "HOSTILE.html"))
            self.assertTrue(page.one("p", id="winner").text().startswith(words), total)
            table = self.run_command("chances", "--dir", week, *options).stdout
            self.assertIn("the places are final. " + words, " ".join(table.split()), total)
            other = "=1+2" if winner == "Ann" else "Ann"
            self.assertEqual(self.final_places(table)[:2], [("1st", winner, ""),
                                                            ("2nd", other, "")], total)
            rows = list(csv.reader(self.run_command("chances", "--dir", week, "--csv",
                                                    *options).stdout.splitlines()))
            best = {row[1].lstrip("'"): row[rows[0].index("best_place")] for row in rows[1:]}
            self.assertEqual((best[winner], best[other]), ("1", "2"), total)

    def final_places(self, table):
        """The rows of chances' final places: place, name and whether shared."""
        lines = table.split("\n")
        start = lines.index(next(line for line in lines if line.startswith("Place  ")))
        places = []
        for line in lines[start + 1:]:
            if not line.strip():
                break
            shared = line.endswith("  shared")
            line = line[:-len("  shared")] if shared else line
            place, rest = line.split(None, 1)
            name = rest.rsplit(None, 1)[0].strip()
            places.append((place, name, "shared" if shared else ""))
        return places

    def test_a_pool_that_does_not_load_writes_nothing(self):
        os.remove(os.path.join(self.pool, "HOSTILE.STA"))
        failed = self.run_command("export", "--dir", self.pool, "--out", "out", status=1)
        self.assertIn("HOSTILE.STA", failed.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.root, "out")))

    def test_season_of_a_finished_week_and_one_in_play(self):
        first = self.folder("week1", finished=True)
        self.run_command("tiebreak", "--dir", first, "39")
        self.run_command("season", first, os.path.join(self.pool, "HOSTILE"), "--out", "out")
        season = read_csv(os.path.join(self.root, "out", "season.csv"))
        self.assertEqual(season[0], ["Place", "Name", "Week 1", "Week 2 (in play)", "Total",
                                     "Weeks played", "Weeks won", "Dropped weeks", "Winnings ($)"])
        self.assertEqual(season[1:3], [["1", "Ann", "6", "6", "12", "2", "1", "", "100"],
                                       ["2", "'=1+2", "6", "4", "10", "2", "0", "", "50"]])
        # --same takes one value each time it is given, wherever it stands: the pools after it
        # are read as pools (here it then names a participant no week has).
        for arguments in (["--same", "Ann=Anne", first, self.pool],
                          [first, "--same", "Ann=Anne", self.pool, "--same", "Bo=Bob"]):
            refused = self.run_command("season", *arguments, status=1)
            self.assertIn('--same "Ann=Anne": no week has a participant named Anne',
                          refused.stderr, arguments)
        self.run_command("season", "--drop", "1", first, self.pool, "--out", "out")
        season = read_csv(os.path.join(self.root, "out", "season.csv"))
        self.assertEqual(season[1], ["1", "Ann", "6", "6", "6", "2", "1", "Week 1", "100"])
        dom = parse(os.path.join(self.root, "out", "season.html"))
        self.assertEqual(len(dom.one("section", id="season").all("s")), 5)
        self.assertEqual(dom.all("img") + dom.all("script"), [])


if __name__ == "__main__":
    POOL_COMMAND, FIXTURE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
