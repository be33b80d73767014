// What most tests start from: a scratch folder of their own, and the headless back end installed
// while they play in it. The folder is made first and removed last, after the back end is gone.
#pragma once

#include "platform/headless.h"
#include "support/scratch.h"

namespace support {

class Harness final : public Scratch, public headless::Backend {};

}  // namespace support
