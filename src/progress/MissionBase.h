#pragma once
// A mission: a small goal that pays premium currency. Each kind has four target sizes; a new
// mission draws one (Created) and its reward is the target's index plus one. The saved part
// is a fixed 12-byte record (progress float32, max float32, reward int32) after the kind,
// the same for every kind.
//
// RunStart and Update are where a kind watches a run (the track manager calls them through
// PlayerData at the run's start and every frame); the run-time fields they keep are not
// saved, and RunStart builds them again at every run. A complete mission goes on being
// updated until it is claimed, and its progress may pass its target.

#include <cstdint>
#include <memory>
#include <string>

class SaveReader;
class SaveWriter;
class RunView;

class MissionBase {
 public:
  enum class MissionType : int32_t {
    SINGLE_RUN = 0,
    PICKUP = 1,
    OBSTACLE_JUMP = 2,
    SLIDING = 3,
    MULTIPLIER = 4,
    MAX = 5,  // the count of kinds, not a kind
  };
  static constexpr size_t k_RecordSize = 12;  // bytes of Serialize's record

  virtual ~MissionBase() = default;

  float progress = 0.0f;  // in the kind's unit (metres, fishbones, barriers, multiplier)
  float max = 0.0f;       // the target, in the same unit
  int32_t reward = 0;     // premium currency paid on claim

  // Whether the missions panel may show a bar; the single-run and multiplier kinds say no.
  virtual bool HaveProgressBar() const { return true; }
  // Draws the target index uniformly from 0..3 with the global generator.
  virtual void Created();
  virtual MissionType GetMissionType() const = 0;
  virtual std::string GetMissionDesc() const = 0;
  // At the start of every run (tutorial runs too; a second chance is no new run).
  virtual void RunStart(const RunView& run) = 0;
  // Every frame of a run that is not a tutorial.
  virtual void Update(const RunView& run) = 0;

  // progress / max >= 1, in single precision: a target of 0 is complete as soon as the
  // progress is positive (x / 0 is +inf), and 0 / 0 (NaN) never is.
  bool isComplete() const;

  void Serialize(SaveWriter& writer) const;
  // False (the reader failed) when the record does not fit in the bytes left.
  bool Deserialize(SaveReader& reader);

  // A new, empty mission (all fields zero) of the kind, or null outside 0..4. Created() is
  // not called.
  static std::unique_ptr<MissionBase> GetNewMissionFromType(MissionType type);

 protected:
  // The kind's four targets, smallest first.
  virtual const float* targets() const = 0;
  // `value` truncated toward zero, in decimal; clamped to the int32 range, NaN as 0, so a
  // target read from a damaged file still prints.
  static std::string AsInteger(float value);
  // The shortest text that reads back as the same float ("2000", "2.5").
  static std::string AsFloatText(float value);
};
