// The settings screen, menu choice 8.
#pragma once

void PutSettings();  // steps through every setting, then writes quendar.cfg
