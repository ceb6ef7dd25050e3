#pragma once

namespace scorvane {

// What a press of the return-to-menu key does once it is acted on.
enum class ReturnAction {
  kPlainReturn,    // show the main menu
  kBeepAndReturn,  // sound the bell, then show the main menu
};

// The trap on the return-to-menu key (F5). While armed, a press is taken by the trap and kept as
// pending until the console reaches a step boundary, where the action runs. Disarming forgets a
// press not yet acted on; while disarmed, F5 is an ordinary key.
class ReturnKeyTrap {
 public:
  void Arm(ReturnAction action) {
    action_ = action;
    armed_ = true;
  }
  void Disarm() {
    armed_ = false;
    pending_ = false;
  }
  bool armed() const { return armed_; }
  ReturnAction action() const { return action_; }

  void Press() { pending_ = armed_; }
  bool pending() const { return pending_; }

 private:
  bool armed_ = false;
  bool pending_ = false;
  ReturnAction action_ = ReturnAction::kBeepAndReturn;
};

// Arms the trap for the life of a scope and disarms it at the end, however the scope is left:
// the one way an operation says "F5 returns to the menu from here to here".
class ArmedReturnKey {
 public:
  ArmedReturnKey(ReturnKeyTrap& trap, ReturnAction action) : trap_(trap) { trap_.Arm(action); }
  ~ArmedReturnKey() { trap_.Disarm(); }
  ArmedReturnKey(const ArmedReturnKey&) = delete;
  ArmedReturnKey& operator=(const ArmedReturnKey&) = delete;

 private:
  ReturnKeyTrap& trap_;
};

}  // namespace scorvane
