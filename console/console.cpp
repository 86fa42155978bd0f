#include "console/console.h"

#include "console/runtime_errors.h"

namespace console {

Console::Console(Platform& platformToUse)
    : platform(platformToUse), arithmetic([this](ErrorNumber error, ProgramPosition position) {
        stopWithError(*this, error, position);
      }) {}

}  // namespace console
