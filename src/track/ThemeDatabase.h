#pragma once
// The registry of themes by name, filled once per engine from every ThemeData carrying the
// label "themeData". When two assets share a name, the first one delivered wins. The
// dictionary keeps the order the assets were delivered in, so lists built from it (the
// shop) follow the catalog. The registry is an engine system: a new engine starts with none.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"
#include "platform/tasks/Task.h"
#include "track/ThemeData.h"

class ThemeDatabase final : public engine::EngineSystem {
 public:
  using Dictionary = std::vector<std::pair<std::string, engine::Handle<ThemeData>>>;

  // The registry, or null before the first load starts.
  static const Dictionary* dictionnary() { return Get().m_ThemeDataList.get(); }
  // True once the first load has completed.
  static bool loaded() { return Get().m_Loaded; }
  // Null before the registry exists or for a name it does not hold.
  static ThemeData* GetThemeData(const std::string& type);
  // Loads the registry; ends at once when a load has already started (even an unfinished
  // one: `loaded` then turns true when that one completes).
  static engine::Task LoadDatabase();

 private:
  static ThemeDatabase& Get();  // the current engine's

  std::unique_ptr<Dictionary> m_ThemeDataList;
  bool m_Loaded = false;
};
