// PLACEHOLDER: replaced by the module that owns it.
#include "platform/sound.h"
namespace plat::sound {
bool open() { return false; }
void start(int) {}
void stop() {}
void close() {}
}  // namespace plat::sound
