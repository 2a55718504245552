#include "platform/base/Error.h"

namespace Autoryn
{
void FailWith(fmt::string_view format, fmt::format_args args)
{
    throw Error(fmt::vformat(format, args));
}
}
