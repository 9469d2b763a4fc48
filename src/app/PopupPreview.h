#pragma once
// Opens the consent popups of a popup script file over the game, for looking at them and driving
// them before the consent gate fetches scripts itself: the settings' extension "privacy" with the
// key "popupPreview" naming the file (a relative name is looked up from the repository's root,
// the folder above the assets). The popups open as the gate will open them (the game's popup
// scale, centred on the stage); nothing is requested from a server.
namespace rt {
class Container;
}

namespace washday {

// Does nothing when the setting is absent; a file that cannot be read is logged.
void openPopupPreview(rt::Container& host);

}  // namespace washday
