/*
 * Answers a small web site over libmicrohttpd: week files looked up by path, and token-addressed
 * forms whose posted picks are stored. The library calls OnRequest repeatedly for one request:
 * Begin decides early refusals, body pieces are gathered, and Finish gets an answer from Route and
 * queues it. An answer that must wait suspends its connection, and Finish runs again once the
 * watcher thread or the pool-entering thread resumes it. These threads share the tracked
 * connections, the due times, the in-flight count and the fate of a save, guarded by held_, while
 * changed_ wakes the watcher and Stop. Start must succeed before requests are served, and Stop
 * ends the daemon before the watcher.
 */
#include "serve/service.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/error.h"
#include "base/refusal.h"
#include "common/kickoff_text.h"
#include "common/text.h"
#include "picks/forms_folder.h"
#include "picks/pick_form.h"
#include "serve/served_save.h"

namespace scorvane::serve {

using Clock = std::chrono::steady_clock;

// What Finish turns into a library response. Route and its helpers fill it without touching the
// connection's output, so it can be kept while the connection is suspended.
struct Service::Answer {
  int status = MHD_HTTP_OK;
  std::string contentType = "text/html; charset=utf-8";
  // May be null, as in the placeholder SaveAnswer returns; Finish then uses an empty string.
  std::shared_ptr<const std::string> body;
  std::string policy;   // the content security policy of the page
  bool secret = false;  // a participant's own page: stored by no cache
  std::vector<std::pair<std::string, std::string>> headers;
};

// A save whose change waits for its group to enter the pool, its connection suspended until
// then. Shared with the thread that enters the pool, which tells it what became of the change.
struct Service::Saving {
  // Not owned: the participant must stay in place until SavedAnswer has used it.
  const picks::WeekParticipant* participant = nullptr;
  std::int64_t at = 0;  // the server's time of the save
  MHD_Connection* connection = nullptr;
  // Empty until the fate of the change is known. Finish takes a value here as the sign to build
  // the save's answer.
  std::optional<PoolEntry::Entered> entered;
  bool gone = false;  // the request ended (the service stopping): nothing is to be resumed
};

// State of one request between callbacks. OnRequest creates it on the first call, the library
// carries it in the context pointer, and OnCompleted deletes it.
struct Service::Request {
  std::string method;
  std::string path;
  std::string address;
  std::string body;
  std::optional<Answer> answer;  // decided before the body ends (a refusal), or while slowed
  // Tells Finish to return without queuing a response. Finish clears it at once, so the next call,
  // after resuming, sends the answer.
  bool suspended = false;        // slowed, or its save entering the pool: answered on resuming
  std::shared_ptr<Saving> saving;
};

// One per connection, not per request: a connection kept open for several requests reuses it, and
// OnCompleted resets it between them.
struct Service::Tracked {
  // With -1 the connection cannot be cut by the watcher, which then only marks it as dealt with.
  int fd = -1;
  Clock::time_point since;  // when the request under way began to come in
  bool answering = false;   // its answer is decided: the time bound no longer runs
};

namespace {

// Inline styles are allowed because ShortPage carries its own style element; scripts fall under
// default-src 'none' and do not run.
constexpr char kPagePolicy[] =
    "default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
    "form-action 'none'; frame-ancestors 'none'";

// Wall-clock seconds, for times shown to people, game starts and the address guard. Deadlines use
// the steady clock instead, which does not jump when the system time is set.
std::int64_t WallNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A short page for every refusal: what happened, and nothing else.
Service::Answer ShortPage(int status, const std::string& title, const std::string& text) {
  // Title and text are both escaped, so callers pass plain text, not markup.
  Service::Answer answer;
  answer.status = status;
  answer.policy = kPagePolicy;
  answer.body = std::make_shared<const std::string>(
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      common::HtmlEscaped(title) +
      "</title>\n<style>body{font:16px/1.4 system-ui,sans-serif;margin:2rem auto;max-width:40rem;"
      "padding:0 12px}</style>\n</head>\n<body>\n<h1>" +
      common::HtmlEscaped(title) + "</h1>\n<p>" + common::HtmlEscaped(text) +
      "</p>\n</body>\n</html>\n");
  return answer;
}

Service::Answer NotFound() {
  // Unknown pages and unknown tokens share this answer, so the reply does not tell which of the
  // two was asked for.
  return ShortPage(MHD_HTTP_NOT_FOUND, "Not found", "There is no page at this address.");
}

// Returns null when the header is absent. The text belongs to the library and lasts only as long
// as the request, so copy what must outlive it.
const char* Header(MHD_Connection* connection, const char* name) {
  return MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
}

// "https://pool.example.org/office/" is at the origin "https://pool.example.org".
std::string OriginOf(const std::string& url) {
  size_t scheme = url.find("://");
  // Without a scheme there is no origin to compare; SameOrigin then refuses a post that names one.
  if (scheme == std::string::npos) return "";
  size_t path = url.find('/', scheme + 3);
  return common::LowerCase(path == std::string::npos ? url : url.substr(0, path));
}

bool IsToken(std::string_view text) {
  // Only lower-case hex digits of the exact length pass, so "A" in place of "a" makes a token
  // unknown without asking the store.
  return text.size() == picks::kTokenDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

// The library's callbacks, which hand each event to the service.
struct Callbacks {
  // The library calls this first with the headers alone, then with pieces of the body, then with a
  // size of zero once the body is in. A resumed connection comes back with zero too, and so
  // reaches Finish a second time.
  static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url,
                              const char* method, const char* /*version*/, const char* upload,
                              size_t* uploadSize, void** context) {
    Service& service = *static_cast<Service*>(cls);
    auto* request = static_cast<Service::Request*>(*context);
    if (request == nullptr) {
      request = new Service::Request;
      *context = request;
      request->method = method;
      request->path = url;
      request->address = service.ClientAddress(connection);
      {
        // Counted before Begin, so Stop also waits for requests already refused there. OnCompleted
        // takes the count down again.
        std::lock_guard<std::mutex> held(service.held_);
        ++service.inFlight_;
      }
      service.Begin(*request, connection);
      return MHD_YES;
    }
    if (*uploadSize > 0) {
      // Once an answer is decided, the rest of the body is read and thrown away, and the answer
      // goes out when the body ends.
      if (!request->answer) {
        // Checked before appending, so the stored body never exceeds the bound: with 4096 allowed,
        // 4000 bytes held and 96 more fit, while 97 more are refused. It also covers bodies sent
        // without a Content-Length.
        if (request->body.size() + *uploadSize > service.options_.bounds.bodyBytes) {
          request->answer = ShortPage(MHD_HTTP_CONTENT_TOO_LARGE, "Too large",
                                      "A week's picks are a few hundred bytes; this was more, "
                                      "and nothing was stored.");
        } else {
          request->body.append(upload, *uploadSize);
        }
      }
      *uploadSize = 0;
      return MHD_YES;
    }
    return service.Finish(*request, connection) ? MHD_YES : MHD_NO;
  }

  static void OnCompleted(void* cls, MHD_Connection* connection, void** context,
                          enum MHD_RequestTerminationCode) {
    Service& service = *static_cast<Service*>(cls);
    auto* request = static_cast<Service::Request*>(*context);
    if (request != nullptr && request->saving) {
      // Taken before the request is deleted. The entering thread tests gone and resumes under the
      // same lock, so it cannot resume a connection after this mark is set.
      std::lock_guard<std::mutex> held(service.held_);
      request->saving->gone = true;
    }
    delete request;
    *context = nullptr;
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    std::lock_guard<std::mutex> held(service.held_);
    if (info != nullptr && info->socket_context != nullptr) {
      auto* tracked = static_cast<Service::Tracked*>(info->socket_context);
      // The next request's time runs from here, the end of the last one, so quiet time on a kept
      // connection counts towards it.
      tracked->since = Clock::now();
      tracked->answering = false;
    }
    --service.inFlight_;
    // Wakes Stop, which waits for the count to reach zero, and the watcher, which must work out
    // the new deadline.
    service.changed_.notify_all();
  }

  static void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                           enum MHD_ConnectionNotificationCode code) {
    Service& service = *static_cast<Service*>(cls);
    std::lock_guard<std::mutex> held(service.held_);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      const MHD_ConnectionInfo* info =
          MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      auto* tracked = new Service::Tracked{info != nullptr ? info->connect_fd : -1, Clock::now()};
      *socketContext = tracked;
      service.tracked_.insert(tracked);
      // The watcher may be asleep with no deadline at all, so it has to be told of the new one.
      service.changed_.notify_all();
    } else if (*socketContext != nullptr) {
      auto* tracked = static_cast<Service::Tracked*>(*socketContext);
      // Removed and deleted under the lock that the watcher holds while walking the set, so the
      // watcher never meets a freed entry.
      service.tracked_.erase(tracked);
      delete tracked;
      *socketContext = nullptr;
    }
  }
};

