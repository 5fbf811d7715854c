#pragma once
// Presses of the pointer this frame, the same on a desktop and a phone: the primary press is
// the left mouse button or a first finger touching down; the secondary press is the right
// mouse button or a finger touching down while another is held. (The window backend also
// reports the left mouse button as a touch; a click still counts once.)
//
// A press on one of the screen's buttons (an interactable Button under the pointer, as the
// interface last laid it out) is the button's, not a tap on the scene: it counts for
// neither, so "Menu" leaves without the press also chopping, turning or running again.

class PointerTaps {
 public:
  static bool PrimaryDown();
  static bool SecondaryDown();
};
