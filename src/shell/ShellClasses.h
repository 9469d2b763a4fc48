#pragma once
namespace shell {

// Links the shell's own classes (main timeline, in-play level map, holder clips) to their symbols.
void registerShellClasses();

}  // namespace shell
