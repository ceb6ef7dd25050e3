"""picks gather and picks missing run as the operator runs them, on mails built by Python's email
package the way mail programs build them (attachments, base64 and quoted-printable bodies, other
character sets, HTML alternatives, forwards, mbox files and Maildir folders), and the picks file
they write read back by create.

    gather_mail_test.py POOL_COMMAND
POOL_COMMAND is scorvane-pool."""

import csv
import email.policy
import io
import mailbox
import os
import subprocess
import sys
import tempfile
import time
import unittest
from email.message import EmailMessage
from email.utils import format_datetime

POOL_COMMAND = None
TEAMS = ("Team,Short\r\nHarbor Gulls,HARB\r\nLakeside Otters,LAKE\r\nRedrock Miners,REDR\r\n"
         "Pinecrest Elks,PINE\r\nAshford Owls,ASHF\r\nBrayton Bisons,BRAY\r\n")
PEOPLE = ["Ann Tremaine", "Bea Okafor", "Isabel Núñez", "Carl Diaz", "Zoë Brandt"]
NOW = time.time()


def iso(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%S", time.gmtime(seconds)) + ".250Z"


class Week:
    """A week's forms made by picks form in a folder of its own, and blocks as its forms save
    them."""

    def __init__(self, folder, teams=TEAMS, people=PEOPLE, name="forms"):
        self.folder = folder
        self.forms = os.path.join(folder, name)
        write(os.path.join(folder, "teams.csv"), teams)
        write(os.path.join(folder, "people.csv"),
              "Participant,Address\r\n" + "".join(
                  "%s,%s@example.org\r\n" % (p, p.split()[0].lower()) for p in people))
        made = run(folder, "picks", "form", "--teams", "teams.csv", "--participants",
                   "people.csv", "--out", name, "--tiebreaker")
        assert made.returncode == 0, made.stderr
        with open(os.path.join(self.forms, "tokens.csv"), encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))[1:]
        self.tokens = {row[0]: row[1] for row in rows}
        self.id = rows[0][2]

    def block(self, name, picks=((1, 3), (3, 1), (5, 2)), saved=None, tiebreaker=41,
              participant=None, week=None):
        """The text a form saves: per game (team, points)."""
        lines = ["--- BEGIN SCORVANE PICKS ---", "Week: " + (week or self.id),
                 "Participant: " + (participant or name), "Token: " + self.tokens[name],
                 "Saved: " + (saved or iso(NOW - 3600))]
        for game, (team, points) in enumerate(picks, 1):
            lines.append("Game %d: %d point%s on team %d, Team %d" %
                         (game, points, "" if points == 1 else "s", team, team))
        lines.append("Tiebreaker: %d" % tiebreaker)
        lines.append("--- END SCORVANE PICKS ---")
        return "\r\n".join(lines) + "\r\n"


