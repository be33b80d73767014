// The instructions viewer.
#pragma once

void Instructions();  // menu choice 6: rules.txt page by page
