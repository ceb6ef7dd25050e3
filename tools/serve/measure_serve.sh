#!/usr/bin/env bash
# Measures serve with wrk beside nginx serving the same page as a static file, on the largest
# week (90 participants, 36 teams): requests per second and latency of / (the page kept), of a
# form's GET, of the 90 participants saving at once, of saves while 200 page requests a second
# come in, and of 90 saves sent at the same moment, each a change entering the pool, in rounds
# while the pages are asked for; and the service's memory. A benchmark, not a test: it prints
# figures.
# Usage: measure_serve.sh SCORVANE_POOL [SECONDS]
set -euo pipefail
pool_command=$(realpath "$1")
seconds=${2:-10}
for tool in wrk nginx python3; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] || { echo "needs $tool"; exit 77; }
done
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
work=$(mktemp -d)
service=""
nginx_pid=""
cleanup() {
  [ -n "$service" ] && kill "$service" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
# nginx's workers drop to another user, who must read the page.
chmod a+rx "$work"

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

python3 - <<'PY'
import time
kick = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(time.time() + 86400))
with open("teams.csv", "w") as teams:
    teams.write("Team,Short,Kickoff\r\n")
    for t in range(1, 37):
        teams.write("Team %d,T%d,%s\r\n" % (t, t, kick if t % 2 else ""))
with open("people.csv", "w") as people:
    people.write("Participant,Address\r\n")
    for p in range(1, 91):
        people.write("Player %d,p%d@example.org\r\n" % (p, p))
PY
mkdir pool web
"$pool_command" picks form --teams teams.csv --participants people.csv --out week >/dev/null
tokens=$(sed -n '2,$p' week/tokens.csv | cut -d, -f2)
echo "$tokens" >tokens.txt

port=$(free_port)
# Every client here comes from 127.0.0.1: the bound per address would take them for one client
# opening 90 connections, so it is left to a proxy in front, as behind one.
"$pool_command" serve --listen "127.0.0.1:$port" --forms week --dir pool --behind-proxy >serve.out 2>&1 &
service=$!
for _ in $(seq 50); do grep -q Serving serve.out && break; sleep 0.1; done

