/*
 * Makes the pages that the service shows of its week and keeps the last set until something they
 * depend on changes. A request enters at File, which looks for the pool, has KeyNow sum up the
 * present state as a text and calls Make only when that text differs from the key of the set it
 * holds. Make gives a single waiting page while there is no pool, and afterwards the exported page
 * and spreadsheet files. The pool's name and the set made last are shared between requests and
 * change only under one mutex.
 */
#include "serve/week_view.h"

#include <sys/stat.h>

#include "base/error.h"
#include "base/refusal.h"
#include "common/text.h"
#include "export/export_files.h"
#include "pool/pool_journal.h"
#include "serve/served_save.h"

namespace scorvane::serve {

namespace {

constexpr std::int64_t kRefreshSeconds = 60;

// The title is escaped once and used in both the title element and the heading. The verb follows
// the number of participants, not of picks: 1 of 12 gives "1 of 12 participants have picked so
// far."
std::string PageOfPicksSoFar(const picks::Week& week, int picked) {
  const std::string title =
      common::HtmlEscaped(week.title.empty() ? "The week's pool" : week.title);
  const int everyone = static_cast<int>(week.participants.size());
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta http-equiv=\"refresh\" content=\"" +
         std::to_string(kRefreshSeconds) + "\">\n<title>" + title +
         "</title>\n<style>body{font:16px/1.4 system-ui,sans-serif;margin:2rem "
         "auto;max-width:40rem;"
         "padding:0 12px;color:#1b1f24}h1{font-size:1.4rem}</style>\n</head>\n<body>\n<h1>" +
         title + "</h1>\n<p id=\"picked\">" + std::to_string(picked) + " of " +
         std::to_string(everyone) + (everyone == 1 ? " participant has" : " participants have") +
         " picked so far.</p>\n<p>The standings appear here once the pool is made.</p>\n"
         "</body>\n</html>\n";
}

// The page refreshes itself while the week is in play.
std::string Refreshing(std::string page) {
  size_t head = page.find("<head>");
  if (head != std::string::npos) {
    // The 6 is the length of "<head>", so the tag lands just inside the head. A page without that
    // exact text is returned unchanged.
    page.insert(head + 6, "\n<meta http-equiv=\"refresh\" content=\"" +
                              std::to_string(kRefreshSeconds) + "\">");
  }
  return page;
}

std::string ContentTypeOf(const std::string& name) {
  return name.ends_with(".csv") ? "text/csv; charset=utf-8" : "text/html; charset=utf-8";
}

}  // namespace

WeekView::WeekView(const ServedStore& store, PosixFileSystem& poolFolder,
                   std::function<std::optional<std::string>()> findPool, bool withTies)
    : store_(store), poolFolder_(poolFolder), findPool_(std::move(findPool)), withTies_(withTies) {}

// The key must name whatever can alter the files, since File compares nothing else. Without a pool
// that is the number of stored picks, as in "picked 7"; with one, the pool's name, its journal's
// state and how many games have started, so a kickoff changes the key even when no file does.
std::string WeekView::KeyNow(const std::optional<std::string>& poolName, std::int64_t now) {
  const picks::Week& week = store_.week();
  int started = 0;
  for (int game = 1; game <= week.games(); ++game) started += GameStarted(week, game, now) ? 1 : 0;
  if (!poolName) return "picked " + std::to_string(store_.StoredCount());
  // Every change of the pool's files writes its journal in the same step.
  struct stat status {};
  // Stays "none" when the journal cannot be looked up. Otherwise size, modification time to the
  // nanosecond and inode stand for its content, which spares reading it at each request.
  std::string journal = "none";
  if (fstatat(poolFolder_.descriptor(), JournalFileName(*poolName).c_str(), &status, 0) == 0) {
    journal = std::to_string(status.st_size) + "/" + std::to_string(status.st_mtim.tv_sec) + "." +
              std::to_string(status.st_mtim.tv_nsec) + "/" + std::to_string(status.st_ino);
  }
  return "pool " + *poolName + " " + journal + " started " + std::to_string(started);
}

std::shared_ptr<const WeekView::Made> WeekView::Make(const std::optional<std::string>& poolName,
                                                     std::int64_t now, const std::string& key) {
  auto made = std::make_shared<Made>();
  made->key = key;
  if (!poolName) {
    made->files.push_back(
        {"/",
         {"text/html; charset=utf-8", std::make_shared<const std::string>(
                                          PageOfPicksSoFar(store_.week(), store_.StoredCount()))}});
    return made;
  }
  made->poolName = *poolName;
  // The week locks as the service holds its saves to: the forms' kickoffs, or their deadline.
  std::unique_ptr<exporting::Week> week = exporting::LoadWeek(
      poolFolder_, *poolName,
      {.shownAs = *poolName, .now = now, .withTies = withTies_, .locks = store_.week().Locks()});
  for (exporting::ExportFile& file : exporting::WeekExport(*week, exporting::SheetStyle::kComma)) {
    bool page = file.name.ends_with(".html");
    std::string path = page ? "/" : "/" + file.name;
    // Once the week is finished the page goes out without the refresh tag, so open browsers stop
    // asking again.
    if (page && !week->finished()) file.bytes = Refreshing(std::move(file.bytes));
    made->files.push_back(
        {path,
         {ContentTypeOf(file.name), std::make_shared<const std::string>(std::move(file.bytes))}});
  }
  return made;
}

std::optional<WeekFile> WeekView::File(const std::string& path, std::int64_t now) {
  std::shared_ptr<const Made> made;
  {
    // Held while the files are made, so that requests arriving together wait for one set instead
    // of each making their own.
    std::lock_guard<std::mutex> making(making_);
    // Once found, the pool keeps its name.
    if (!poolName_) poolName_ = findPool_();
    const std::optional<std::string> poolName = poolName_;
    const std::string key = KeyNow(poolName, now);
    // The key was taken before the pool is loaded. A change that falls between the two leaves
    // newer files under an older key, and the next request makes them again; a key taken
    // afterwards could hide that change. If Make throws, made_ keeps its old key and the next
    // request tries again.
    if (!made_ || made_->key != key) made_ = Make(poolName, now, key);
    made = made_;
  }
  // Needs no lock: the set is const, and this copy of the pointer keeps it alive even if another
  // request replaces made_ meanwhile.
  for (const auto& [name, file] : made->files) {
    if (name == path) return file;
  }
  return std::nullopt;
}

}  // namespace scorvane::serve
