#pragma once
// Trace lines: the text carries its own component prefix ("[BootUp] ..."). Lines go to stderr and
// to a ring buffer that tests and tools read. Registered identifiers are masked in every line.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::log {

// Writes one trace line (masked) to stderr, when echo is on, and to the ring buffer.
void trace(std::string_view line);
// A runtime line with a component prefix: "[rt.<component>] <message>".
void rt(std::string_view component, std::string_view message);

// Every later line has each occurrence of `secret` replaced by a mask. Empty or very short
// texts (under 4 characters) are ignored so that ordinary words are not masked.
void addSecret(std::string_view secret);
void clearSecrets();
// Extra masking step applied after the secrets (for identifiers of a known shape).
void setMasker(std::function<std::string(std::string)> masker);
std::string mask(std::string_view line);

// The newest lines, oldest first.
std::vector<std::string> recent();
bool contains(std::string_view fragment);
void clear();
void setCapacity(size_t lines);
void setEcho(bool toStderr);

}  // namespace rt::log
