#pragma once
// The game's entry: registers its classes and builds its root on the stage.
namespace rt {
class Stage;
}

namespace washday {

// Links the game's classes to their symbols (idempotent).
void registerGameClasses();
// Builds the game on the stage: the main timeline "main".
void boot(rt::Stage& stage);

}  // namespace washday
