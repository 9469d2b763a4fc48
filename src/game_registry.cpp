// Links the game's classes to their symbols. Each game folder adds its registrations here.
namespace washday {
void registerGameClasses() {}
}  // namespace washday
