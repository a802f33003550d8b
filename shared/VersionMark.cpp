// Compiled into every program and library that links the shared code, so each program file carries its
// version itself and FileVersionText finds it there, the way the Windows program read a version resource.
#include "shared/GlobalFunctionsU.h"

#include <string_view>

namespace {
[[gnu::used]] constexpr char kFileVersionMark[] = "QueltoFileVersion=3.4.84.0";
static_assert(std::string_view(kFileVersionMark).substr(sizeof("QueltoFileVersion=") - 1) ==
              std::string_view(kProgramVersion));
}  // namespace
