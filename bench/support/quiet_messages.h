#pragma once

#include "model/ports.h"

#include <string>

namespace grhw::bench {

// Counts the messages a benchmarked command shows instead of showing them.
class QuietMessages : public MessagePort
{
public:
    void showMessage(const std::string &) override { ++shown; }
    int shown = 0;
};

} // namespace grhw::bench
