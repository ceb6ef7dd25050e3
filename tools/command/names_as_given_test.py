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


if __name__ == "__main__":
    POOL_COMMAND = os.path.abspath(sys.argv.pop(1))
    unittest.main()
