"""Results as sports sites give them, through the real scorvane-pool: teams named as the sites
shorten them in enter, correct and the odds of chances, and scores sheets saved by a spreadsheet
program (LibreOffice, headless, from a sheet of typed cells: dates, times, numbers and texts) or
with the bytes another one writes (a byte order mark, semicolons, CR LF).

    results_from_sites_test.py POOL_COMMAND"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape

POOL_COMMAND = None

TEAMS = [("Kansas City Kin", "KCK"), ("Nashville Stars", "NASH"),
         ("Kansas Wheat", "KWH"), ("Salt Lake City", "SLC"),
         ("Pinecrest Elks", "ELKS"), ("Harbor Gulls", "GULL")]
PICKS = ("Participant,Game 1,Points,Game 2,Points,Game 3,Points\r\n"
         "Ann Tremaine,1,3,3,2,5,1\r\n"
         "Bea Okafor,2,1,4,3,6,2\r\n"
         "Cal Ruiz,2,2,3,1,5,3\r\n")


def cell(value):
    """A cell of a flat ODF sheet: text, a whole number, a date ("2025-09-07") or a time
    ("PT13H00M00S"), typed as a person typing it into the sheet would have it."""
    if value is None or value == "":
        return "<table:table-cell/>"
    if isinstance(value, int):
        return ('<table:table-cell office:value-type="float" office:value="%d"><text:p>%d'
                "</text:p></table:table-cell>" % (value, value))
    if value.startswith("date:"):
        return ('<table:table-cell table:style-name="day" office:value-type="date" '
                'office:date-value="%s"/>' % value[5:])
    if value.startswith("time:"):
        return ('<table:table-cell table:style-name="clock" office:value-type="time" '
                'office:time-value="%s"/>' % value[5:])
    return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
            % escape(value))


def flat_sheet(rows):
    """A spreadsheet document (.fods) of one sheet holding the rows."""
    body = "".join("<table:table-row>%s</table:table-row>\n" % "".join(cell(v) for v in row)
                   for row in rows)
    return """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<number:date-style style:name="D"><number:day-of-week/><number:text> </number:text><number:month/>
