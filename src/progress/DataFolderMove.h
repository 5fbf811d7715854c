#pragma once
// Moving the player's files out of the one folder an earlier version kept them in (SDL's
// ~/.local/share/AlleyRunner/AlleyRunner) into the folders this version uses: the settings
// files into the settings folder, everything else (the save, its backup, kept and
// temporary files, the replays, the screenshots, anything else there) into the data folder.
//
// Nothing is lost, whatever moment the process dies and however often a move is cut short:
//   - a file or folder moves by one rename (all or nothing), and both folders are synced;
//   - across file systems (rename refuses) a file is copied to "<target>.moving", synced,
//     renamed into place, and only then removed from the earlier folder; a folder is made
//     and filled entry by entry;
//   - the next start goes on from wherever the last one stopped: a file already in place
//     with the same bytes is only removed from the earlier folder.
// A name already taken in the new folder by another file (a save of this version, say)
// keeps that file; the earlier one comes in beside it as "<name>.moved-N" (the first free
// N, or the one that holds the same bytes already). A link keeps pointing at its file: one
// with a relative target is made again with the absolute one. FIFOs, sockets and devices
// are left where they are. The earlier folder, once empty, is removed, and its parent (the
// org folder SDL made) too when that is empty then.

#include <functional>
#include <string>
#include <vector>

class DataFolderMove {
 public:
  // The steps a test can fail (the hook returns false: the step fails as an I/O error
  // would, with the errno the hook set, EIO otherwise) or end the process at.
  enum class Stage {
    MakeFolder,    // a folder of the target tree is made
    Rename,        // an entry is renamed from the earlier folder into the new one
    Copy,          // a file (across file systems) or a link is written as "<target>.moving"
    Place,         // "<target>.moving" is renamed into place
    RemoveSource,  // the earlier copy of something now in place is removed
    RemoveFolder,  // an emptied folder of the earlier tree is removed
  };
  using StageHook = std::function<bool(Stage)>;

  // Which entries go where, and which decide the folders the game uses this time.
  struct Names {
    // Go to the settings folder: these names and the names made from them with a dot
    // ("settings.json", "settings.json.damaged-2"). The first is the settings file.
    std::vector<std::string> settings;
    // The save's files (the first is the save itself, then what its start-up restores
    // from). Everything else goes to the data folder.
    std::vector<std::string> save;
  };

  struct Outcome {
    bool found = false;         // the earlier folder was there
    bool dataMoved = true;      // every entry bound for the data folder is in it now
    bool settingsMoved = true;  // every settings entry is in the settings folder now
    int moved = 0;              // files and links moved (the entries of moved folders counted)
    std::vector<std::string> kept;      // "<name>.moved-N" paths made for taken names
    std::vector<std::string> problems;  // one line each, for the log
    // The folders to use this time: the new ones, except where a move cut short by a
    // failure left the save (or the settings file) in the earlier folder and the new one
    // has none yet. Then the earlier folder is read as before, so the player finds their
    // progress, and the next start tries the move again.
    std::string dataFolder;
    std::string settingsFolder;
  };

  // Moves the entries of `from` into `data` and `settings` (both folders that exist), as
  // `names` says. Logs a line for what was moved and a warning for each problem.
  static Outcome Run(const std::string& from, const std::string& data, const std::string& settings,
                     const Names& names, const StageHook& hook = {});
};
