#pragma once
// The yes/no popup in front of deleting the saved progress. Confirming first keeps the
// current save aside as "save.bin.deleted-N" beside it (a second name for the same file, so
// the old progress can be brought back by hand), then replaces the progress with a fresh
// save, and the loadout that opened the popup drops its chosen power-up and shows the fresh
// data. When the old save cannot be kept aside, nothing is deleted: the popup says so and
// the error is logged. The high scores, the last typed name, the settings, the accepted
// notice and the tutorial flag survive a deletion (they are not progress).

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class Text;
}  // namespace engine

class LoadoutControls;

class DataDeleteConfirmation final : public engine::Behaviour {
  ENGINE_COMPONENT(DataDeleteConfirmation)
 public:
  static constexpr const char* k_BackupTag = "deleted";

  engine::Handle<engine::Text> message;  // the question, then why a deletion failed; may be null
  std::string question = "Delete all your progress? Your fishbones, premium, characters, themes and power-ups go.";

  // Shows the popup; `owner` (may be null) is refreshed after a deletion.
  void Open(LoadoutControls* owner);
  void Confirm();
  void Deny() { Close(); }
  void Close();

  bool isOpen() const;
  // Where the last confirmed deletion kept the old save; empty when none was kept.
  const std::string& keptSave() const { return m_State->kept; }

 private:
  struct State {
    engine::Handle<engine::Behaviour> owner;  // m_LoadoutState: a LoadoutControls
    std::string kept;
  };
  engine::Fresh<State> m_State;
};
