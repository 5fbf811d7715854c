#pragma once
// Everything the runner scene needs in the catalog: the track's templates and themes, the
// power-ups and their registry, and the characters (Alley Tom and Rascal Raccoon). The game and the tools call Register() once before loading the scene.

class RunnerContent {
 public:
  static void Register();
};
