#pragma once
// Links the laundry scenes and their timeline clips to their symbols (idempotent).
namespace levels {

void registerLevelClasses();

}  // namespace levels
