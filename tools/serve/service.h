#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "picks/pick_form.h"
#include "serve/address_guard.h"
#include "serve/pool_entry.h"
#include "serve/served_store.h"
#include "serve/week_view.h"

struct MHD_Daemon;
struct MHD_Connection;

namespace scorvane::serve {

// What the service takes from a client, at most, and how long it waits for it.
struct ServiceBounds {
  // The pool of threads answering, each over its epoll set. A save holds its thread while its
  // picks are written and flushed: with more threads the flushes of saves at once go to the disk
  // side by side, and fewer requests wait for a thread.
  unsigned threads = 16;
  unsigned connections = 512;           // at once, in all
  unsigned connectionsPerAddress = 32;  // at once, from one address (not behind a proxy)
  unsigned requestSeconds = 10;         // to send a whole request, its body included
  unsigned idleSeconds = 15;            // a connection kept open without a byte
  size_t headerBytes = 8 * 1024;        // the request line and headers
  size_t bodyBytes = 4 * 1024;          // a week's picks are a few hundred bytes
};

struct ServiceOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: one the system chooses
  // The address participants reach the service at ("https://pool.example.org"); a save must come
  // from its origin. Empty: the origin of the Host the request names, as served directly.
  std::string baseUrl;
  // Behind a reverse proxy on this machine: the client's address is the one the proxy forwards
  // (X-Real-IP, or the last of X-Forwarded-For) when the request comes from a loopback address.
  bool behindProxy = false;
  ServiceBounds bounds;
};

// The service on the web: a participant's own link (their form, and saving it), the week's page
// and its spreadsheet files, and nothing else. Everything the operator does stays on the command
// line. Built on GNU libmicrohttpd: a pool of threads over epoll, connection limits and timeouts;
// its own thread drops clients that take too long to send a request and answers slowed requests
// when their time comes.
class Service {
 public:
  // Accepted changes go into the pool through `entry`.
  Service(ServedStore& store, WeekView& view, PoolEntry& entry, ServiceOptions options);
  ~Service();

  // Starts listening. Throws Refusal when the address cannot be taken.
  void Start();
  int port() const { return port_; }
  // Stops taking connections, lets the requests in progress finish (waiting at most the time a
  // request may take), then stops.
  void Stop();

  // A request as it comes in and the answer it gets (service.cpp).
  struct Request;
  struct Answer;
  // A connection, for the bound on the time to send a request.
  struct Tracked;
  // A save waiting for its change to enter the pool.
  struct Saving;

 private:
  friend struct Callbacks;
  // What can be told from the request line and headers alone (a refusal), and the answer once the
  // whole request is in; false when the connection is to be dropped.
  void Begin(Request& request, MHD_Connection* connection);
  bool Finish(Request& request, MHD_Connection* connection);
  Answer Route(Request& request, MHD_Connection* connection, std::int64_t now);
  Answer FormAnswer(Request& request, MHD_Connection* connection, std::int64_t now);
  Answer SaveAnswer(Request& request, MHD_Connection* connection,
                    const picks::WeekParticipant& participant, std::int64_t now);
  Answer SavedAnswer(const Saving& saving, const PoolEntry::Entered& entered);
  Answer FormPage(const picks::WeekParticipant& participant, picks::ServedForm& form, int status,
                  std::int64_t now);
  bool SameOrigin(MHD_Connection* connection) const;
  std::string ClientAddress(MHD_Connection* connection) const;
  void Watch();

  ServedStore& store_;
  WeekView& view_;
  PoolEntry& entry_;
  ServiceOptions options_;
  AddressGuard guard_;
  MHD_Daemon* daemon_ = nullptr;
  int port_ = 0;

  std::mutex held_;
  std::condition_variable changed_;
  bool stopping_ = false;
  int inFlight_ = 0;
  std::set<Tracked*> tracked_;
  // Slowed answers, by when they are due: on the steady clock, since a wait counted in whole
  // seconds of the wall clock could end at once.
  std::multimap<std::chrono::steady_clock::time_point, MHD_Connection*> resumes_;
  std::thread watcher_;
};

}  // namespace scorvane::serve
