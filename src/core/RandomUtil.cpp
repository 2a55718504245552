/*
 * Keeps the Global generator private, reachable only through DefaultGenerator.
 */
#include "core/RandomUtil.h"

#include "platform/base/Global.h"

namespace Autoryn::Core::RandomUtil
{
namespace
{
Global<Random> generator;
}

Random& DefaultGenerator()
{
    return *generator;
}
}