def write(path, text, mode="w"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8", "newline": ""})) as f:
        f.write(text)


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def run(folder, *arguments):
    return subprocess.run([POOL_COMMAND] + list(arguments), cwd=folder, capture_output=True,
                          text=True, env=dict(os.environ, TZ="UTC"))


def mail(sender, subject="my picks", date=None):
    message = EmailMessage()
    message["From"] = "%s <%s@example.org>" % (sender, sender.split()[0].lower())
    message["To"] = "Pool operator <pool@example.org>"
    message["Subject"] = subject
    message["Date"] = format_datetime(date or email.utils.localtime(), usegmt=False) \
        if not isinstance(date, str) else date
    return message


def save(folder, name, message):
    path = os.path.join(folder, name)
    write(path, message.as_bytes(policy=email.policy.SMTP), "wb")
    return name


def picks_rows(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.reader(f))


class MailAsItIsSent(unittest.TestCase):
    """Every mail a mail program sends with the picks in it is read; picks.csv has each."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.dir = self.scratch.name
        self.week = Week(self.dir)

    def tearDown(self):
        self.scratch.cleanup()

    def gather(self, *files, expect=0):
        done = run(self.dir, "picks", "gather", "--forms", "forms", "-o", "picks.csv", *files)
        self.assertEqual(done.returncode, expect, done.stdout + done.stderr)
        return done

    def test_each_way_a_mail_program_sends_the_picks(self):
        week = self.week
        cases = {}
        # The saved file attached, as the form tells the participant to do: base64.
        m = mail("Ann Tremaine")
        m.set_content("Here are my picks, see the attachment.")
        m.add_attachment(week.block("Ann Tremaine").encode(), maintype="application",
                         subtype="octet-stream",
                         filename="picks-ann-tremaine-week-three-of-the-office-pool.txt")
        cases["an attachment, its long name folded"] = ("ann.eml", m, "Ann Tremaine")
        # The text itself sent base64.
        m = mail("Bea Okafor")
        m.set_content("Picks:\n" + week.block("Bea Okafor"), charset="utf-8", cte="base64")
        cases["a base64 text"] = ("bea.eml", m, "Bea Okafor")
        # ISO-8859-1 quoted-printable, as many mail programs still send.
        m = mail("Isabel Núñez")
        m.set_content("Mis picks:\n" + week.block("Isabel Núñez"), charset="iso-8859-1",
                      cte="quoted-printable")
        cases["ISO-8859-1 quoted-printable"] = ("isabel.eml", m, "Isabel Núñez")
        # The block pasted into a rich-text mail, with a plain alternative that lacks it.
        m = mail("Carl Diaz")
        m.set_content("This mail is best read as HTML.")
        html = "<html><body><div dir='ltr'>" + "".join(
            "<div>%s</div>" % line.replace(" ", "&nbsp;", 1) if line.startswith("Game") else
            line + "<br>\n" for line in week.block("Carl Diaz").split("\r\n")) + "</div></body></html>"
        m.add_alternative(html, subtype="html")
        cases["an HTML alternative"] = ("carl.eml", m, "Carl Diaz")
        # A forward of the mail that had the attachment, in windows-1252, nested in a mixed mail.
        inner = mail("Zoë Brandt", date="Sun, 07 Sep 2025 18:25:10 +0000")
        inner.set_content("Voilà, Zoë\n")
        inner.add_alternative("<p>Voil&agrave;, Zo&euml;</p>", subtype="html")
        inner.add_attachment(week.block("Zoë Brandt").encode("cp1252"), maintype="text",
                             subtype="plain", filename="picks-zoe-brandt.txt")
        inner.get_payload()[1].set_param("charset", "windows-1252")
        outer = mail("Zoë Brandt", subject="Fwd: my picks")
        outer.set_content("Forwarding my picks from my other address.")
        outer.add_attachment(inner)
        cases["a forward, nested parts, windows-1252"] = ("zoe.eml", outer, "Zoë Brandt")

        for name, (file, message, participant) in cases.items():
            with self.subTest(name):
                save(self.dir, file, message)
                done = self.gather(file)
                rows = picks_rows(os.path.join(self.dir, "picks.csv"))
                self.assertEqual([row[0] for row in rows[1:]], [participant], done.stdout)
                self.assertEqual(rows[1][1:], ["1", "3", "3", "1", "5", "2", "41"])

    def test_an_html_only_mail_with_entities(self):
        m = mail("Isabel Núñez")
        block = self.week.block("Isabel Núñez")
        html = "<p>" + block.replace("Núñez", "N&uacute;&ntilde;ez").replace(
            "\r\n", "<br>\r\n").replace(": ", ":&nbsp;") + "</p>"
        m.set_content(html, subtype="html", charset="utf-8", cte="quoted-printable")
        self.gather(save(self.dir, "html.eml", m))
        self.assertEqual(picks_rows(os.path.join(self.dir, "picks.csv"))[1][0], "Isabel Núñez")

    def test_saved_files_in_other_encodings(self):
        block = self.week.block("Ann Tremaine")
        write(os.path.join(self.dir, "bom.txt"), b"\xef\xbb\xbf" + block.encode(), "wb")
        write(os.path.join(self.dir, "utf16.txt"), self.week.block("Bea Okafor").encode("utf-16"),
              "wb")
        done = self.gather("bom.txt", "utf16.txt")
        names = [row[0] for row in picks_rows(os.path.join(self.dir, "picks.csv"))[1:]]
        self.assertEqual(names, ["Ann Tremaine", "Bea Okafor"], done.stdout)

    def test_a_refusal_shows_the_name_as_text(self):
        # Isabel's token under another name, in an ISO-8859-1 mail.
        m = mail("Isabel Núñez")
        m.set_content(self.week.block("Ann Tremaine", participant="Isabel Núñez"),
                      charset="iso-8859-1", cte="quoted-printable")
        done = self.gather(save(self.dir, "wrong.eml", m), expect=1)
        self.assertIn('wrong.eml: the picks are in the name of "Isabel Núñez", but the token is '
                      "the one of Ann Tremaine's form", done.stderr)

    def test_mbox_and_maildir(self):
        box = mailbox.mbox(os.path.join(self.dir, "inbox.mbox"))
        maildir = mailbox.Maildir(os.path.join(self.dir, "Mail"), create=True)
        for person, target in (("Ann Tremaine", box), ("Bea Okafor", box),
                               ("Isabel Núñez", maildir), ("Carl Diaz", maildir)):
            m = mail(person)
            m.set_content("From the start of the line: my picks\n")
            m.add_attachment(self.week.block(person).encode(), maintype="application",
                             subtype="octet-stream", filename="picks.txt")
            target.add(m)
        chatter = mail("Dana Lee", subject="lunch?")
        chatter.set_content("Lunch on Sunday?\n")
        box.add(chatter)
        box.close()
        maildir.close()
        done = self.gather("inbox.mbox", "Mail")
        names = [row[0] for row in picks_rows(os.path.join(self.dir, "picks.csv"))[1:]]
        self.assertEqual(names, ["Ann Tremaine", "Bea Okafor", "Isabel Núñez", "Carl Diaz"])
        self.assertIn("inbox.mbox, mail 3 (From: Dana Lee <dana@example.org>): holds no picks",
                      done.stdout)
        # A mail folder without a mail of picks is refused, as a file without picks is.
        chatter_only = mailbox.Maildir(os.path.join(self.dir, "Chatter"), create=True)
        chatter_only.add(chatter)
        chatter_only.close()
        refused = self.gather("Chatter", expect=1)
        self.assertIn("Chatter: holds no mail with picks", refused.stderr)


class GatheringAsAnOperatorWorks(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.dir = self.scratch.name
        self.week = Week(self.dir)
        for person in ("Ann Tremaine", "Bea Okafor"):
            m = mail(person, date=email.utils.formatdate(NOW - 3000, localtime=True))
            m.set_content("My picks")
            m.add_attachment(self.week.block(person).encode(), maintype="application",
                             subtype="octet-stream", filename="picks.txt")
            save(self.dir, person.split()[0].lower() + ".eml", m)

    def tearDown(self):
        self.scratch.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def gather(self, *arguments):
        return run(self.dir, "picks", "gather", "--forms", "forms", *arguments)

    def test_one_bad_file_does_not_block_the_rest(self):
        last = Week(self.dir, name="last-week")
        write(self.path("stale.txt"), last.block("Carl Diaz"))
        done = self.gather("-o", "picks.csv", "ann.eml", "stale.txt", "bea.eml")
        self.assertEqual(done.returncode, 3, done.stderr)
        self.assertIn("stale.txt: the picks are from the forms of another week", done.stderr)
        self.assertIn("1 was refused", done.stderr)
        self.assertEqual([r[0] for r in picks_rows(self.path("picks.csv"))[1:]],
                         ["Ann Tremaine", "Bea Okafor"])
        strict = self.gather("--strict", "-o", "strict.csv", "ann.eml", "stale.txt", "bea.eml")
        self.assertEqual(strict.returncode, 1)
        self.assertIn("1 file was refused; nothing was written", strict.stderr)
        self.assertFalse(os.path.exists(self.path("strict.csv")))

    def test_a_served_block_and_a_mailed_one_of_one_participant_are_told(self):
        # Ann saved through her link after she mailed her picks; Bea mailed after she saved.
        forms = {row[0]: row[2] for row in picks_rows(self.path("forms/send.csv"))[1:]}
        os.mkdir(self.path("forms/served"))
        served = {person: "forms/served/" + forms[person][:-len(".html")] + ".txt"
                  for person in ("Ann Tremaine", "Bea Okafor")}
        write(self.path(served["Ann Tremaine"]),
              self.week.block("Ann Tremaine", saved=iso(NOW - 600), tiebreaker=44))
        write(self.path(served["Bea Okafor"]),
              self.week.block("Bea Okafor", saved=iso(NOW - 7200), tiebreaker=45))
        done = self.gather("-o", "picks.csv", "ann.eml", "bea.eml")
        self.assertEqual(done.returncode, 0, done.stderr)
        shown = lambda seconds: time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds))
        self.assertIn("Ann Tremaine sent picks 2 times: the latest count (saved %s in %s), not "
                      "the earlier (saved %s in ann.eml" % (shown(NOW - 600), served["Ann Tremaine"],
                                                            shown(NOW - 3600)), done.stdout)
        self.assertIn("Bea Okafor sent picks 2 times: the latest count (saved %s in bea.eml"
                      % shown(NOW - 3600), done.stdout)
        self.assertIn("not the earlier (saved %s in %s)" % (shown(NOW - 7200),
                                                            served["Bea Okafor"]), done.stdout)
        self.assertEqual([(r[0], r[-1]) for r in picks_rows(self.path("picks.csv"))[1:]],
                         [("Ann Tremaine", "44"), ("Bea Okafor", "41")])

    def test_a_typed_row_beside_the_mails_and_a_picks_file_never_replaced_unasked(self):
        write(self.path("typed.csv"), "Participant,Game 1,Points 1,Game 2,Points 2,Game 3,"
              "Points 3,Tiebreaker\r\nCarl Diaz,Lakeside Otters,1,PINE,2,5,3,38\r\n"
              "Bea Okafor,1,3,3,2,5,1,40\r\n")
        done = self.gather("-o", "picks.csv", "--typed", "typed.csv", "ann.eml", "bea.eml")
        self.assertEqual(done.returncode, 0, done.stderr)
        rows = picks_rows(self.path("picks.csv"))
        self.assertEqual(rows[1:], [["Ann Tremaine", "1", "3", "3", "1", "5", "2", "41"],
                                    ["Bea Okafor", "1", "3", "3", "2", "5", "1", "40"],
                                    ["Carl Diaz", "2", "1", "4", "2", "5", "3", "38"]])
        self.assertIn("Bea Okafor has a typed row (typed.csv, row 3) and mailed picks", done.stdout)
        # A late mail gathered again, the typed rows given again: the file is gather's own.
        again = self.gather("-o", "picks.csv", "--typed", "typed.csv", "ann.eml", "bea.eml")
        self.assertEqual(again.returncode, 0, again.stderr)
        # The operator types a row into the picks file itself: gather no longer replaces it.
        with open(self.path("picks.csv"), "a", encoding="utf-8", newline="") as f:
            f.write("Isabel Núñez,2,1,3,2,6,3,50\r\n")
        before = read(self.path("picks.csv"))
        refused = self.gather("-o", "picks.csv", "ann.eml", "bea.eml")
        self.assertEqual(refused.returncode, 1)
        self.assertIn("picks.csv holds rows that gather did not write (row 5 (Isabel Núñez))",
                      refused.stderr)
        self.assertEqual(read(self.path("picks.csv")), before)
        # A typed file that create would refuse is refused as create refuses it.
        write(self.path("bad.csv"), "Participant,Game 1,Points 1,Game 2,Points 2,Game 3,"
              "Points 3\r\nDana,Harbour Gulls,1,3,2,5,3\r\n")
        bad = self.gather("-o", "other.csv", "--typed", "bad.csv", "ann.eml")
        self.assertEqual(bad.returncode, 1)
        self.assertIn('bad.csv, row 2, column B: "Harbour Gulls" is not a team of game 1', bad.stderr)
        self.assertIn("did you mean Harbor Gulls?", bad.stderr)

    def test_an_output_that_is_one_of_the_inputs_is_refused_untouched(self):
        for output in ("forms/tokens.csv", "forms/teams.csv", "ann.eml", "forms/send.csv"):
            with self.subTest(output):
                before = read(self.path(output))
                done = self.gather("-o", output, "ann.eml", "bea.eml")
                self.assertEqual(done.returncode, 1)
                self.assertIn("one of gather's own inputs; nothing was touched", done.stderr)
                self.assertEqual(read(self.path(output)), before)

    def test_teams_named_by_digits_are_written_as_create_reads_them(self):
        folder = os.path.join(self.dir, "digits")
        os.mkdir(folder)
        week = Week(folder, teams="Team,Short\r\n2,TWO\r\n1,ONE\r\nRedrock Miners,REDR\r\n"
                    "Pinecrest Elks,PINE\r\n", people=["Ann Tremaine"])
        write(os.path.join(folder, "ann.txt"), week.block("Ann Tremaine", picks=((2, 1), (3, 2))))
        done = run(folder, "picks", "gather", "--forms", "forms", "-o", "picks.csv", "ann.txt")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(picks_rows(os.path.join(folder, "picks.csv"))[1],
                         ["Ann Tremaine", "#2", "1", "#3", "2", "41"])
        created = run(folder, "create", "--dir", "pool", "--name", "DIGITS", "teams.csv",
                      "picks.csv")
        self.assertEqual(created.returncode, 0, created.stderr)

    def test_late_picks_and_times_to_the_second(self):
        deadline = NOW - 1800
        deadline_text = time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(deadline))
        write(self.path("carl.txt"), self.week.block("Carl Diaz", saved=iso(deadline + 65)))
        m = mail("Isabel Núñez", date=email.utils.formatdate(deadline + 600, localtime=True))
        m.set_content(self.week.block("Isabel Núñez", saved=iso(deadline - 60)))
        save(self.dir, "isabel.eml", m)
        write(self.path("future.txt"), self.week.block("Zoë Brandt", saved=iso(NOW + 86400)))
        done = self.gather("-o", "picks.csv", "--deadline", deadline_text, "ann.eml", "bea.eml",
                           "carl.txt", "isabel.eml", "future.txt")
        self.assertEqual(done.returncode, 3, done.stderr)
        shown = lambda seconds: time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(seconds))
        self.assertIn("carl.txt: the picks are late: saved %s, after the deadline %s (--late keep "
                      "counts them)" % (shown(deadline + 65), shown(deadline)), done.stderr)
        self.assertIn("isabel.eml: the picks are late: saved %s, mailed %s, after the deadline"
                      % (shown(deadline - 60), shown(deadline + 600)), done.stderr)
        self.assertIn("future.txt: the picks were saved %s, which is later than now"
                      % shown(NOW + 86400), done.stderr)
        self.assertEqual([r[0] for r in picks_rows(self.path("picks.csv"))[1:]],
                         ["Ann Tremaine", "Bea Okafor"])
        kept = self.gather("-o", "kept.csv", "--deadline", deadline_text, "--late", "keep",
                           "carl.txt", "isabel.eml")
        self.assertEqual(kept.returncode, 0, kept.stderr)
        self.assertIn("carl.txt: the picks are late", kept.stdout)
        self.assertEqual([r[0] for r in picks_rows(self.path("kept.csv"))[1:]],
                         ["Isabel Núñez", "Carl Diaz"])
        # Two saved within one minute are told apart.
        write(self.path("first.txt"), self.week.block("Carl Diaz", saved=iso(NOW - 600)))
        write(self.path("second.txt"), self.week.block("Carl Diaz", saved=iso(NOW - 570),
                                                       tiebreaker=44))
        twice = self.gather("-o", "twice.csv", "first.txt", "second.txt")
        self.assertIn("the latest count (saved %s in second.txt), not the earlier (saved %s in "
                      "first.txt)" % (shown(NOW - 570), shown(NOW - 600)), twice.stdout)

    def test_who_is_missing_and_a_rule_for_them(self):
        done = run(self.dir, "picks", "missing", "--forms", "forms", "ann.eml", "bea.eml")
        self.assertEqual(done.returncode, 0, done.stderr)
        send = picks_rows(self.path("forms/send.csv"))
        self.assertEqual(list(csv.reader(io.StringIO(done.stdout))), [send[0]] + send[3:])
        self.assertEqual([row[0] for row in send[3:]], ["Isabel Núñez", "Carl Diaz", "Zoë Brandt"])
        # Game 1's second team 70 %, game 2's first 69.3 % (gives 7 points), game 3's first
        # 58.5 % (gives 3): the most points on game 1.
        write(self.path("odds.csv"), "Game,Team\r\n1,30%\r\nRedrock Miners,-7\r\n3,-3\r\n")
        cases = {
            "first-teams": ["1", "3", "3", "2", "5", "1", ""],
            "favourites": ["2", "3", "3", "2", "5", "1", ""],
        }
        for rule, row in cases.items():
            with self.subTest(rule):
                out = "filled-%s.csv" % rule
                done = self.gather("-o", out, "--missing", rule, "--odds", "odds.csv",
                                   "ann.eml", "bea.eml")
                self.assertEqual(done.returncode, 0, done.stderr)
                rows = picks_rows(self.path(out))
                self.assertEqual(rows[0][-1], "Filled by")
                self.assertEqual(rows[3][0:8], ["Isabel Núñez"] + row)
                created = run(self.dir, "create", "--dir", "pool-" + rule, "--name", "WEEK",
                              "teams.csv", out)
                self.assertEqual(created.returncode, 0, created.stderr)
                self.assertIn("Picks filled by a rule, for 3 participants who sent none: Isabel "
                              "Núñez (%s), Carl Diaz" % rows[3][8], created.stdout)
        no_odds = self.gather("-o", "x.csv", "--missing", "favourites", "ann.eml")
        self.assertEqual(no_odds.returncode, 1)
        self.assertIn("--odds FILE", no_odds.stderr)


if __name__ == "__main__":
    POOL_COMMAND = os.path.abspath(sys.argv.pop(1))
    unittest.main()