# The body of a save: every game picked, the points 18 down to 1.
body=$(python3 -c 'import urllib.parse; print(urllib.parse.urlencode([(k, v) for g in range(1, 19) for k, v in (("winner-%d" % g, 2 * g - 1), ("points-%d" % g, 19 - g))]))')
cat >save.lua <<LUA
local tokens = {}
for line in io.lines("$work/tokens.txt") do tokens[#tokens + 1] = line end
local n = 0
wrk.method = "POST"
wrk.body = "$body"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.headers["Origin"] = "http://127.0.0.1:$port"
request = function()
  n = n + 1
  return wrk.format(nil, "/p/" .. tokens[(n % #tokens) + 1])
end
LUA

summary() {  # requests/s and the latency percentiles of a wrk run's output
  awk '/Requests\/sec/ {rps=$2} /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} /Non-2xx|Socket errors/ {bad=bad " [" $0 "]"} END {printf "%s req/s, p50 %s, p99 %s%s\n", rps, p50, p99, bad}'
}

echo "== the 90 participants saving at once (90 connections, ${seconds}s)"
wrk -t4 -c90 -d"${seconds}s" --latency -s save.lua "http://127.0.0.1:$port/" | tee saves.txt | summary

"$pool_command" picks gather --forms week -o picks.csv >/dev/null
"$pool_command" create --dir pool --name OFFICE --title "OFFICE POOL" week/teams.csv picks.csv >/dev/null
"$pool_command" export --dir pool --out web >/dev/null

front=$(free_port)
mkdir -p ngx
cat >ngx/nginx.conf <<NGX
daemon off;
worker_processes 4;
error_log stderr;
pid $work/ngx/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  client_body_temp_path $work/ngx/body;
  proxy_temp_path $work/ngx/proxy;
  fastcgi_temp_path $work/ngx/fastcgi;
  uwsgi_temp_path $work/ngx/uwsgi;
  scgi_temp_path $work/ngx/scgi;
  server {
    listen 127.0.0.1:$front;
    root $work/web;
    location = / { try_files /OFFICE.html =404; default_type text/html; }
  }
}
NGX
"$nginx_bin" -p "$work/ngx" -c "$work/ngx/nginx.conf" 2>ngx/err.log &
nginx_pid=$!
sleep 0.5
page_bytes=$(stat -c %s web/OFFICE.html)
echo "== / (the page, $page_bytes bytes), 4 threads, 64 connections, ${seconds}s"
printf '  nginx, the exported file: '
wrk -t4 -c64 -d"${seconds}s" --latency "http://127.0.0.1:$front/" | summary
printf '  serve, the page kept:     '
wrk -t4 -c64 -d"${seconds}s" --latency "http://127.0.0.1:$port/" | summary
printf '  nginx, 1 thread, 1 conn:  '
wrk -t1 -c1 -d"${seconds}s" --latency "http://127.0.0.1:$front/" | summary
printf '  serve, 1 thread, 1 conn:  '
wrk -t1 -c1 -d"${seconds}s" --latency "http://127.0.0.1:$port/" | summary
first=$(head -1 tokens.txt)
printf '== a form'"'"'s GET (64 connections):  '
wrk -t4 -c64 -d"${seconds}s" --latency "http://127.0.0.1:$port/p/$first" | summary

echo "== saves (90 connections) while 200 page requests a second come in"
# 200 page requests a second for the seconds given, from 4 threads, while saves are measured.
cat >pace_pages.py <<'PY'
import socket, sys, threading, time
port, seconds = int(sys.argv[1]), float(sys.argv[2])
request = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"
sent = [0]
def worker(offset):
    s = socket.create_connection(("127.0.0.1", port))
    start = time.time() + offset
    n = 0
    while time.time() - start < seconds:
        wait = start + n / 50.0 - time.time()  # 4 workers at 50 a second each
        if wait > 0:
            time.sleep(wait)
        s.sendall(request)
        got = b""
        while b"\r\n\r\n" not in got:
            got += s.recv(65536)
        head, _, rest = got.partition(b"\r\n\r\n")
        length = int([l.split(b":")[1] for l in head.split(b"\r\n") if l.lower().startswith(b"content-length")][0])
        while len(rest) < length:
            rest += s.recv(65536)
        n += 1
        sent[0] += 1
threads = [threading.Thread(target=worker, args=(i / 200.0,)) for i in range(4)]
for t in threads: t.start()
for t in threads: t.join()
print("%.0f page requests a second" % (sent[0] / seconds))
PY
python3 pace_pages.py "$port" "$((seconds + 2))" >paced.txt &
paced=$!
sleep 1
wrk -t4 -c90 -d"${seconds}s" --latency -s save.lua "http://127.0.0.1:$port/" | tee saves-loaded.txt | summary
wait "$paced"
cat paced.txt

echo "== the 90 participants saving at once, each a change entering the pool (10 rounds, 0.5 s apart), while 200 page requests a second come in"
python3 pace_pages.py "$port" 14 >paced-burst.txt &
paced=$!
sleep 1
python3 - "$port" <<'PY'
import asyncio, sys, time, urllib.parse
port = int(sys.argv[1])
tokens = open("tokens.txt").read().split()

def body(round_):
    # Each round moves every participant's winners: every save is a change for the pool.
    return urllib.parse.urlencode([(k, v) for g in range(1, 19) for k, v in (
        ("winner-%d" % g, 2 * g - 1 + (round_ + g) % 2), ("points-%d" % g, 19 - g))]).encode()

async def burst(round_):
    data = body(round_)
    connections = [await asyncio.open_connection("127.0.0.1", port) for _ in tokens]
    async def save(token, connection):
        reader, writer = connection
        writer.write(("POST /p/%s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: http://127.0.0.1:%d\r\n"
                      "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\n"
                      "Connection: close\r\n\r\n" % (token, port, port, len(data))).encode() + data)
        start = time.perf_counter()
        answer = await reader.read()
        took = time.perf_counter() - start
        writer.close()
        if b" 200 " not in answer.split(b"\r\n")[0] or b"and in the pool." not in answer:
            raise SystemExit("a save was not answered in the pool: %r" % answer[:200])
        return took
    return await asyncio.gather(*(save(t, c) for t, c in zip(tokens, connections)))

async def main():
    took = []
    for round_ in range(10):
        took += await burst(round_ + 1)
        await asyncio.sleep(0.5)
    took.sort()
    at = lambda q: took[min(len(took) - 1, int(q * len(took)))] * 1000
    print("  %d saves: p50 %.1f ms, p99 %.1f ms, max %.1f ms" % (len(took), at(0.5), at(0.99), took[-1] * 1000))

asyncio.run(main())
PY
wait "$paced"
printf '  '; cat paced-burst.txt
printf '  journal lines of the saves: '
"$pool_command" history --dir pool | grep -c "picks of Player" || true
echo "== memory of serve (90 participants): $(awk '/VmHWM/ {print $2, $3}' /proc/$service/status) at its peak, $(awk '/VmRSS/ {print $2, $3}' /proc/$service/status) now"
