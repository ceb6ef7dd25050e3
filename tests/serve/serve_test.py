"""scorvane-pool serve as a participant's browser and a hostile client meet it: through raw
sockets (every bound and refusal, each leaving what is stored as it was), SIGKILL right after a
save, SIGTERM with a request under way, a second service on the same forms folder, games locking
at kickoffs set seconds ahead and a week locking at its deadline, the week's page once the pool is
made and a result entered, and the service behind a real nginx and a real Caddy.

    serve_test.py POOL_COMMAND TEAMS_CSV"""

import fcntl
import os
import re
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

POOL_COMMAND = TEAMS = None


def iso(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(seconds))


def teams_with_kickoffs(kickoffs):
    """The sample's teams, game g kicking off at kickoffs[g - 1] (seconds since 1970)."""
    with open(TEAMS, encoding="utf-8") as teams:
        rows = teams.read().splitlines()
    out = [rows[0] + ",Kickoff"]
    for i, row in enumerate(rows[1:]):
        game = i // 2
        out.append(row + "," + (iso(kickoffs[game]) if i % 2 == 0 else ""))
    return "\r\n".join(out) + "\r\n"


class Served:
    """A service started on a forms folder, its port read from what it prints."""

    def __init__(self, work, forms, extra=(), prefix=()):
        self.traced = bool(prefix)
        self.process = subprocess.Popen(
            [*prefix, POOL_COMMAND, "serve", "--listen", "127.0.0.1:0", "--forms", forms, "--dir",
             os.path.join(work, "pool"), *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not match:
            self.process.kill()
            raise AssertionError("serve did not start: %r %r" % (line, self.process.stderr.read()))
        self.port = int(match.group(1))

    def stop(self, sig=signal.SIGTERM):
        """Signals the service (under a tracer, the tracer's child), then waits for its end."""
        if self.process.poll() is None:
            target = self.process.pid
            if self.traced:
                with open("/proc/%d/task/%d/children" % (target, target)) as children:
                    found = children.read().split()
                target = int(found[0]) if found else target
            try:
                os.kill(target, sig)
            except ProcessLookupError:
                pass  # it ended meanwhile (a kill point reached)
        status = self.process.wait(timeout=30)
        self.process.stdout.close()
        self.process.stderr.close()
        return status


def exchange(port, data, timeout=15, pause_after=None, tls=None):
    """Sends raw bytes (through TLS, given its context), returns (status, headers, body) of the
    answer, or None when closed."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as plain, \
            (tls.wrap_socket(plain, server_hostname="127.0.0.1") if tls else plain) as s:
        s.sendall(data)
        if pause_after is not None:
            time.sleep(pause_after)
        chunks = []
        try:
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                chunks.append(chunk)
                if b"\r\n\r\n" in b"".join(chunks):
                    head, _, rest = b"".join(chunks).partition(b"\r\n\r\n")
                    length = re.search(rb"(?i)content-length: *(\d+)", head)
                    if length and len(rest) >= int(length.group(1)):
                        break
        except (ConnectionResetError, socket.timeout):
            pass
    raw = b"".join(chunks)
    if not raw:
        return None
    head, _, body = raw.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split()[1])
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.setdefault(name.strip().lower(), []).append(value.strip())
    return status, headers, body.decode("utf-8", "replace")


def request(port, method, path, body=b"", headers=None, origin="default", tls=None):
    headers = dict(headers or {})
    if origin == "default":
        origin = "http://127.0.0.1:%d" % port
    if origin is not None:
        headers.setdefault("Origin", origin)
    if method == "POST":
        headers.setdefault("Content-Type", "application/x-www-form-urlencoded")
        headers.setdefault("Content-Length", str(len(body)))
    text = "%s %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n" % (method, path, port)
    text += "".join("%s: %s\r\n" % item for item in headers.items())
    return exchange(port, text.encode() + b"\r\n" + body, tls=tls)


def picks_body(games, first_points=None, winners=None, tiebreaker=None, skip=()):
    """Every game's winner (its first team unless told) and points, game 1 the most."""
    fields = []
    for game in range(1, games + 1):
        if game in skip:
            continue
        winner = (winners or {}).get(game, 2 * game - 1)
        points = (first_points or {}).get(game, games + 1 - game)
        fields += [("winner-%d" % game, winner), ("points-%d" % game, points)]
    if tiebreaker is not None:
        fields.append(("tiebreaker", tiebreaker))
    return urllib.parse.urlencode(fields).encode()


class ServedWeek(unittest.TestCase):
    """A week's forms in a temporary folder, and the services started on them."""
    GAMES = 14

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.work = self.temp.name
        os.mkdir(os.path.join(self.work, "pool"))
        with open(os.path.join(self.work, "people.csv"), "w") as people:
            people.write("Participant,Address\r\nAnn Tremaine,ann@example.org\r\nBea Okafor,\r\n")
        self.services = []

    def tearDown(self):
        for service in self.services:
            service.stop(signal.SIGKILL)
        self.temp.cleanup()

    def make_forms(self, kickoffs=None, deadline=None):
        """Forms of a week whose games lock at their kickoffs, or, given a deadline, of a week
        without kickoffs that locks as one at it (and asks for a tiebreaker)."""
        teams = os.path.join(self.work, "teams.csv")
        if kickoffs is None and deadline is None:
            kickoffs = [time.time() + 3600] * self.GAMES
        with open(teams, "w", encoding="utf-8") as out:
            if deadline is None:
                out.write(teams_with_kickoffs(kickoffs))
            else:
                with open(TEAMS, encoding="utf-8") as sample:
                    out.write(sample.read())
        forms = os.path.join(self.work, "week")
        command = [POOL_COMMAND, "picks", "form", "--teams", teams, "--participants",
                   os.path.join(self.work, "people.csv"), "--out", forms, "--title",
                   "OFFICE POOL, WEEK 3", "--base-url", "http://127.0.0.1:1/"]
        if deadline is not None:
            command += ["--deadline", iso(deadline), "--tiebreaker"]
        subprocess.run(command, check=True, capture_output=True)
        with open(os.path.join(forms, "tokens.csv"), newline="") as tokens_file:
            tokens = tokens_file.read().split("\r\n")[1:3]
        self.tokens = [row.split(",")[1] for row in tokens]
        return forms

    def serve(self, forms, extra=()):
        service = Served(self.work, forms, extra)
        self.services.append(service)
        return service

    @staticmethod
    def served_name(forms, participant="Ann Tremaine"):
        # Kept under the name of the participant's form, whose random part send.csv tells.
        with open(os.path.join(forms, "send.csv"), encoding="utf-8", newline="") as send:
            rows = [row.split(",") for row in send.read().split("\r\n")[1:]]
        form = next(row[2] for row in rows if row[0] == participant)
        return form[:-len(".html")] + ".txt"

    def stored(self, forms, participant="Ann Tremaine"):
        path = os.path.join(forms, "served", self.served_name(forms, participant))
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8", newline="") as served:
            return served.read()



class ServeTest(ServedWeek):
    def test_a_participant_saves_and_changes_picks_through_their_link(self):
        forms = self.make_forms()
        service = self.serve(forms)
        status, headers, body = request(service.port, "GET", "/")
        self.assertEqual(status, 200)
        self.assertIn("0 of 2 participants have picked", body)
        link = "/p/" + self.tokens[0]
        status, headers, body = request(service.port, "GET", link, origin=None)
        self.assertEqual(status, 200)
        self.assertEqual(headers["referrer-policy"], ["no-referrer"])
        self.assertIn("form-action 'self'", headers["content-security-policy"][0])
        self.assertEqual(headers["cache-control"], ["no-store"])
        self.assertNotIn("set-cookie", headers)
        self.assertIn("Nothing stored yet", body)
        self.assertIn("Ann Tremaine", body)

        before = time.time()
        status, _, body = request(service.port, "POST", link, picks_body(self.GAMES))
        self.assertEqual(status, 200, body)
        self.assertIn("your picks are stored", body)
        saved = self.stored(forms)
        self.assertIn("Participant: Ann Tremaine", saved)
        self.assertIn("Game 1: 14 points on team 1, Harbor Gulls", saved)
        moment = re.search(r"Saved: (\S+)", saved).group(1)
        self.assertLessEqual(abs(time.mktime(time.strptime(moment[:19], "%Y-%m-%dT%H:%M:%S"))
                                 - time.timezone - before), 2)
        # The page shows what is stored and when, to the second.
        status, _, body = request(service.port, "GET", link, origin=None)
        self.assertIn("Stored: your picks as saved at %s %s UTC" % (moment[:10], moment[11:19]),
                      body)
        self.assertRegex(body, r'name="winner-1" value="1" checked')
        # A change: game 2 to its second team, and points swapped between games 1 and 2.
        status, _, body = request(service.port, "POST", link, picks_body(
            self.GAMES, first_points={1: 13, 2: 14}, winners={2: 4}))
        self.assertEqual(status, 200, body)
        self.assertIn("Game 2: 14 points on team 4", self.stored(forms))
        status, _, body = request(service.port, "GET", "/")
        self.assertIn("1 of 2 participants have picked", body)
        # Another participant's link shows nothing of Ann's.
        status, _, body = request(service.port, "GET", "/p/" + self.tokens[1], origin=None)
        self.assertIn("Nothing stored yet", body)
        self.assertNotIn("Ann Tremaine", body)

    def test_every_refusal_is_a_clear_status_and_changes_nothing(self):
        forms = self.make_forms()
        service = self.serve(forms)
        link = "/p/" + self.tokens[0]
        self.assertEqual(request(service.port, "POST", link, picks_body(self.GAMES))[0], 200)
        kept = self.stored(forms)
        port = service.port
        big = picks_body(self.GAMES) + b"&x=" + b"y" * 5000
        head = "POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: http://127.0.0.1:%d\r\n" % (
            link, port, port)
        form_type = "Content-Type: application/x-www-form-urlencoded\r\n"
        changed = picks_body(self.GAMES, winners={1: 2})
        cases = [
            ("another site's origin", request, ("POST", link, changed),
             {"origin": "https://evil.example"}, 403),
            ("no origin and no fetch site", request, ("POST", link, changed), {"origin": None},
             403),
            ("a cross-site fetch", request, ("POST", link, changed),
             {"headers": {"Sec-Fetch-Site": "cross-site"}}, 403),
            ("a null origin without the fetch site", request, ("POST", link, changed),
             {"origin": "null"}, 403),
            ("a null origin from another site", request, ("POST", link, changed),
             {"origin": "null", "headers": {"Sec-Fetch-Site": "same-site"}}, 403),
            ("not a form", request, ("POST", link, changed),
             {"headers": {"Content-Type": "text/plain"}}, 415),
            ("a body too large, told", request, ("POST", link, big), {}, 413),
            ("a body too large, chunked", exchange,
             ((head + form_type + "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
               + "1388\r\n" + "a" * 5000 + "\r\n0\r\n\r\n").encode(),), {}, 413),
            ("a header too large", exchange,
             (("GET / HTTP/1.1\r\nHost: x\r\nX-Padding: %s\r\n\r\n" % ("p" * 20000)).encode(),),
             {}, (413, 431)),
            ("another method", request, ("PUT", link), {}, 405),
            ("a value twice", request,
             ("POST", link, picks_body(self.GAMES, first_points={1: 13})), {}, 400),
            ("a game without a winner", request,
             ("POST", link, picks_body(self.GAMES, skip=(3,))), {}, 400),
            ("a team of another game", request,
             ("POST", link, picks_body(self.GAMES, winners={1: 3})), {}, 400),
            ("fields not encoded as a form", request, ("POST", link, b"winner-1=%zz"), {}, 400),
            ("an unknown token", request, ("GET", "/p/" + "0" * 32), {}, 404),
            ("a page that is not there", request, ("GET", "/tokens.csv"), {}, 404),
            ("the forms folder's files", request, ("GET", "/picks-ann-tremaine.html"), {}, 404),
            ("a path out of the folder", request, ("GET", "/../week/tokens.csv"), {}, (400, 404)),
        ]
        for name, send, arguments, options, expected in cases:
            with self.subTest(name):
                answer = send(port, *arguments, **options)
                self.assertIsNotNone(answer, "no answer")
                status, headers, body = answer
                self.assertIn(status, expected if isinstance(expected, tuple) else (expected,))
                self.assertNotIn("set-cookie", headers)
                if name != "a header too large":  # answered by the server library itself
                    self.assertEqual(headers.get("referrer-policy"), ["no-referrer"])
                    self.assertIn("default-src 'none'",
                                  headers.get("content-security-policy", [""])[0])
                if status == 400:
                    # Picks the form would not save: the participant's form again, saying why.
                    self.assertIn('id="answer" class="bad"', body)
                    self.assertIn("othing was saved", body)
                else:
                    self.assertLess(len(body), 2000)
                self.assertEqual(self.stored(forms), kept)
        # A missing page and an unknown token are answered alike.
        self.assertEqual(request(port, "GET", "/p/" + "1" * 32)[2], request(port, "GET", "/x")[2])
        # A request cut off mid-body stores nothing.
        with socket.create_connection(("127.0.0.1", port)) as cut:
            body = changed
            cut.sendall((head + form_type + "Content-Length: %d\r\n\r\n" % len(body)).encode()
                        + body[:len(body) // 2])
        time.sleep(0.5)
        self.assertEqual(self.stored(forms), kept)
        self.assertEqual(request(port, "GET", "/")[0], 200)

    def test_slow_clients_and_crowds_are_dropped(self):
        forms = self.make_forms()
        service = self.serve(forms)
        # A client that trickles its request a byte a second is dropped within the bound.
        start = time.time()
        with socket.create_connection(("127.0.0.1", service.port), timeout=30) as slow:
            closed = False
            for byte in b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + b"s" * 40:
                try:
                    slow.sendall(bytes([byte]))
                    slow.settimeout(1)
                    if slow.recv(1024) == b"":
                        closed = True
                        break
                except socket.timeout:
                    continue
                except (BrokenPipeError, ConnectionResetError):
                    closed = True
                    break
        self.assertTrue(closed)
        self.assertLess(time.time() - start, 14)
        # Connections from one address beyond the bound are closed at once.
        crowd = [socket.create_connection(("127.0.0.1", service.port)) for _ in range(40)]
        dropped = 0
        for s in crowd:
            s.settimeout(2)
            try:
                s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")
                if s.recv(1024) == b"":
                    dropped += 1
            except (ConnectionResetError, BrokenPipeError, socket.timeout):
                dropped += 1
        for s in crowd:
            s.close()
        self.assertGreaterEqual(dropped, 8)
        time.sleep(0.5)
        self.assertEqual(request(service.port, "GET", "/")[0], 200)

    def test_connections_in_all_are_bounded(self):
        # Behind a proxy every client comes from one address, so only the bound in all holds:
        # the service takes that many connections at once; the others are closed at once or wait,
        # unanswered, until one of those ends.
        forms = self.make_forms()
        service = self.serve(forms, ["--behind-proxy"])
        crowd = [socket.create_connection(("127.0.0.1", service.port)) for _ in range(560)]
        for s in crowd:
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n\r\n")

        def sort(sockets):
            """The sockets answered, those closed unanswered, and those still waiting."""
            answered, closed, waiting = [], [], []
            for s in sockets:
                s.setblocking(False)
                try:
                    (answered if s.recv(65536).startswith(b"HTTP/1.1 200") else closed).append(s)
                except BlockingIOError:
                    waiting.append(s)
                except ConnectionResetError:
                    closed.append(s)
            return answered, closed, waiting
        time.sleep(1)
        answered, closed, waiting = sort(crowd)
        self.assertGreater(len(answered), 32)
        self.assertLessEqual(len(answered), 512)
        self.assertGreaterEqual(len(closed) + len(waiting), 48)
        # Once those end, none is left waiting past the time a request may take.
        for s in answered:
            s.close()
        for _ in range(150):
            if not waiting:
                break
            time.sleep(0.1)
            answered, dropped, waiting = sort(waiting)
            closed += answered + dropped
        self.assertEqual(len(waiting), 0)
        for s in closed:
            s.close()

    def test_wrong_tokens_are_slowed_then_refused(self):
        forms = self.make_forms()
        service = self.serve(forms)
        wrong = ["/p/%032x" % n for n in range(1, 14)]
        for path in wrong[:3]:
            start = time.time()
            self.assertEqual(request(service.port, "GET", path)[0], 404)
            self.assertLess(time.time() - start, 1)
        # The next ten each wait a second longer than the last; sent at once, they end together.
        answers = {}

        def ask(path):
            start = time.time()
            answers[path] = (request(service.port, "GET", path)[0], time.time() - start)
        threads = [threading.Thread(target=ask, args=(path,)) for path in wrong[3:13]]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        waits = sorted(wait for status, wait in answers.values())
        self.assertEqual({status for status, wait in answers.values()}, {404})
        self.assertGreater(waits[0], 0.9)
        self.assertGreater(waits[-1], 9)
        # Then the address is refused for a while, even with a right token.
        self.assertEqual(request(service.port, "GET", "/p/" + "f" * 32)[0], 429)
        self.assertEqual(request(service.port, "GET", "/p/" + self.tokens[0])[0], 429)

    def test_a_save_answered_survives_sigkill_and_one_service_a_folder(self):
        forms = self.make_forms()
        service = self.serve(forms)
        link = "/p/" + self.tokens[1]
        status, _, body = request(service.port, "POST", link, picks_body(self.GAMES, winners={5: 10}))
        self.assertEqual(status, 200)
        service.stop(signal.SIGKILL)
        again = self.serve(forms)
        _, _, body = request(again.port, "GET", link, origin=None)
        self.assertRegex(body, r'name="winner-5" value="10" checked')
        # A second service on the same folder is refused; readers are not kept out.
        second = subprocess.run([POOL_COMMAND, "serve", "--listen", "127.0.0.1:0", "--forms", forms,
                                 "--dir", os.path.join(self.work, "pool")],
                                capture_output=True, text=True, timeout=20)
        self.assertEqual(second.returncode, 1)
        self.assertIn("served by another program", second.stderr)
        # Who has not picked: the served picks count.
        missing = subprocess.run([POOL_COMMAND, "picks", "missing", "--forms", forms],
                                 capture_output=True, text=True, timeout=20)
        self.assertEqual(missing.returncode, 0, missing.stderr)
        self.assertIn("Ann Tremaine", missing.stdout)
        self.assertNotIn("Bea Okafor", missing.stdout)
        gathered = subprocess.run([POOL_COMMAND, "picks", "gather", "--forms", forms, "-o",
                                   os.path.join(self.work, "picks.csv")],
                                  capture_output=True, text=True, timeout=20)
        self.assertEqual(gathered.returncode, 0, gathered.stderr)
        self.assertIn("Bea Okafor", gathered.stdout)

    def test_sigterm_lets_the_request_under_way_finish(self):
        forms = self.make_forms()
        service = self.serve(forms)
        link = "/p/" + self.tokens[0]
        body = picks_body(self.GAMES)
        port = service.port
        with socket.create_connection(("127.0.0.1", port), timeout=15) as s:
            s.sendall(("POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: http://127.0.0.1:%d\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n"
                       "Connection: close\r\n\r\n" % (link, port, port, len(body))).encode()
                      + body[:10])
            time.sleep(0.3)
            service.process.send_signal(signal.SIGTERM)
            time.sleep(0.3)
            s.sendall(body[10:])
            answer = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                answer += chunk
        self.assertIn(b"200 OK", answer.split(b"\r\n")[0])
        self.assertEqual(service.process.wait(timeout=20), 0)
        self.assertIsNotNone(self.stored(forms))

    def test_games_lock_at_their_kickoff(self):
        soon = time.time() + 4
        kickoffs = [soon] + [time.time() + 3600] * (self.GAMES - 1)
        forms = self.make_forms(kickoffs)
        service = self.serve(forms)
        link = "/p/" + self.tokens[0]
        late = "/p/" + self.tokens[1]
        self.assertEqual(request(service.port, "POST", link, picks_body(self.GAMES))[0], 200)
        time.sleep(max(0, soon - time.time()) + 0.5)
        _, _, body = request(service.port, "GET", link, origin=None)
        self.assertIn('class="game locked" id="game-1"', body)
        cases = [
            ("the started game's winner", picks_body(self.GAMES, winners={1: 2}), 409),
            ("points moved off the started game",
             picks_body(self.GAMES, first_points={1: 13, 2: 14}), 409),
            ("a game not started", picks_body(self.GAMES, winners={2: 4}), 200),
            ("the started game left out",
             picks_body(self.GAMES, winners={2: 4, 3: 6}, skip=(1,)), 200),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                before = self.stored(forms)
                status, _, page = request(service.port, "POST", link, body)
                self.assertEqual(status, expected, page)
                if expected != 200:
                    self.assertEqual(self.stored(forms), before)
        saved = self.stored(forms)
        self.assertIn("Game 1: 14 points on team 1", saved)
        self.assertIn("Game 2: 13 points on team 4", saved)
        self.assertIn("Game 3: 12 points on team 6", saved)
        # Picks begun after a kickoff cannot give that game.
        status, _, page = request(service.port, "POST", late, picks_body(self.GAMES))
        self.assertEqual(status, 409)
        self.assertIsNone(self.stored(forms, "Bea Okafor"))

    def test_the_weeks_page_once_the_pool_is_made(self):
        kickoffs = [time.time() + 3] + [time.time() + 8] + [time.time() + 3600] * (self.GAMES - 2)
        forms = self.make_forms(kickoffs)
        service = self.serve(forms)
        for n, token in enumerate(self.tokens):
            self.assertEqual(request(service.port, "POST", "/p/" + token,
                                     picks_body(self.GAMES, winners={2: 3 + n}))[0], 200)
        picks = os.path.join(self.work, "picks.csv")
        subprocess.run([POOL_COMMAND, "picks", "gather", "--forms", forms, "-o", picks], check=True,
                       capture_output=True)
        pool = os.path.join(self.work, "pool")
        subprocess.run([POOL_COMMAND, "create", "--dir", pool, "--name", "OFFICE", "--title",
                        "OFFICE POOL", os.path.join(forms, "teams.csv"), picks], check=True,
                       capture_output=True)
        status, headers, page = request(service.port, "GET", "/")
        self.assertEqual(status, 200)
        self.assertIn("OFFICE POOL", page)
        self.assertIn('http-equiv="refresh"', page)
        # Game 2 has not started: its picks are shown to no one, on the page or in the CSV.
        self.assertNotIn('data-game="2" data-outcome="open"', page)
        status, _, csv = request(service.port, "GET", "/OFFICE-picks.csv")
        self.assertEqual(status, 200)
        self.assertNotRegex(csv, r"\n[^,\n]+,2,")
        # A change of a game not started enters the pool in one step, with its journal line.
        status, _, form = request(service.port, "POST", "/p/" + self.tokens[0],
                                  picks_body(self.GAMES, winners={2: 4, 3: 6}))
        self.assertEqual(status, 200, form)
        self.assertIn("your picks are stored and in the pool.", form)
        history = subprocess.run([POOL_COMMAND, "history", "--dir", pool], capture_output=True,
                                 text=True, check=True).stdout
        self.assertIn("picks of Ann Tremaine: game 2 to team 4 for 13, game 3 to team 6 for 12",
                      history)
        check = subprocess.run([POOL_COMMAND, "check", "--dir", pool], capture_output=True,
                               text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        # While another program holds the pool, the change waits, stored, and enters once it is
        # free.
        holder = os.open(pool, os.O_RDONLY | os.O_DIRECTORY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        status, _, form = request(service.port, "POST", "/p/" + self.tokens[0],
                                  picks_body(self.GAMES, winners={2: 4, 3: 5}))
        self.assertEqual(status, 200, form)
        self.assertIn("wait to enter the pool", form)
        self.assertIn("game 3: 12 points on team 5", self.stored(forms).lower())
        _, _, form = request(service.port, "GET", "/p/" + self.tokens[0], origin=None)
        self.assertIn("Your saved picks wait to enter the pool", form)
        check = subprocess.run([POOL_COMMAND, "check", "--dir", pool, "--forms", forms],
                               capture_output=True, text=True)
        self.assertIn("the picks of Ann Tremaine saved", check.stdout)
        self.assertIn("wait to enter OFFICE", check.stdout)
        self.assertNotIn("Bea Okafor", check.stdout)
        fcntl.flock(holder, fcntl.LOCK_UN)
        os.close(holder)
        for _ in range(100):
            history = subprocess.run([POOL_COMMAND, "history", "--dir", pool], capture_output=True,
                                     text=True, check=True).stdout
            if "game 3 to team 5" in history:
                break
            time.sleep(0.1)
        self.assertIn("picks of Ann Tremaine: game 3 to team 5 for 12", history)
        check = subprocess.run([POOL_COMMAND, "check", "--dir", pool, "--forms", forms],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertNotIn("wait to enter", check.stdout)
        # From its kickoff a game's picks show; a result entered is on the page at once.
        time.sleep(max(0, kickoffs[1] - time.time()) + 0.5)
        _, _, page = request(service.port, "GET", "/")
        self.assertIn('data-game="2" data-outcome="open"', page)
        subprocess.run([POOL_COMMAND, "enter", "--dir", pool, "1", "HARB"], check=True,
                       capture_output=True)
        _, _, page = request(service.port, "GET", "/")
        self.assertIn('data-game="1" data-outcome="won"', page)
        # A change of a started game cannot reach the pool now.
        status, _, form = request(service.port, "POST", "/p/" + self.tokens[0],
                                  picks_body(self.GAMES, winners={1: 2, 2: 4, 3: 5}))
        self.assertEqual(status, 409)


class DeadlineTest(ServedWeek):
    """A week without kickoffs locks as one at its deadline: until then its pool's page and files,
    served or exported with the week's forms, show no one's picks, and nothing worked out from
    them; from then on, everything. The service counts ties as export --ties does."""

    def export(self, forms, out):
        subprocess.run([POOL_COMMAND, "export", "--dir", os.path.join(self.work, "pool"),
                        "--forms", forms, "--ties", "--out", out], check=True, capture_output=True)
        files = {}
        for name in ("OFFICE.html", "OFFICE-standings.csv", "OFFICE-picks.csv"):
            with open(os.path.join(out, name), encoding="utf-8-sig", newline="") as exported:
                files[name] = exported.read()
        return files

    def served(self, service):
        files = {}
        for name, path in (("OFFICE.html", "/"), ("OFFICE-standings.csv", "/OFFICE-standings.csv"),
                           ("OFFICE-picks.csv", "/OFFICE-picks.csv")):
            status, _, body = request(service.port, "GET", path)
            self.assertEqual(status, 200, path)
            # The page refreshes itself while the week is in play; the rest is export's.
            files[name] = re.sub(r'\n<meta http-equiv="refresh" content="\d+">', "",
                                 body.lstrip("\ufeff"))
        return files

    def test_picks_are_hidden_until_the_deadline(self):
        deadline = int(time.time()) + 12
        forms = self.make_forms(deadline=deadline)
        service = self.serve(forms, ["--ties"])
        for n, token in enumerate(self.tokens):
            self.assertEqual(request(service.port, "POST", "/p/" + token,
                                     picks_body(self.GAMES, winners={14: 27 + n},
                                                tiebreaker=41 + n))[0], 200)
        picks = os.path.join(self.work, "picks.csv")
        subprocess.run([POOL_COMMAND, "picks", "gather", "--forms", forms, "-o", picks], check=True,
                       capture_output=True)
        subprocess.run([POOL_COMMAND, "create", "--dir", os.path.join(self.work, "pool"), "--name",
                        "OFFICE", "--title", "OFFICE POOL", os.path.join(forms, "teams.csv"),
                        picks], check=True, capture_output=True)
        before = self.served(service)
        exported = self.export(forms, os.path.join(self.work, "before"))
        self.assertLess(time.time(), deadline, "the deadline passed before the checks")
        self.assertEqual(before, exported)
        page, standings, rows = (before[name] for name in
                                 ("OFFICE.html", "OFFICE-standings.csv", "OFFICE-picks.csv"))
        self.assertEqual(page.count('data-outcome="hidden until the deadline"'), 2 * self.GAMES)
        self.assertNotIn('data-outcome="open"', page)
        self.assertIn("shown from the deadline", page)
        for told in ("Chance to finish first", "Needs to win", "data-team=", "<td>41</td>"):
            self.assertNotIn(told, page)
        self.assertEqual(rows.split("\r\n")[1:], [""])
        self.assertNotIn("Tiebreaker guess", standings)
        for row in standings.split("\r\n")[1:-1]:
            self.assertEqual(row.split(",")[8:12], ["", "", "", ""], row)

        time.sleep(max(0, deadline - time.time()) + 0.5)
        after = self.served(service)
        self.assertEqual(after, self.export(forms, os.path.join(self.work, "after")))
        page, standings, rows = (after[name] for name in
                                 ("OFFICE.html", "OFFICE-standings.csv", "OFFICE-picks.csv"))
        self.assertEqual(page.count('data-outcome="open"'), 2 * self.GAMES)
        for told in ("Chance to finish first", "Needs to win", 'data-team="27"', "<td>41</td>",
                     "won by either team or tied"):
            self.assertIn(told, page)
        self.assertEqual(len(rows.split("\r\n")[1:-1]), 2 * self.GAMES)
        self.assertIn("Tiebreaker guess", standings)
        # Fourteen games left, each won by either team or tied.
        self.assertEqual(standings.split("\r\n")[1].split(",")[9], str(3 ** self.GAMES))
class GroupEntryTest(ServedWeek):
    """Changes that queue for the pool enter it together, in one step with a journal line each, and
    a save is answered "saved" only once its change is on the disk."""
    PEOPLE = ["Ann Tremaine", "Bea Okafor", "Cal Dunmore", "Dee Harrow", "Eli Vance"]

    def setUp(self):
        super().setUp()
        with open(os.path.join(self.work, "people.csv"), "w") as people:
            people.write("Participant,Address\r\n" + "".join("%s,\r\n" % name
                                                           for name in self.PEOPLE))

    def pool_made(self, service, forms):
        """Every participant's first picks saved, then the pool made from them."""
        with open(os.path.join(forms, "tokens.csv"), newline="") as tokens_file:
            rows = [row.split(",") for row in tokens_file.read().split("\r\n")[1:] if row]
        self.links = {row[0]: "/p/" + row[1] for row in rows}
        for name in self.PEOPLE:
            self.assertEqual(request(service.port, "POST", self.links[name],
                                     picks_body(self.GAMES))[0], 200)
        picks = os.path.join(self.work, "picks.csv")
        subprocess.run([POOL_COMMAND, "picks", "gather", "--forms", forms, "-o", picks],
                       check=True, capture_output=True)
        self.pool = os.path.join(self.work, "pool")
        subprocess.run([POOL_COMMAND, "create", "--dir", self.pool, "--name", "OFFICE", "--title",
                        "OFFICE POOL", os.path.join(forms, "teams.csv"), picks], check=True,
                       capture_output=True)

    def served_lines(self):
        history = subprocess.run([POOL_COMMAND, "history", "--dir", self.pool],
                                 capture_output=True, text=True, check=True).stdout
        return re.findall(r"picks of (\w+ \w+): (game .*?)(?:\s{2,}|\n|$)", history)

    def save_at_once(self, service, names, winners):
        """Each participant's change posted at the same moment; the answers by name."""
        answers = {}

        def save(name):
            answers[name] = request(service.port, "POST", self.links[name],
                                    picks_body(self.GAMES, winners=winners))
        threads = [threading.Thread(target=save, args=(name,)) for name in names]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        return answers

    @staticmethod
    def answer_of(page):
        return re.search(r'<p id="answer" class="(\w+)" role="status">([^<]*)</p>', page).groups()

    def test_changes_that_wait_for_the_pool_enter_it_in_one_step(self):
        if subprocess.run(["which", "strace"], capture_output=True).returncode != 0:
            self.skipTest("no strace")
        forms = self.make_forms()
        log = os.path.join(self.work, "renames.log")
        # Each step of the pool's files renames its journal into place once.
        service = Served(self.work, forms, prefix=[
            "strace", "-f", "-qq", "-o", log, "-e", "trace=rename,renameat,renameat2",
            "-P", os.path.join(self.work, "pool")])
        self.services.append(service)
        self.pool_made(service, forms)
        holder = os.open(self.pool, os.O_RDONLY | os.O_DIRECTORY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        changers = self.PEOPLE[:4]
        for name, (status, _, page) in self.save_at_once(service, changers, {2: 4}).items():
            self.assertEqual(status, 200, page)
            self.assertIn("wait to enter the pool", self.answer_of(page)[1], name)
        with open(log) as traced:
            steps_before = traced.read().count('"OFFICE.LOG"')
        fcntl.flock(holder, fcntl.LOCK_UN)
        os.close(holder)
        for _ in range(100):
            if len(self.served_lines()) == len(changers):
                break
            time.sleep(0.1)
        self.assertEqual(sorted(self.served_lines()),
                         sorted((name, "game 2 to team 4 for 13") for name in changers))
        with open(log) as traced:
            self.assertEqual(traced.read().count('"OFFICE.LOG"') - steps_before, 1)
        check = subprocess.run([POOL_COMMAND, "check", "--dir", self.pool, "--forms", forms],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertNotIn("wait to enter", check.stdout)

    def test_saves_at_once_are_answered_once_in_the_pool_and_not_when_its_step_fails(self):
        forms = self.make_forms()
        service = self.serve(forms)
        self.pool_made(service, forms)
        answers = self.save_at_once(service, self.PEOPLE, {3: 6})
        for name, (status, _, page) in answers.items():
            self.assertEqual(status, 200, page)
            self.assertEqual(self.answer_of(page)[0], "good")
            self.assertIn("your picks are stored and in the pool.", page, name)
        self.assertEqual(sorted(self.served_lines()),
                         sorted((name, "game 3 to team 6 for 12") for name in self.PEOPLE))
        # A folder planted where the pool's step writes its new .DAT fails every step: no save of
        # any group is answered saved, and the pool stays as it was.
        planted = os.path.join(self.pool, "OFFICE.DAT.new")
        os.mkdir(planted)
        with open(os.path.join(self.pool, "OFFICE.DAT"), "rb") as dat:
            before = dat.read()
        changers = self.PEOPLE[:4]
        answers = self.save_at_once(service, changers, {3: 6, 4: 8})
        for name, (status, _, page) in answers.items():
            self.assertEqual(status, 503, page)
            kind, text = self.answer_of(page)
            self.assertEqual(kind, "bad")
            self.assertNotIn("saved", text.lower(), name)
            self.assertIn("not in the pool yet", text)
            self.assertIn("Game 4: 11 points on team 8", self.stored(forms, name))
        with open(os.path.join(self.pool, "OFFICE.DAT"), "rb") as dat:
            self.assertEqual(dat.read(), before)
        self.assertEqual(len(self.served_lines()), len(self.PEOPLE))
        check = subprocess.run([POOL_COMMAND, "check", "--dir", self.pool, "--forms", forms],
                               capture_output=True, text=True)
        for name in changers:
            self.assertIn("the picks of %s saved" % name, check.stdout)
        # Once the pool's files can be written, they go in with the next save.
        os.rmdir(planted)
        status, _, page = request(service.port, "POST", self.links["Eli Vance"],
                                  picks_body(self.GAMES, winners={3: 6, 5: 10}))
        self.assertEqual(status, 200, page)
        self.assertIn("and in the pool.", page)
        lines = self.served_lines()[len(self.PEOPLE):]
        self.assertEqual(sorted(lines),
                         sorted([(name, "game 4 to team 8 for 11") for name in changers]
                                + [("Eli Vance", "game 5 to team 10 for 10")]))
        check = subprocess.run([POOL_COMMAND, "check", "--dir", self.pool, "--forms", forms],
                               capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertNotIn("wait to enter", check.stdout)


    def test_a_group_killed_at_any_call_of_its_step_enters_all_or_none(self):
        """The changes of four participants, stored while another program held the pool, enter it
        as one group when the service starts again; killed at every call its step makes on the
        pool's files (strace injects SIGKILL), the pool holds all four changes or none, and its
        journal agrees with its files."""
        if subprocess.run(["which", "strace"], capture_output=True).returncode != 0:
            self.skipTest("no strace")
        forms = self.make_forms()
        service = self.serve(forms)
        self.pool_made(service, forms)
        holder = os.open(self.pool, os.O_RDONLY | os.O_DIRECTORY)
        fcntl.flock(holder, fcntl.LOCK_EX)
        changers = self.PEOPLE[:4]
        for name, (status, _, page) in self.save_at_once(service, changers, {6: 12}).items():
            self.assertIn("wait to enter the pool", page, name)
        service.stop(signal.SIGKILL)
        fcntl.flock(holder, fcntl.LOCK_UN)
        os.close(holder)
        before = {}
        for name in os.listdir(self.pool):
            with open(os.path.join(self.pool, name), "rb") as kept:
                before[name] = kept.read()

        def restore():
            for name in os.listdir(self.pool):
                if name not in before:
                    os.unlink(os.path.join(self.pool, name))
            for name, data in before.items():
                with open(os.path.join(self.pool, name), "wb") as out:
                    out.write(data)

        def waiting():
            check = subprocess.run([POOL_COMMAND, "check", "--dir", self.pool, "--forms", forms],
                                   capture_output=True, text=True)
            self.assertIn("OFFICE: the files agree", check.stdout, check.stderr)
            return check.stdout.count("wait to enter")

        calls = "write,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"
        paths = [self.pool] + [os.path.join(self.pool, name + suffix) for name in
                               ("OFFICE.DAT", "OFFICE.STA", "OFFICE.CUR", "OFFICE.LOG",
                                "STORE.JNL") for suffix in ("", ".new")]
        log = os.path.join(self.work, "step.log")

        def started(inject=()):
            # Not waited for: the group enters as the service starts, perhaps killed before it
            # says where it serves.
            command = ["strace", "-f", "-qq", "-o", log, "-e", "trace=" + calls, *inject]
            for path in paths:
                command += ["-P", path]
            return subprocess.Popen(command + [POOL_COMMAND, "serve", "--listen", "127.0.0.1:0",
                                               "--forms", forms, "--dir", self.pool],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def ended(traced):
            """The traced service killed, when the kill point has not ended it."""
            try:
                traced.wait(timeout=5)
            except subprocess.TimeoutExpired:
                with open("/proc/%d/task/%d/children" % (traced.pid, traced.pid)) as children:
                    for child in children.read().split():
                        os.kill(int(child), signal.SIGKILL)
                traced.wait(timeout=30)

        # The step's calls, as the service makes them entering the group at its start.
        whole = started()
        for _ in range(100):
            if waiting() == 0:
                break
            time.sleep(0.1)
        ended(whole)
        self.assertEqual(waiting(), 0)
        counted = KilledSaveTest.calls(log)
        points = [(call, when) for call, count in counted.items()
                  for when in range(1, count + 1)]
        self.assertGreaterEqual(len(points), 8, counted)
        outcomes = set()
        for call, when in points:
            restore()
            ended(started(["-e", "inject=%s:signal=SIGKILL:when=%d" % (call, when)]))
            now = waiting()
            self.assertIn(now, (0, len(changers)), "killed at %s %d" % (call, when))
            outcomes.add(now)
        self.assertEqual(outcomes, {0, len(changers)})


class KilledSaveTest(ServedWeek):
    """A save killed at every call it makes on the served picks' files (strace injects SIGKILL):
    after each, the participant's served picks are wholly those before or those after, and a save
    answered is after."""
    CALLS = "openat,write,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat"

    def traced(self, forms, log, call=None, when=None):
        served = os.path.join(forms, "served")
        command = ["strace", "-f", "-qq", "-o", log, "-e", "trace=" + self.CALLS,
                   "-P", os.path.join(served, self.served_name(forms)),
                   "-P", os.path.join(served, self.served_name(forms) + ".new"), "-P", served]
        if when is not None:
            command += ["-e", "inject=%s:signal=SIGKILL:when=%d" % (call, when)]
        service = Served(self.work, forms, prefix=command)
        self.services.append(service)
        return service

    @staticmethod
    def calls(log):
        """How many times each call was made: strace counts the kill points call by call."""
        counted = {}
        with open(log) as traced:
            for line in traced:
                found = re.match(r"(?:\d+ +)?(\w+)\(", line)
                if found:
                    counted[found.group(1)] = counted.get(found.group(1), 0) + 1
        return counted

    def test_a_save_killed_at_any_call_is_wholly_before_or_after(self):
        def unsaved(text):
            return re.sub(r"Saved: \S+", "Saved: -", text)

        if subprocess.run(["which", "strace"], capture_output=True).returncode != 0:
            self.skipTest("no strace")
        forms = self.make_forms()
        link = "/p/" + self.tokens[0]
        first = self.serve(forms)
        self.assertEqual(request(first.port, "POST", link, picks_body(self.GAMES))[0], 200)
        first.stop()
        before = self.stored(forms)
        changed = picks_body(self.GAMES, winners={4: 8})
        # The calls of a start alone, then of a start and a save.
        log = os.path.join(self.work, "trace.log")
        started = self.traced(forms, log)
        started.stop()
        at_start = self.calls(log)
        saving = self.traced(forms, log)
        self.assertEqual(request(saving.port, "POST", link, changed)[0], 200)
        saving.stop()
        after = self.stored(forms)
        self.assertNotEqual(before, after)
        in_all = self.calls(log)
        # strace counts each call per thread: the save runs on one of the service's threads,
        # whose count starts with the save, while the main thread's start makes calls of its own
        # (the opening of the picks stored), which a kill point of the same call would hit first.
        points = [(call, when) for call, count in in_all.items() if call not in at_start
                  for when in range(1, count + 1)]
        self.assertGreaterEqual(len(points), 4, in_all)
        path = os.path.join(forms, "served", self.served_name(forms))
        outcomes = set()
        for call, when in points:
            with open(path, "w", newline="") as restore:
                restore.write(before)
            service = self.traced(forms, log, call, when)
            answer = None
            try:
                answer = request(service.port, "POST", link, changed)
            except OSError:
                pass
            service.stop(signal.SIGKILL)
            # The time saved is the moment of each save; the rest is the picks, before or after.
            now = re.sub(r"Saved: \S+", "Saved: -", self.stored(forms))
            self.assertIn(now, (unsaved(before), unsaved(after)), "killed at %s %d" % (call, when))
            outcomes.add(now == unsaved(after))
            # A save answered "saved" is on the disk.
            if answer is not None and answer[0] == 200:
                self.assertEqual(now, unsaved(after), "%s %d" % (call, when))
        self.assertEqual(outcomes, {False, True})


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


NGINX_CONF = """daemon off;
worker_processes 1;
error_log stderr;
pid {prefix}/nginx.pid;
events {{ worker_connections 64; }}
http {{
  access_log off;
  client_body_temp_path {prefix}/body;
  proxy_temp_path {prefix}/proxy;
  fastcgi_temp_path {prefix}/fastcgi;
  uwsgi_temp_path {prefix}/uwsgi;
  scgi_temp_path {prefix}/scgi;
  server {{
    listen 127.0.0.1:{port};
    location /pool/ {{
      proxy_pass http://127.0.0.1:{upstream}/;
      proxy_set_header Host $host;
      proxy_set_header X-Real-IP $remote_addr;
      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;
      proxy_set_header X-Forwarded-Proto $scheme;
    }}
  }}
}}
"""


class BehindNginxTest(ServedWeek):
    """The service behind a real nginx, as the README sets it up, under a folder of the site."""

    def test_through_nginx_under_a_folder(self):
        forms = self.make_forms()
        front = free_port()
        base = "http://127.0.0.1:%d/pool/" % front
        service = self.serve(forms, ["--base-url", base, "--behind-proxy"])
        prefix = os.path.join(self.work, "nginx")
        os.mkdir(prefix)
        with open(os.path.join(prefix, "nginx.conf"), "w") as conf:
            conf.write(NGINX_CONF.format(prefix=prefix, port=front, upstream=service.port))
        nginx = subprocess.Popen(["/usr/sbin/nginx", "-p", prefix, "-c",
                                  os.path.join(prefix, "nginx.conf")],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            for _ in range(100):
                try:
                    socket.create_connection(("127.0.0.1", front), timeout=1).close()
                    break
                except OSError:
                    time.sleep(0.05)
            link = "/pool/p/" + self.tokens[0]
            status, _, page = request(front, "GET", link, origin=None)
            self.assertEqual(status, 200, page)
            # The form posts to its own address, relative, so the folder stays in front of it.
            action = re.search(r'<form id="picks" method="post" action="([^"]+)"', page).group(1)
            self.assertEqual(urllib.parse.urljoin(base + "p/" + self.tokens[0], action),
                             base + "p/" + self.tokens[0])
            status, _, page = request(front, "POST", link, picks_body(self.GAMES),
                                      origin="http://127.0.0.1:%d" % front)
            self.assertEqual(status, 200, page)
            self.assertIsNotNone(self.stored(forms))
            # The origin that counts is the base URL's, not the service's own address.
            status, _, _ = request(service.port, "POST", "/p/" + self.tokens[0],
                                   picks_body(self.GAMES, winners={1: 2}))
            self.assertEqual(status, 403)
            # Wrong tokens count against the address nginx forwards: the fourth through nginx is
            # slowed, while one straight from this machine for another forwarded address is not
            # (counted against the connection's own address, it would be slowed twice as long).
            for n in range(3):
                self.assertEqual(request(front, "GET", "/pool/p/%032x" % n)[0], 404)
            began = time.monotonic()
            self.assertEqual(request(front, "GET", "/pool/p/%032x" % 3)[0], 404)
            self.assertGreaterEqual(time.monotonic() - began, 0.9)
            began = time.monotonic()
            status, _, _ = request(service.port, "GET", "/p/%032x" % 99,
                                   headers={"X-Real-IP": "192.0.2.7"})
            self.assertEqual(status, 404)
            self.assertLess(time.monotonic() - began, 1.5)
            self.assertEqual(request(front, "GET", "/pool/")[0], 200)
        finally:
            nginx.terminate()
            nginx.wait(timeout=10)


# As the README sets Caddy in front, on a name of its own (here the loopback address, its
# certificate from Caddy's own local authority), with nothing kept outside the test's folder.
CADDYFILE = """{{
	admin off
	auto_https disable_redirects
	skip_install_trust
	storage file_system {prefix}/data
}}
https://127.0.0.1:{port} {{
	bind 127.0.0.1
	tls internal
	reverse_proxy 127.0.0.1:{upstream} {{
		header_up X-Real-IP {{remote_host}}
	}}
}}
"""


class BehindCaddyTest(ServedWeek):
    """The service behind a real Caddy, TLS and all, as the README sets it up."""

    def start_caddy(self, front, upstream):
        prefix = os.path.join(self.work, "caddy")
        os.mkdir(prefix)
        with open(os.path.join(prefix, "Caddyfile"), "w") as conf:
            conf.write(CADDYFILE.format(prefix=prefix, port=front, upstream=upstream))
        environment = dict(os.environ, HOME=prefix, XDG_CONFIG_HOME=prefix + "/config",
                           XDG_DATA_HOME=prefix + "/data")
        caddy = subprocess.Popen(["caddy", "run", "--config", os.path.join(prefix, "Caddyfile"),
                                  "--adapter", "caddyfile"], env=environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        root = os.path.join(prefix, "data", "pki", "authorities", "local", "root.crt")
        for _ in range(200):
            if caddy.poll() is not None:
                raise AssertionError("caddy did not start: %s" % caddy.stderr.read().decode())
            try:
                tls = ssl.create_default_context(cafile=root)
                with socket.create_connection(("127.0.0.1", front), timeout=1) as probe:
                    tls.wrap_socket(probe, server_hostname="127.0.0.1").close()
                return caddy, tls
            except (OSError, ssl.SSLError):
                time.sleep(0.05)
        caddy.kill()
        raise AssertionError("caddy did not answer on port %d" % front)

    def test_through_caddy_with_tls(self):
        forms = self.make_forms()
        front = free_port()
        base = "https://127.0.0.1:%d" % front
        service = self.serve(forms, ["--base-url", base, "--behind-proxy"])
        caddy, tls = self.start_caddy(front, service.port)
        try:
            link = "/p/" + self.tokens[0]
            status, _, page = request(front, "GET", link, origin=None, tls=tls)
            self.assertEqual(status, 200, page)
            self.assertIn("OFFICE POOL, WEEK 3", page)
            status, _, page = request(front, "POST", link, picks_body(self.GAMES), origin=base,
                                      tls=tls)
            self.assertEqual(status, 200, page)
            self.assertIn("Game 1: 14 points on team 1", self.stored(forms))
            # The origin that counts is the base URL's: the service's own address is not it.
            status, _, _ = request(service.port, "POST", link,
                                   picks_body(self.GAMES, winners={1: 2}))
            self.assertEqual(status, 403)
            self.assertIn("Game 1: 14 points on team 1", self.stored(forms))
            # Wrong tokens count against the address Caddy forwards: the fourth through Caddy is
            # slowed, while one straight from this machine for another forwarded address is not
            # (counted against the connection's own address, it would be slowed twice as long).
            for n in range(3):
                self.assertEqual(request(front, "GET", "/p/%032x" % n, tls=tls)[0], 404)
            began = time.monotonic()
            self.assertEqual(request(front, "GET", "/p/%032x" % 3, tls=tls)[0], 404)
            self.assertGreaterEqual(time.monotonic() - began, 0.9)
            began = time.monotonic()
            status, _, _ = request(service.port, "GET", "/p/%032x" % 4,
                                   headers={"X-Real-IP": "192.0.2.7"})
            self.assertEqual(status, 404)
            self.assertLess(time.monotonic() - began, 1.5)
            status, _, page = request(front, "GET", "/", tls=tls)
            self.assertEqual(status, 200)
            self.assertIn("1 of 2 participants have picked", page)
        finally:
            caddy.terminate()
            caddy.wait(timeout=10)
            caddy.stderr.close()


if __name__ == "__main__":
    POOL_COMMAND, TEAMS = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
