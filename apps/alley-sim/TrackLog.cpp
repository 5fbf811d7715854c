#include "TrackLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "SimOptions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

namespace sim {

TrackLog::TrackLog(const std::string& path) : m_Path(path) {
  if (path.empty()) return;
  m_File = std::fopen(path.c_str(), "w");
  if (!m_File) Fail("cannot write the track log " + path + ": " + std::strerror(errno));
}

TrackLog::~TrackLog() {
  if (m_File) std::fclose(m_File);
}

void TrackLog::AfterFrame(bool everything) {
  const TrackManager* tm = TrackManager::instance();
  if (!m_File || !tm) return;
  const auto& segments = tm->segments();
  const size_t upTo = everything ? segments.size() : std::min<size_t>(segments.size(), tm->isMoving() ? 3 : 0);
  for (size_t i = 0; i < upTo; ++i)
    if (const TrackSegment* seg = segments[i].get()) Write(*seg, tm->laneOffset);
}

void TrackLog::Write(const TrackSegment& seg, float laneOffset) {
  if (std::find(m_Written.begin(), m_Written.end(), seg.id()) != m_Written.end()) return;
  m_Written.push_back(seg.id());
  TrackAhead::Survey(seg, laneOffset, m_Obstacles, m_Pickups);
  auto list = [](const std::vector<TrackAhead::Item>& items) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& it : items) out.push_back({{"kind", it.kind}, {"lane", it.lane}, {"distance", it.distance}});
    return out;
  };
  const nlohmann::ordered_json line = {{"segment", seg.gameObject()->name()},
                                       {"worldLength", seg.worldLength()},
                                       {"mirrored", seg.transform()->localScale().x < 0},
                                       {"obstacles", list(m_Obstacles)},
                                       {"pickups", list(m_Pickups)}};
  std::fprintf(m_File, "%s\n", line.dump().c_str());
}

bool TrackLog::Close() {
  if (!m_File) return true;
  const bool failed = std::fflush(m_File) != 0 || std::ferror(m_File);
  const int error = errno;
  const bool closeFailed = std::fclose(m_File) != 0;
  const int closeError = errno;
  m_File = nullptr;
  if (!failed && !closeFailed) return true;
  std::fprintf(stderr, "alley-sim: writing the track log %s failed: %s\n", m_Path.c_str(),
               std::strerror(failed ? error : closeError));
  return false;
}

}  // namespace sim
