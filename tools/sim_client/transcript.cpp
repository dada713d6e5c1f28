#include "tools/sim_client/transcript.h"

#include <windows.h>

#include <cstdio>

namespace brindel::sim {
namespace {

std::string localTimeText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", now.wHour, now.wMinute, now.wSecond,
                now.wMilliseconds);
  return text;
}

}  // namespace

Transcript::Transcript(const std::string& path) : startTicks_(GetTickCount64()) {
  if (!path.empty()) file_.open(path, std::ios::binary | std::ios::trunc);
}

std::int64_t Transcript::elapsedMs() const {
  return static_cast<std::int64_t>(GetTickCount64() - startTicks_);
}

void Transcript::record(const char* event, const std::string& utf8Text) {
  if (!file_.is_open()) return;
  // Flushed at once: the readers look at the file while the client runs, and it may be killed.
  file_ << elapsedMs() << '\t' << localTimeText() << '\t' << event << '\t' << utf8Text << '\n'
        << std::flush;
}

}  // namespace brindel::sim