<number:text>/</number:text><number:day/></number:date-style>
<number:time-style style:name="T"><number:hours/><number:text>:</number:text>
<number:minutes number:style="long"/><number:text> </number:text><number:am-pm/></number:time-style>
<style:style style:name="day" style:family="table-cell" style:data-style-name="D"/>
<style:style style:name="clock" style:family="table-cell" style:data-style-name="T"/>
</office:automatic-styles>
<office:body><office:spreadsheet><table:table table:name="Scores">
%s</table:table></office:spreadsheet></office:body></office:document>
""" % body


class Week(unittest.TestCase):
    """A pool of three games made by create, in a scratch folder."""

    @classmethod
    def setUpClass(cls):
        cls.office = shutil.which("soffice") or shutil.which("libreoffice")

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="scorvane-sites-")
        self.write("teams.csv", "Team,Short name\r\n" +
                   "".join("%s,%s\r\n" % team for team in TEAMS))
        self.write("picks.csv", PICKS)
        self.make_pool("pool")

    def make_pool(self, folder):
        self.run_command("create", "--dir", folder, "--name", "WEEK", "teams.csv", "picks.csv")

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def write(self, name, text):
        with open(os.path.join(self.work, name), "w", encoding="utf-8", newline="") as file:
            file.write(text)
        return name

    def saved_by_spreadsheet(self, name, rows, separator=","):
        """The rows as a spreadsheet program saves the sheet as CSV: `name` in the scratch
        folder."""
        if not self.office:
            self.skipTest("no spreadsheet program (scripts/install-deps.sh installs LibreOffice)")
        stem = os.path.splitext(name)[0]
        sheets = os.path.join(self.work, "sheets")
        os.makedirs(sheets, exist_ok=True)
        with open(os.path.join(sheets, stem + ".fods"), "w", encoding="utf-8") as file:
            file.write(flat_sheet(rows))
        # A profile of its own, so that runs beside each other do not share one.
        profile = "file://" + os.path.join(self.work, "office-profile")
        subprocess.run([self.office, "-env:UserInstallation=" + profile, "--headless",
                        "--convert-to", "csv:Text - txt - csv (StarCalc):%d,34,76,1" % ord(separator),
                        "--outdir", self.work, os.path.join(sheets, stem + ".fods")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)
        with open(os.path.join(self.work, stem + ".csv"), "rb") as file:
            return file.read()

    def run_command(self, *arguments, status=0):
        result = subprocess.run([POOL_COMMAND, *arguments], cwd=self.work, capture_output=True,
                                text=True, timeout=60)
        self.assertEqual(result.returncode, status, result.stdout + result.stderr)
        return result.stdout, result.stderr

    def results(self, folder="pool"):
        """The stored results, as results lists them."""
        out, _ = self.run_command("results", "--dir", folder)
        return out

    def pool_files(self):
        folder = os.path.join(self.work, "pool")
        files = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as file:
                files[name] = file.read()
        return files


class TeamsNamedAsSitesShortenThem(Week):
    def test_enter_and_correct_take_a_word_or_the_start_of_a_name(self):
        out, _ = self.run_command("enter", "--dir", "pool", "1", "nashville")
        self.assertIn("game 1: stored Nashville Stars defeated Kansas City Kin", out)
        # "Kansas" is two teams of the pool, but one of game 2.
        out, _ = self.run_command("enter", "--dir", "pool", "2", "Kansas")
        self.assertIn("game 2: stored Kansas Wheat defeated Salt Lake City", out)
        out, _ = self.run_command("correct", "--dir", "pool", "1", "kansas c")
        self.assertIn("game 1: was Nashville Stars defeated Kansas City Kin, now Kansas City Kin "
                      "defeated Nashville Stars", out)

    def test_a_name_of_no_team_gets_the_nearest_suggested_and_changes_nothing(self):
        self.run_command("enter", "--dir", "pool", "1", "KCK")
        before = self.pool_files()
        cases = [
            (("correct", "--dir", "pool", "1", "Nashvile Stars"),
             '"Nashvile Stars" is neither team of game 1 (1 Kansas City Kin, 2 Nashville Stars) '
             'nor "tie"; did you mean Nashville Stars?'),
            (("enter", "--dir", "pool", "3", "Pinecrst"),
             '"Pinecrst" is neither team of game 3 (5 Pinecrest Elks, 6 Harbor Gulls) nor "tie"; '
             "did you mean Pinecrest Elks?"),
            (("enter", "--dir", "pool", "3", "Salt Lake"),
             '"Salt Lake" is team 4 (Salt Lake City) of game 2, not a team of game 3'),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                _, err = self.run_command(*arguments, status=1)
                self.assertIn(message, err)
                self.assertEqual(self.pool_files(), before)

    def test_the_odds_file_names_games_by_part_of_a_team(self):
        self.run_command("enter", "--dir", "pool", "1", "KCK")
        self.write("odds.csv", "Team,Odds\r\nwheat,62%\r\nGulls,0.3\r\n")
        out, _ = self.run_command("chances", "--dir", "pool", "--odds", "odds.csv")
        self.assertIn("row 2: game 2, Kansas Wheat 62.0%, Salt Lake City 38.0%", out)
        self.assertIn("row 3: game 3, Harbor Gulls 30.0%, Pinecrest Elks 70.0%", out)
        self.write("odds.csv", "Kansas,62%\r\n")
        _, err = self.run_command("chances", "--dir", "pool", "--odds", "odds.csv", status=1)
        self.assertIn('"Kansas" could be game 1 (Kansas City Kin v Nashville Stars) or game 2 '
                      "(Kansas Wheat v Salt Lake City)", err)
        self.write("odds.csv", "Harbor Gull,62%\r\nSalt Lake Cty,0.5\r\n")
        _, err = self.run_command("chances", "--dir", "pool", "--odds", "odds.csv", status=1)
        self.assertIn('row 2: "Salt Lake Cty" is no game of the pool; did you mean Salt Lake '
                      "City?", err)


class ScoresSheetsFromSites(Week):
    def test_a_sites_sheet_with_dates_times_status_and_venue_and_a_game_not_played(self):
        rows = [
            ["Date", "Time", "Home", "Away", "Home Score", "Away Score", "Status", "Venue"],
            ["date:2025-09-07", "time:PT13H00M00S", "Kansas City Kin", "Nashville Stars", 20,
             27, "Final", "Arrowhead Field, Kansas City"],
            ["date:2025-09-07", "time:PT16H25M00S", "Salt Lake City", "Kansas Wheat", 31, 31,
             "Final/OT", 'The "Dome"'],
            ["date:2025-09-08", "time:PT20H15M00S", "Pinecrest Elks", "Harbor Gulls", None, None,
             "Scheduled", "Pinecrest Park"],
        ]
        for folder, separator in [("pool", ","), ("semicolons", ";")]:
            with self.subTest(separator=separator):
                if folder != "pool":
                    self.make_pool(folder)
                sheet = self.saved_by_spreadsheet("scores.csv", rows, separator)
                # As the program saves it: every text quoted, numbers and dates bare.
                self.assertIn(b'"Arrowhead Field, Kansas City"', sheet)
                self.assertIn(('"Status"%s"Venue"\n' % separator).encode(), sheet)
                out, _ = self.run_command("enter", "--dir", folder, "--from", "scores.csv")
                self.assertEqual(out.splitlines()[:3], [
                    "row 2, game 1: stored Nashville Stars defeated Kansas City Kin",
                    "row 3, game 2: stored Kansas Wheat tied with Salt Lake City",
                    'row 4, game 3: its status is "Scheduled"; skipped'])
                results = self.results(folder)
                self.assertIn("Nashville Stars", results)
                self.assertNotIn("Pinecrest Elks", results)

    def test_a_sheet_without_headings_keeps_its_forms_and_skips_blank_scores(self):
        rows = [["nashville", 24, "Kansas City", 20], ["Pinecrest", None, "Harbor", None],
                ["Salt Lake City", 10, "Wheat", 13]]
        self.saved_by_spreadsheet("scores.csv", rows)
        out, _ = self.run_command("enter", "--dir", "pool", "--from", "scores.csv")
        self.assertEqual(out.splitlines()[:3], [
            "row 1, game 1: stored Nashville Stars defeated Kansas City Kin",
            "row 2, game 3: no score yet; skipped",
            "row 3, game 2: stored Kansas Wheat defeated Salt Lake City"])

    def test_a_sheet_of_each_teams_games_saved_with_semicolons_a_byte_order_mark_and_cr_lf(self):
        # What a spreadsheet program writes for "CSV UTF-8" where the decimal mark is a comma:
        # a byte order mark, semicolons, CR LF, quotes only around a field that needs them.
        self.write("scores.csv",
                   "\ufeffTeam;Opponent;Pts;Opp Pts;Venue\r\n"
                   "Kansas City Kin;Nashville Stars;20;27;\"Arrowhead; North\"\r\n"
                   "Nashville Stars;Kansas City Kin;27;20;\"Arrowhead; North\"\r\n"
                   "Pinecrest Elks;Harbor Gulls;14;17;Pinecrest Park\r\n"
                   "Harbor Gulls;Pinecrest Elks;17;14;Pinecrest Park\r\n"
                   ";;;;\r\n")
        out, _ = self.run_command("enter", "--dir", "pool", "--from", "scores.csv")
        self.assertEqual(out.splitlines()[:4], [
            "row 2, game 1: stored Nashville Stars defeated Kansas City Kin",
            "row 3, game 1: the same result as row 2; skipped",
            "row 4, game 3: stored Harbor Gulls defeated Pinecrest Elks",
            "row 5, game 3: the same result as row 4; skipped"])

    def test_a_sheet_that_cannot_be_read_is_refused_naming_its_row_and_nothing_is_stored(self):
        before = self.pool_files()
        cases = [
            ([["Home", "Away", "Home Score", "Away Score"], ["Kansas City Kin", "Nashvile", 3, 7]],
             'scores.csv, row 2: "Nashvile" is no team of the pool; did you mean Nashville '
             "Stars?"),
            ([["Home", "Away", "Home Score", "Away Score"], ["Pinecrest", "Harbor", 3, None]],
             'scores.csv, row 2: "" under D ("Away Score") is no points: a whole number from 0 '
             "to 999"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                self.saved_by_spreadsheet("scores.csv", rows)
                _, err = self.run_command("enter", "--dir", "pool", "--from", "scores.csv",
                                          status=1)
                self.assertIn(message, err)
                self.assertEqual(self.pool_files(), before)


if __name__ == "__main__":
    POOL_COMMAND = os.path.abspath(sys.argv.pop(1))
    unittest.main()