Service::Service(ServedStore& store, WeekView& view, PoolEntry& entry, ServiceOptions options)
    : store_(store), view_(view), entry_(entry), options_(std::move(options)) {}

Service::~Service() {
  // A thread still joinable at destruction would end the program. When Start has failed, the
  // watcher is already joined and there is nothing to stop.
  if (daemon_ != nullptr) Stop();
}

void Service::Start() {
  addrinfo hints{};
  // Numeric only: no name lookup takes place, and a host name such as "localhost" is refused.
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  std::string host = options_.host;
  // Brackets are taken off for getaddrinfo, so "[::1]" becomes "::1". The length test leaves a
  // bare "[]" as it is, to be refused below.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  const std::string port = std::to_string(options_.port);
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    throw Refusal("--listen: " + options_.host +
                  " is no address of this machine's to listen on (as 127.0.0.1 or ::1)");
  }
  sockaddr_storage address{};
  // Copied because the list is freed before the daemon is started with the address.
  std::memcpy(&address, found->ai_addr, found->ai_addrlen);
  const bool six = found->ai_family == AF_INET6;
  freeaddrinfo(found);

  const ServiceBounds& bounds = options_.bounds;
  unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG;
  if (six) flags |= MHD_USE_IPv6;
  // Behind a proxy every client comes from the proxy's address: the proxy bounds each one.
  const unsigned perAddress = options_.behindProxy ? 0 : bounds.connectionsPerAddress;
  // Started before the daemon, so the first connection already has its deadline watched.
  watcher_ = std::thread([this] { Watch(); });
  // The port argument stays 0 because the socket address carries the real one. By default a
  // connection's memory is 8 KiB for headers plus 4 KiB for the body, 12 KiB in all.
  daemon_ = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Callbacks::OnRequest, this, MHD_OPTION_SOCK_ADDR,
      reinterpret_cast<sockaddr*>(&address), MHD_OPTION_THREAD_POOL_SIZE, bounds.threads,
      MHD_OPTION_CONNECTION_LIMIT, bounds.connections, MHD_OPTION_PER_IP_CONNECTION_LIMIT,
      perAddress, MHD_OPTION_CONNECTION_TIMEOUT, bounds.idleSeconds,
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, bounds.headerBytes + bounds.bodyBytes,
      MHD_OPTION_NOTIFY_COMPLETED, &Callbacks::OnCompleted, this, MHD_OPTION_NOTIFY_CONNECTION,
      &Callbacks::OnConnection, this, MHD_OPTION_STRICT_FOR_CLIENT, 1, MHD_OPTION_END);
  if (daemon_ == nullptr) {
    {
      // The watcher is already running and must be ended and joined before the exception leaves,
      // since no daemon means the destructor will not call Stop.
      std::lock_guard<std::mutex> held(held_);
      stopping_ = true;
    }
    changed_.notify_all();
    watcher_.join();
    throw Refusal("--listen: cannot listen on " + options_.host + " port " + port +
                  " (in use by another program, or not this machine's)");
  }
  // Asked of the daemon because a configured port of 0 lets the system choose.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT);
  port_ = info != nullptr ? info->port : options_.port;
}

