#include "shell/main.h"

// First skeleton of the shell's sound; the real one arrives with the sound work.
namespace shell {

void main::playSound(const std::string&) {}
void main::stopSound() {}
void main::commonSnd(const std::string&) {}
void main::stopCommon() {}
void main::activateSound(bool) {}
void main::mutefun2(rt::Event&) {}
void main::mutefun1(rt::Event&) {}
void main::menuMusicRule() {}
void main::armSwitches(bool) {}

}  // namespace shell
