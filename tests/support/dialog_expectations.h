#pragma once

#include "support/fake_ports.h"

#include <gtest/gtest.h>

namespace grhw::testing {

// Fails the test when a dialog came up that the test gave no answer for.
inline void expectEveryDialogAnswered(const ScriptedFileDialogPort &dialogs)
{
    EXPECT_EQ(dialogs.unexpectedDialogs, 0) << "a dialog was shown that the test did not expect";
}

} // namespace grhw::testing