void Service::Stop() {
  if (daemon_ == nullptr) return;
  // Quiescing stops accepting but leaves open connections working. It hands the listening socket
  // back, and closing it is then the caller's duty.
  MHD_socket listening = MHD_quiesce_daemon(daemon_);
  if (listening != MHD_INVALID_SOCKET) close(listening);
  {
    std::unique_lock<std::mutex> held(held_);
    // Ends early once nothing is in flight. With a bound of 10 seconds it waits at most 11, one
    // second past the moment the watcher cuts a request that is still coming in.
    changed_.wait_for(held, std::chrono::seconds(options_.bounds.requestSeconds + 1),
                      [this] { return inFlight_ == 0; });
  }
  MHD_stop_daemon(daemon_);
  daemon_ = nullptr;
  {
    // The watcher is stopped last, because requests finishing during the wait above still need it
    // to resume them.
    std::lock_guard<std::mutex> held(held_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (watcher_.joinable()) watcher_.join();
}

// Drops connections whose request is not in within its time, and answers slowed requests when
// they are due. It sleeps until the next of these moments, or until something changes.
void Service::Watch() {
  const auto limit = std::chrono::seconds(options_.bounds.requestSeconds);
  std::unique_lock<std::mutex> held(held_);
  while (!stopping_) {
    // One reading serves the whole pass. All deadlines are worked out afresh after each wake, so a
    // spurious or unrelated wake does no harm.
    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    for (Tracked* tracked : tracked_) {
      if (tracked->answering) continue;
      if (tracked->since + limit <= now) {
        // Shut down, not closed: the descriptor belongs to the library, which sees the connection
        // end and then cleans up through its own callbacks.
        if (tracked->fd >= 0) shutdown(tracked->fd, SHUT_RDWR);
        tracked->answering = true;  // dropped once
      } else {
        next = std::min(next, tracked->since + limit);
      }
    }
    // The map is ordered by due time, so the first entry is the earliest and the loop stops at the
    // first one not yet due. Equal times are kept side by side.
    while (!resumes_.empty() && resumes_.begin()->first <= now) {
      MHD_resume_connection(resumes_.begin()->second);
      resumes_.erase(resumes_.begin());
    }
    if (!resumes_.empty()) next = std::min(next, resumes_.begin()->first);
    if (next == Clock::time_point::max()) {
      // No deadline is pending, so only a notification can bring work.
      changed_.wait(held);
    } else {
      changed_.wait_until(held, next);
    }
  }
  for (const auto& [due, connection] : resumes_) MHD_resume_connection(connection);
  resumes_.clear();
}

std::string Service::ClientAddress(MHD_Connection* connection) const {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  char text[INET6_ADDRSTRLEN] = "";
  bool loopback = false;
  if (info != nullptr && info->client_addr != nullptr) {
    if (info->client_addr->sa_family == AF_INET) {
      const auto* four = reinterpret_cast<const sockaddr_in*>(info->client_addr);
      inet_ntop(AF_INET, &four->sin_addr, text, sizeof text);
      // The whole 127 block is loopback, so the top byte of the address in host order decides.
      loopback = (ntohl(four->sin_addr.s_addr) >> 24) == 127;
    } else if (info->client_addr->sa_family == AF_INET6) {
      const auto* six = reinterpret_cast<const sockaddr_in6*>(info->client_addr);
      inet_ntop(AF_INET6, &six->sin6_addr, text, sizeof text);
      loopback = IN6_IS_ADDR_LOOPBACK(&six->sin6_addr);
    }
  }
  // Forwarded headers count only when the connection comes from this machine; otherwise the
  // socket's own address stands.
  if (options_.behindProxy && loopback) {
    if (const char* real = Header(connection, "X-Real-IP")) return common::Trimmed(real);
    if (const char* forwarded = Header(connection, "X-Forwarded-For")) {
      std::string list = forwarded;
      // Proxies append to this list, so the last entry is the one the nearest proxy added: "a, b"
      // gives "b".
      size_t comma = list.rfind(',');
      return common::Trimmed(comma == std::string::npos ? list : list.substr(comma + 1));
    }
  }
  return text;
}

void Service::Begin(Request& request, MHD_Connection* connection) {
  // A negative result means the address is still shut out. Nothing set here is sent at once:
  // Finish sends it after the body has been read and dropped.
  if (guard_.Admit(request.address, WallNow()) < 0) {
    request.answer = ShortPage(MHD_HTTP_TOO_MANY_REQUESTS, "Too many wrong links",
                               "This address gave too many links that lead nowhere. Try again "
                               "later, with the link as it was sent to you.");
    request.answer->headers.emplace_back("Retry-After", std::to_string(AddressGuard::kRefusal));
    return;
  }
  if (request.method != "GET" && request.method != "HEAD" && request.method != "POST") {
    request.answer = ShortPage(MHD_HTTP_METHOD_NOT_ALLOWED, "Not allowed",
                               "This service only shows pages and takes saved picks.");
    request.answer->headers.emplace_back("Allow", "GET, HEAD, POST");
    return;
  }
  if (request.method == "POST") {
    const char* length = Header(connection, MHD_HTTP_HEADER_CONTENT_LENGTH);
    // Refuses by the announced length before the body is gathered. A post without this header
    // passes here and is bounded piece by piece in OnRequest.
    if (length != nullptr && std::strtoull(length, nullptr, 10) > options_.bounds.bodyBytes) {
      request.answer = ShortPage(MHD_HTTP_CONTENT_TOO_LARGE, "Too large",
                                 "A week's picks are a few hundred bytes; this was more, and "
                                 "nothing was stored.");
    }
  }
}

// Runs once for a plain request and twice for a suspended one: first to decide or start the work,
// then to send.
bool Service::Finish(Request& request, MHD_Connection* connection) {
  const std::int64_t now = WallNow();
  std::optional<PoolEntry::Entered> entered;
  if (request.saving) {
    std::lock_guard<std::mutex> held(held_);
    // Copied under the lock because the entering thread writes it.
    entered = request.saving->entered;
  }
  if (entered) {
    request.answer = SavedAnswer(*request.saving, *entered);
    request.saving.reset();
  } else if (!request.answer) {
    // Skipped when an answer exists, so a slowed request is not routed again on resuming and its
    // wrong token is not counted twice.
    request.answer = Route(request, connection, now);
  }
  {
    // The answer is decided: the time to send the request no longer runs.
    std::lock_guard<std::mutex> held(held_);
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    if (info != nullptr && info->socket_context != nullptr) {
      static_cast<Tracked*>(info->socket_context)->answering = true;
    }
  }
  if (request.suspended) {
    // Answered later: the connection waits, suspended, until the watcher resumes it or the
    // save's change is in the pool.
    request.suspended = false;
    return true;
  }
  const Answer& answer = *request.answer;
  // The response holds its body for as long as the library sends it, whatever becomes of the
  // request.
  auto* held = new std::shared_ptr<const std::string>(
      answer.body ? answer.body : std::make_shared<const std::string>());
  // The response points into the string without copying it, and the callback drops this share of
  // the body when the library has finished with it.
  MHD_Response* response = MHD_create_response_from_buffer_with_free_callback_cls(
      (*held)->size(), const_cast<char*>((*held)->data()),
      [](void* body) { delete static_cast<std::shared_ptr<const std::string>*>(body); }, held);
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Cross-Origin-Resource-Policy", "same-origin");
  if (!answer.policy.empty()) {
    MHD_add_response_header(response, "Content-Security-Policy", answer.policy.c_str());
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL,
                          answer.secret ? "no-store" : "no-cache");
  for (const auto& [name, value] : answer.headers) {
    MHD_add_response_header(response, name.c_str(), value.c_str());
  }
  MHD_Result queued =
      MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
  // Drops only this function's reference; a queued response keeps the library's own until it is
  // sent.
  MHD_destroy_response(response);
  return queued == MHD_YES;
}

bool Service::SameOrigin(MHD_Connection* connection) const {
  std::string expected;
  if (!options_.baseUrl.empty()) {
    expected = OriginOf(options_.baseUrl);
  } else if (const char* host = Header(connection, MHD_HTTP_HEADER_HOST)) {
    expected = common::LowerCase("http://" + std::string(host));
  }
  const char* site = Header(connection, "Sec-Fetch-Site");
  // A browser that reports its fetch site must say "same-origin"; "same-site", "cross-site" and
  // "none" are all refused, whatever the Origin says.
  if (site != nullptr && std::string(site) != "same-origin") return false;
  // Under Referrer-Policy: no-referrer a browser names the origin of a form's post "null"; the
  // fetch site it tells then says where the post comes from.
  const char* origin = Header(connection, MHD_HTTP_HEADER_ORIGIN);
  if (origin != nullptr && std::string(origin) != "null") {
    // A named origin must match exactly, port included, and is refused when there is nothing to
    // compare it with.
    return !expected.empty() && common::LowerCase(origin) == expected;
  }
  // Reached with no usable Origin. A fetch site present here has already proved to be
  // "same-origin"; with neither header the post is refused.
  return site != nullptr;
}

Service::Answer Service::Route(Request& request, MHD_Connection* connection, std::int64_t now) {
  // Tested first because form addresses alone take posts; a post to another path is answered as
  // not found.
  if (request.path.starts_with(picks::kFormPath)) return FormAnswer(request, connection, now);
  if (request.method == "POST") return NotFound();
  try {
    std::optional<WeekFile> file = view_.File(request.path, now);
    if (!file) return NotFound();
    Answer answer;
    answer.contentType = file->contentType;
    answer.body = file->bytes;
    answer.policy = kPagePolicy;
    return answer;
  } catch (const std::exception& failure) {
    // Failures become an answer here, so exceptions from reading files do not pass into the C
    // library that made the call.
    return ShortPage(MHD_HTTP_SERVICE_UNAVAILABLE, "Not available just now",
                     "The pool's files could not be read; try again in a moment.");
  }
}

Service::Answer Service::FormAnswer(Request& request, MHD_Connection* connection,
                                    std::int64_t now) {
  // Relies on Route having checked the prefix.
  const std::string token = request.path.substr(std::strlen(picks::kFormPath));
  const picks::WeekParticipant* participant =
      IsToken(token) ? store_.ParticipantOfToken(token) : nullptr;
  if (participant == nullptr) {
    // The same answer as for any page that is not there, later and later for an address that
    // keeps trying.
    std::int64_t wait = guard_.WrongToken(request.address, now);
    if (wait < 0) {
      Answer refused = ShortPage(MHD_HTTP_TOO_MANY_REQUESTS, "Too many wrong links",
                                 "This address gave too many links that lead nowhere. Try again "
                                 "later, with the link as it was sent to you.");
      refused.headers.emplace_back("Retry-After", std::to_string(AddressGuard::kRefusal));
      return refused;
    }
    if (wait > 0) {
      // Suspending and recording the due time happen under one lock, so the watcher cannot resume
      // the connection before it is suspended.
      std::lock_guard<std::mutex> held(held_);
      MHD_suspend_connection(connection);
      resumes_.emplace(Clock::now() + std::chrono::seconds(wait), connection);
      request.suspended = true;
      changed_.notify_all();
    }
    return NotFound();
  }
  if (request.method == "POST") return SaveAnswer(request, connection, *participant, now);
  picks::ServedForm form;
  form.action = token;  // relative: the form's own address, under whatever folder it is served
  if (entry_.Waits(*participant)) {
    form.answer =
        "Your saved picks wait to enter the pool, which is open in another program just now; "
        "they enter it as soon as it is free.";
    form.answerGood = true;
  }
  return FormPage(*participant, form, MHD_HTTP_OK, now);
}

// A save: refused (from another site, not a form), or the picks the form's fields give stored,
// and once the pool exists, the connection suspended until their change is in the pool.
Service::Answer Service::SaveAnswer(Request& request, MHD_Connection* connection,
                                    const picks::WeekParticipant& participant, std::int64_t now) {
  // All checks come before store_.Save, so a refusal at this point leaves the stored picks
  // untouched.
  if (!SameOrigin(connection)) {
    return ShortPage(MHD_HTTP_FORBIDDEN, "Not from the form",
                     "Picks are saved only from the participant's own form; nothing was stored.");
  }
  const char* type = Header(connection, MHD_HTTP_HEADER_CONTENT_TYPE);
  // Only the start is compared, so a parameter such as "; charset=utf-8" after the type is
  // accepted.
  if (type == nullptr ||
      !common::LowerCase(type).starts_with("application/x-www-form-urlencoded")) {
    return ShortPage(MHD_HTTP_UNSUPPORTED_MEDIA_TYPE, "Not a form",
                     "Picks come from the form's own fields; nothing was stored.");
  }
  picks::ServedForm form;
  form.action = request.path.substr(std::strlen(picks::kFormPath));
  std::optional<std::map<std::string, std::string>> fields = PostedFields(request.body);
  if (!fields) {
    form.answer = "The picks did not come as the form sends them; nothing was saved.";
    return FormPage(participant, form, MHD_HTTP_BAD_REQUEST, now);
  }
  try {
    // From here on the picks are stored, whatever becomes of the pool; the later steps only decide
    // what the participant is told.
    store_.Save(participant, *fields, now);
  } catch (const SaveRefused& refused) {
    form.answer = refused.message;
    return FormPage(participant, form, refused.status, now);
  } catch (const NumberedError& failure) {
    form.answer =
        "Your picks could not be stored just now (the disk failed); nothing was saved. Try "
        "again in a moment.";
    return FormPage(participant, form, MHD_HTTP_SERVICE_UNAVAILABLE, now);
  }
  auto saving = std::make_shared<Saving>(Saving{&participant, now, connection, {}, false});
  // Suspended before the change is queued: the entering thread may resume it at once.
  MHD_suspend_connection(connection);
  // The callback holds its own share of the Saving, which therefore outlives the request if the
  // connection ends first. Result and resume come under one lock, so Finish finds the result when
  // it runs again.
  const bool queued = entry_.Enter(participant, [this, saving](const PoolEntry::Entered& told) {
    std::lock_guard<std::mutex> held(held_);
    if (saving->gone) return;
    saving->entered = told;
    MHD_resume_connection(saving->connection);
  });
  if (!queued) {
    // No callback will come in this case, so the outcome is filled in and the connection resumed
    // here; the answer then takes the same path as the others.
    saving->entered = PoolEntry::Entered{PoolEntry::Outcome::kNoPool, ""};
    MHD_resume_connection(connection);
  }
  request.saving = std::move(saving);
  request.suspended = true;
  return {};  // not sent: the answer is made once the change is told
}

// The answer to a save once what became of its change is told: "saved" only when the picks are
// stored and, where there is a pool, in it or waiting for another program to let it go.
Service::Answer Service::SavedAnswer(const Saving& saving, const PoolEntry::Entered& entered) {
  picks::ServedForm form;
  form.action = saving.participant->token;
  int status = MHD_HTTP_OK;
  form.answerGood = true;
  // Drops the first eleven characters, the length of a date and its separator as in "2027-01-10 ",
  // to leave the time. Each outcome below completes or replaces this sentence.
  form.answer =
      "Saved at " + common::UtcSecondText(saving.at).substr(11) + ": your picks are stored";
  switch (entered.outcome) {
    case PoolEntry::Outcome::kNoPool:
      form.answer += ".";
      break;
    case PoolEntry::Outcome::kEntered:
      form.answer += " and in the pool.";
      break;
    case PoolEntry::Outcome::kWaiting:
      form.answer +=
          ", and wait to enter the pool, which is open in another program just now; they "
          "enter it as soon as it is free.";
      break;
    // Still a good answer with status 200, since the picks themselves are stored; the text passes
    // on the reason.
    case PoolEntry::Outcome::kRefused:
      form.answer +=
          ", but could not enter the pool: " + entered.why + ". Please tell the pool's organiser.";
      break;
    case PoolEntry::Outcome::kFailed:
      form.answerGood = false;
      // Replaces the "Saved at" sentence instead of adding to it, and is the one outcome sent with
      // an error status.
      form.answer =
          "Your picks are kept here, but the pool's files could not be written just "
          "now (the disk failed: " +
          entered.why +
          "), so they are not in the pool yet; they go in with the next picks to reach "
          "it. Try again in a moment.";
      status = MHD_HTTP_SERVICE_UNAVAILABLE;
      break;
  }
  return FormPage(*saving.participant, form, status, WallNow());
}

Service::Answer Service::FormPage(const picks::WeekParticipant& participant,
                                  picks::ServedForm& form, int status, std::int64_t now) {
  Answer answer;
  answer.status = status;
  // The page shows the participant's picks and carries their token, so caches must not keep it.
  answer.secret = true;
  answer.policy = picks::PickFormPolicy(true);
  // Read from the store at this moment, so after a refused save the page gets what is really
  // stored, not what was posted.
  form.stored = store_.Stored(participant);
  if (form.stored) {
    // "2027-01-10T18:00:05.000Z" as "2027-01-10 18:00:05 UTC".
    form.storedAt =
        form.stored->saved.substr(0, 10) + " " + form.stored->saved.substr(11, 8) + " UTC";
  }
  // Games are numbered from 1 and the list from 0, so game 1 is entry 0. The form must arrive with
  // this list empty, or the entries would shift.
  for (int game = 1; game <= store_.week().games(); ++game) {
    form.started.push_back(GameStarted(store_.week(), game, now));
  }
  answer.body =
      std::make_shared<const std::string>(picks::PickFormPage(store_.week(), participant, &form));
  return answer;
}

}  // namespace scorvane::serve
