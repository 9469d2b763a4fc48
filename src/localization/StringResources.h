#pragma once
// The string data files carried with the game: <assets>/strings/<name>.txt, read by name.
#include <optional>
#include <string>

namespace localization {

// The folder the data files are read from; empty (the default) means rt::assetDirectory()/strings.
void setStringDirectory(const std::string& dir);
std::string stringDirectory();

// The bytes of the data file `name` ("LocalizationGAMETITLE_EN"); none, with a trace line naming
// the file, when it is missing or unreadable. Names that could leave the folder are refused.
std::optional<std::string> readStringResource(const std::string& name);

// Decodes a data file's bytes: UTF-8 with a leading byte-order mark dropped (invalid sequences are
// replaced by U+FFFD).
std::string decodeDataFile(const std::string& bytes);

// The resource read and decoded; the empty text when it is absent.
std::string loadDataFile(const std::string& name);

// Plain Unicode case mapping, the same for every language.
std::string toUpper(const std::string& utf8);
std::string toLower(const std::string& utf8);

}  // namespace localization
