// Move input: one key on the message line becomes a press, or the quit key.
#pragma once

unsigned char GetMove();  // one move from the player: its move code, or '.'
