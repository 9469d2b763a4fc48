#pragma once
// The art library in one include: symbols, loading, class linking and checks.
#include "runtime/art/Check.h"
#include "runtime/art/Library.h"
#include "runtime/art/Link.h"
#include "runtime/art/Symbol.h"
