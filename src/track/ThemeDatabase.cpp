#include "track/ThemeDatabase.h"

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"

ThemeDatabase& ThemeDatabase::Get() { return engine::Engine::current().System<ThemeDatabase>(); }

ThemeData* ThemeDatabase::GetThemeData(const std::string& type) {
  const Dictionary* list = dictionnary();
  if (!list) return nullptr;
  for (const auto& [name, data] : *list)
    if (name == type) return data.get();
  return nullptr;
}

engine::Task ThemeDatabase::LoadDatabase() {
  if (dictionnary()) co_return;
  // Made before the first wait, so an overlapping second call ends at the check above.
  Get().m_ThemeDataList = std::make_unique<Dictionary>();
  auto op = engine::Addressables::LoadAssetsAsync<ThemeData>("themeData", [](ThemeData* data) {
    Dictionary* list = Get().m_ThemeDataList.get();
    if (!data || !list) return;
    if (GetThemeData(data->themeName)) {
      engine::Debug::LogWarning("Two themes are named \"" + data->themeName +
                                "\"; the first one is kept.");
      return;
    }
    list->emplace_back(data->themeName, engine::Handle<ThemeData>(data));
  });
  co_await op;
  Get().m_Loaded = true;
}
