#include "serve/serving.h"

#include <malloc.h>
#include <signal.h>

namespace scorvane::serve {

void ServeWeek(const ServeSettings& settings, std::ostream& out) {
  // The signals that stop the service are taken by this thread alone, in sigwait below; every
  // thread started from here on inherits the mask.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

  // The service's threads share four of the allocator's areas: each thread's own would keep what
  // it freed (30 to 39 MB at the peak of 90 saves at once, against 27 to 28 MB).
  mallopt(M_ARENA_MAX, 4);
  ServedStore store(settings.formsFolder);
  WeekView view(store, *settings.poolFolder, settings.findPool, settings.withTies);
  PoolEntry entry(store, settings.poolPath, settings.findPool);
  entry.Start();
  Service service(store, view, entry, settings.service);
  service.Start();
  const std::string& host = settings.service.host;
  std::string shown =
      host.find(':') != std::string::npos && host.front() != '[' ? "[" + host + "]" : host;
  out << "Serving the week of " << settings.formsFolder << " (" << store.week().participants.size()
      << " participants) at http://" << shown << ":" << service.port() << "/" << std::endl;
  int signal = 0;
  sigwait(&stopping, &signal);
  service.Stop();
  entry.Stop();
  if (size_t waiting = entry.Waiting()) {
    out << waiting << (waiting == 1 ? " change waits" : " changes wait")
        << " to enter the pool; the next serve enters them.\n";
  }
  out << "Stopped." << std::endl;
}

}  // namespace scorvane::serve
