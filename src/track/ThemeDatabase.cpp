/*
 * Fills one process-wide list of themes from a single labelled asset load and answers name lookups
 * from it; the list's existence marks a load as started, the flag marks it as finished.
 */
#include "track/ThemeDatabase.h"

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"

std::unique_ptr<ThemeDatabase::Dictionary> ThemeDatabase::s_ThemeDataList;
bool ThemeDatabase::m_Loaded = false;

ThemeData* ThemeDatabase::GetThemeData(const std::string& type) {
  if (!s_ThemeDataList) return nullptr;
  // While a load is still running, this scan finds just the themes delivered so far.
  for (const auto& [name, data] : *s_ThemeDataList)
    if (name == type) return data.get();
  return nullptr;
}

engine::Task ThemeDatabase::LoadDatabase() {
  if (s_ThemeDataList) co_return;
  // Made before the first wait, so an overlapping second call ends at the check above.
  s_ThemeDataList = std::make_unique<Dictionary>();
  auto op = engine::Addressables::LoadAssetsAsync<ThemeData>("themeData", [](ThemeData* data) {
    // A Reset during the load drops the list, so a later delivery may have nothing to join.
    if (!data || !s_ThemeDataList) return;
    if (GetThemeData(data->themeName)) {
      engine::Debug::LogWarning("Two themes are named \"" + data->themeName +
                                "\"; the first one is kept.");
      return;
    }
    s_ThemeDataList->emplace_back(data->themeName, engine::Handle<ThemeData>(data));
  });
  co_await op;
  m_Loaded = true;
}

void ThemeDatabase::Reset() {
  s_ThemeDataList.reset();
  m_Loaded = false;
}
