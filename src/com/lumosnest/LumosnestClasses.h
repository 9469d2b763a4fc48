#pragma once

namespace com::lumosnest {

// Links the more-games screen's symbols and the banner's placeholder to their classes and registers the desktop stand-in of the
// library's native extension.
void registerLumosnestClasses();

}  // namespace com::lumosnest
