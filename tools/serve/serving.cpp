#include "serve/serving.h"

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
