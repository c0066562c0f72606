#include "files/system_reason.h"

#include <locale.h>
#include <string.h>

namespace grhw {

std::string systemReason(int number)
{
    // glibc hands out its built-in C locale here without allocating, so asking each time is cheap.
    const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    if (c == locale_t{}) {
        return "error " + std::to_string(number);
    }
    std::string reason = ::strerror_l(number, c);
    ::freelocale(c);
    return reason;
}

} // namespace grhw
