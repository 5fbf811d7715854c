#pragma once
// Test helpers: a behaviour that records its moments into a shared journal.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace testing_support {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
  int Count(const std::string& s) const {
    int n = 0;
    for (auto& l : lines) n += l == s;
    return n;
  }
  int IndexOf(const std::string& s) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == s) return static_cast<int>(i);
    return -1;
  }
};

class Recorder : public engine::Behaviour {
  ENGINE_COMPONENT(Recorder)
 public:
  Recorder() = default;
  // The journal comes through the constructor so that Awake and OnEnable, which run inside
  // AddComponent, are recorded too.
  explicit Recorder(Journal* j, std::string t = "r") : journal(j), tag(std::move(t)) {}
  Journal* journal = nullptr;
  std::string tag = "r";
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnGUI() override { Log("OnGUI"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }

 private:
  void Log(const char* what) {
    if (journal) journal->Add(tag + "." + what);
  }
};

}  // namespace testing_support
