#pragma once
// Links the shell's caption clips and the leave/resume dialog's form clips to their symbols.

namespace shell {

// Idempotent: a later call links the same classes again.
void registerDialogClasses();

}  // namespace shell
