"""Names as people spell them, through the real binary: a week whose teams and picks files, saved
as a spreadsheet program saves "CSV UTF-8" (a byte order mark, CR LF, quotes where a cell needs
them), hold names that the module's files cannot hold as given ("Kim Sørensen", a team name longer
than the module's 15 characters). create keeps them as given beside the pool and stores the closest
code page 437 spelling in the module's files; every subcommand that people read shows them as
given, and a pool made before the names file shows the module's names.

    names_as_given_test.py POOL_COMMAND"""

import csv
import io
import os
import subprocess
import sys
import tempfile
import unittest

POOL_COMMAND = None

TEAMS = [["Team", "Short name"],
         ["Jacksonville Jaguars", "JAX"], ["Tennessee Titans", "TEN"],
         ["Kansas City Chiefs", "KC"], ["Green Bay Packers", "GB"]]
PICKS = [["Participant", "Game 1", "Points 1", "Game 2", "Points 2"],
         ["Kim Sørensen", "Jacksonville Jaguars", "2", "Kansas City Chiefs", "1"],
         ["Łucja Wiśniewska", "TEN", "1", "Green Bay Packers", "2"],
         ["Ann Tremaine", "Tennessee Titans", "2", "KC", "1"]]


def spreadsheet_csv(rows):
    """The bytes a spreadsheet program saves as CSV UTF-8."""
    text = io.StringIO()
    csv.writer(text, dialect="excel").writerows(rows)
    return text.getvalue().encode("utf-8-sig")


class NamesAsGivenTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="scorvane-names-")
        self.root = self.scratch.name
        self.write("teams.csv", spreadsheet_csv(TEAMS))
        self.write("picks.csv", spreadsheet_csv(PICKS))

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, name, data):
        with open(os.path.join(self.root, name), "wb") as file:
            file.write(data)

    def read(self, *path):
        with open(os.path.join(self.root, *path), "rb") as file:
            return file.read()

    def run_command(self, *arguments, status=0):
        done = subprocess.run([POOL_COMMAND] + list(arguments), cwd=self.root,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, status, done.stderr)
        return done

    def create(self, folder="week", name="WEEK"):
        return self.run_command("create", "--dir", folder, "--name", name, "--title", "WEEK 1",
                                "teams.csv", "picks.csv")

    def test_create_keeps_the_names_as_given_and_the_module_their_closest_spelling(self):
        told = self.create().stderr
        self.assertIn('teams.csv, row 2, column A: the module shows "Jacksonville Jaguars" as '
                      '"Jacksonville Ja" (cut to the 15 characters its screens have room for)',
                      told)
        self.assertIn('picks.csv, row 2, column A: the module shows "Kim Sørensen" as "Kim '
                      'Sorensen" (spelt in the letters of code page 437)', told)
        self.assertIn('"Łucja Wiśniewska" as "Lucja Wisniewska"', told)
        self.assertNotIn("Ann Tremaine", told)
        dat = self.read("week", "WEEK.DAT").decode("cp437")
        self.assertIn('"Jacksonville Ja","JAX"', dat)
        self.assertIn('"Kim Sorensen",1,2,3,1', dat)
        self.assertIn('"Lucja Wisniewska",2,1,4,2', dat)
        names = self.read("week", "WEEK.NAM").decode("utf-8")
        self.assertIn('"Jacksonville Jaguars","JAX"', names)
        self.assertIn('"Kim Sørensen"', names)
        self.assertIn('"Łucja Wiśniewska"', names)

    def test_create_refuses_two_names_that_its_spelling_makes_one(self):
        self.write("picks.csv", spreadsheet_csv(PICKS + [["Kim Sorensen", "1", "2", "3", "1"]]))
        told = self.run_command("create", "--dir", "week", "teams.csv", "picks.csv",
                                status=1).stderr
        self.assertIn('picks.csv, row 5, column A: "Kim Sorensen" and the participant in row 2, '
                      '"Kim Sørensen", are both "Kim Sorensen" in the module', told)
        self.assertFalse(os.path.exists(os.path.join(self.root, "week")))

    def test_the_pick_forms_show_the_names_as_given(self):
        self.write("people.csv", spreadsheet_csv([["Participant", "Address"],
                                                  ["Kim Sørensen", "kim@example.org"]]))
        self.run_command("picks", "form", "--teams", "teams.csv", "--participants", "people.csv",
                         "--out", "forms")
        send = list(csv.reader(io.StringIO(self.read("forms", "send.csv").decode("utf-8-sig"))))
        self.assertEqual(send[1][0], "Kim Sørensen")
        form = self.read("forms", send[1][2]).decode("utf-8")
        self.assertIn("Kim Sørensen", form)
        self.assertIn("Jacksonville Jaguars", form)
        self.assertNotIn("Kim Sorensen", form)


    def enter_first_game(self, folder="week"):
        # Game 1 won by Jacksonville: by its short name, which the module's files hold whole.
        self.run_command("enter", "--dir", folder, "1", "JAX")

    def read_csv(self, *path):
        return list(csv.reader(io.StringIO(self.read(*path).decode("utf-8-sig"))))

    def test_export_shows_the_names_as_given_on_the_page_and_in_its_spreadsheets(self):
        self.create()
        self.enter_first_game()
        self.run_command("export", "--dir", "week", "--out", "out")
        page = self.read("out", "WEEK.html").decode("utf-8")
        for name in ["Kim Sørensen", "Łucja Wiśniewska", "Jacksonville Jaguars"]:
            self.assertIn(name, page)
        for module_name in ["Kim Sorensen", "Lucja Wisniewska", "Jacksonville Ja<", "Jacksonville Ja "]:
            self.assertNotIn(module_name, page)
        standings = self.read_csv("out", "WEEK-standings.csv")
        name = standings[0].index("Name")
        self.assertEqual(sorted(row[name] for row in standings[1:]),
                         ["Ann Tremaine", "Kim Sørensen", "Łucja Wiśniewska"])
        picks = self.read_csv("out", "WEEK-picks.csv")
        self.assertIn(["Kim Sørensen", "1", "Jacksonville Jaguars"], [row[:3] for row in picks])
        results = self.read_csv("out", "WEEK-results.csv")
        self.assertIn("Jacksonville Jaguars", results[1])
        self.assertIn("Tennessee Titans", results[1])

    def test_a_pool_made_before_the_names_file_shows_the_modules_names(self):
        self.create()
        self.enter_first_game()
        os.remove(os.path.join(self.root, "week", "WEEK.NAM"))
        self.run_command("export", "--dir", "week", "--out", "out")
        page = self.read("out", "WEEK.html").decode("utf-8")
        self.assertIn("Kim Sorensen", page)
        self.assertIn("Jacksonville Ja", page)
        self.assertNotIn("Kim Sørensen", page)
        self.assertIn("game 1: Jacksonville Ja defeated Tennessee Titan\n",
                      self.run_command("results", "--dir", "week").stdout)
        self.assertIn("Kim Sorensen", self.run_command("chances", "--dir", "week").stdout)

    def test_results_and_chances_tell_the_names_as_given(self):
        self.create()
        self.enter_first_game()
        self.assertEqual(self.run_command("results", "--dir", "week").stdout,
                         "game 1: Jacksonville Jaguars defeated Tennessee Titans\n")
        table = self.run_command("chances", "--dir", "week").stdout
        self.assertIn("Kim Sørensen", table)
        self.assertIn("Łucja Wiśniewska", table)
        self.assertNotIn("Kim Sorensen", table)
        spreadsheet = list(csv.reader(io.StringIO(
            self.run_command("chances", "--csv", "--dir", "week").stdout.lstrip("\ufeff"))))
        self.assertIn("Kim Sørensen", [cell for row in spreadsheet for cell in row])

    def test_season_matches_a_week_made_before_the_names_file_by_the_modules_spelling(self):
        # Week 1 as it was set up before the names file: the names as the module spells them.
        self.write("picks1.csv", spreadsheet_csv(
            [PICKS[0]] + [["Kim Sorensen", "JAX", "2", "KC", "1"],
                          ["Lucja Wisniewska", "TEN", "1", "GB", "2"]]))
        self.run_command("create", "--dir", "week1", "--title", "WEEK 1", "teams.csv", "picks1.csv")
        os.remove(os.path.join(self.root, "week1", "POOL.NAM"))
        self.create(folder="week2")
        self.run_command("season", "--out", "out", "week1", "week2")
        rows = self.read_csv("out", "season.csv")
        name = rows[0].index("Name")
        self.assertEqual(sorted(row[name] for row in rows[1:]),
                         ["Ann Tremaine", "Kim Sørensen", "Łucja Wiśniewska"])
        page = self.read("out", "season.html").decode("utf-8")
        self.assertIn("Kim Sørensen", page)
        self.assertNotIn("Kim Sorensen", page)


    def test_history_tells_the_changes_by_the_names_as_given(self):
        self.create()
        self.enter_first_game()
        told = self.run_command("history", "--dir", "week").stdout
        self.assertIn("game 1: Jacksonville Jaguars defeated Tennessee Titans", told)
        self.assertIn("    Kim Sørensen: ", told)
        self.assertNotIn("Kim Sorensen", told)
        self.assertNotIn("Jacksonville Ja ", told)

    def test_check_tells_a_names_file_that_disagrees_with_the_pool(self):
        self.create()
        self.assertIn("WEEK: the files agree", self.run_command("check", "--dir", "week").stdout)
        # Participant 1 renamed in .DAT by hand: the pages show .DAT's name, and check tells it.
        dat = os.path.join(self.root, "week", "WEEK.DAT")
        with open(dat, "rb") as file:
            renamed = file.read().replace(b'"Kim Sorensen"', b'"Kim Larsen"')
        with open(dat, "wb") as file:
            file.write(renamed)
        done = self.run_command("check", "--dir", "week", status=1)
        self.assertIn('WEEK.NAM: participant 1 is "Kim Sørensen" as given, but WEEK.DAT holds '
                      '"Kim Larsen", which pages and forms show instead', done.stdout)
        self.run_command("export", "--dir", "week", "--out", "out")
        page = self.read("out", "WEEK.html").decode("utf-8")
        self.assertIn("Kim Larsen", page)
        self.assertNotIn("Kim Sørensen", page)
        self.assertIn("Łucja Wiśniewska", page)
        # A names file cut short: check and every reader name it and say what to do.
        self.write(os.path.join("week", "WEEK.NAM"), b'4,3\r\n"Jacksonville Jaguars","JAX"\r\n')
        told = self.run_command("check", "--dir", "week", status=1).stdout
        self.assertIn("WEEK.NAM: ", told)
        refused = self.run_command("export", "--dir", "week", "--out", "out2", status=1).stderr
        self.assertIn("WEEK.NAM", refused)
        self.assertIn("or remove it: pages and forms then show the names as WEEK.DAT holds them",
                      refused)

    def test_gather_and_the_pick_sheet_take_the_names_as_given(self):
        self.write("people.csv", spreadsheet_csv([["Participant", "Address"],
                                                  ["Kim Sørensen", "kim@example.org"],
                                                  ["Ann Tremaine", "ann@example.org"]]))
        self.run_command("picks", "form", "--teams", "teams.csv", "--participants", "people.csv",
                         "--out", "forms")
        tokens = self.read_csv("forms", "tokens.csv")
        kim = tokens[1]
        self.assertEqual(kim[0], "Kim Sørensen")
        # The block the form saves, in the participant's name as the form shows it.
        block = ("--- BEGIN SCORVANE PICKS ---\n"
                 "Week: %s\nParticipant: Kim Sørensen\nToken: %s\n"
                 "Saved: 2027-01-03T12:00:00.000Z\n"
                 "Game 1: 2 points on team 1, Jacksonville Jaguars\n"
                 "Game 2: 1 point on team 3, Kansas City Chiefs\n"
                 "--- END SCORVANE PICKS ---\n") % (kim[2], kim[1])
        self.write("kim.txt", block.encode("utf-8"))
        # A picks file of gather's own: gather never replaces the typed picks.csv beside it.
        told = self.run_command("picks", "gather", "--forms", "forms", "-o", "gathered.csv",
                                "kim.txt").stdout
        self.assertIn("  Kim Sørensen (saved 2027-01-03 12:00", told)
        self.assertIn("  Ann Tremaine", told)
        self.assertEqual(self.read_csv("gathered.csv")[1][0], "Kim Sørensen")
        self.run_command("create", "--dir", "week", "teams.csv", "gathered.csv")
        self.assertIn("Kim Sørensen", self.run_command("chances", "--dir", "week").stdout)

        self.run_command("picks", "sheet", "--teams", "teams.csv", "--participants",
                         "people.csv", "-o", "sheet.pdf")
        text = subprocess.run(["pdftotext", os.path.join(self.root, "sheet.pdf"), "-"],
                              capture_output=True, text=True, check=True).stdout
        self.assertIn("Name: Kim Sørensen", text)
        self.assertIn("Jacksonville Jaguars", text)


    def test_enter_correct_and_undo_tell_the_names_as_given(self):
        self.create()
        told = self.run_command("enter", "--dir", "week", "1", "JAX").stdout
        self.assertIn("game 1: stored Jacksonville Jaguars defeated Tennessee Titans", told)
        self.assertIn("  Kim Sørensen: ", told)
        told = self.run_command("correct", "--dir", "week", "1", "TEN").stdout
        self.assertIn("game 1: was Jacksonville Jaguars defeated Tennessee Titans, now Tennessee "
                      "Titans defeated Jacksonville Jaguars", told)
        self.assertIn("  Kim Sørensen: 1 -> 3", told)
        told = self.run_command("undo", "--dir", "week").stdout
        self.assertIn("game 1: removed Tennessee Titans defeated Jacksonville Jaguars", told)
        self.assertNotIn("Jacksonville Ja ", told)


    def test_results_may_name_the_teams_as_shown(self):
        self.create()
        told = self.run_command("enter", "--dir", "week", "1", "Jacksonville Jaguars").stdout
        self.assertIn("game 1: stored Jacksonville Jaguars defeated Tennessee Titans", told)
        refused = self.run_command("enter", "--dir", "week", "2", "Kansas Chefs", status=1).stderr
        self.assertIn('"Kansas Chefs" is neither team of game 2 (3 Kansas City Chiefs, 4 Green Bay '
                      'Packers) nor "tie"; did you mean Kansas City Chiefs?', refused)
        told = self.run_command("correct", "--dir", "week", "1", "tennessee titans").stdout
        self.assertIn("now Tennessee Titans defeated Jacksonville Jaguars", told)
        # Odds and a scores sheet as a sports site names the teams, in full.
        self.write("odds.csv", spreadsheet_csv([["Team", "Chance"], ["Green Bay Packers", "70%"]]))
        table = self.run_command("chances", "--dir", "week", "--odds", "odds.csv").stdout
        self.assertIn("Green Bay Packers 70", table)
        self.write("scores.csv", spreadsheet_csv([["Home", "Pts", "Away", "Pts"],
                                                  ["Kansas City Chiefs", "17", "Green Bay Packers", "24"]]))
        told = self.run_command("enter", "--dir", "week", "--from", "scores.csv").stdout
        self.assertIn("game 2: stored Green Bay Packers defeated Kansas City Chiefs", told)


if __name__ == "__main__":
    POOL_COMMAND = os.path.abspath(sys.argv.pop(1))
    unittest.main()
