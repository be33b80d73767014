// The board-name question of the designer and saved-board play.
#include "boardname.h"

#include "core/console.h"
#include "platform/platform.h"

void AskBoardName(const char* question, char (&filename)[kBoardFileNameSize]) {
    char name[kBoardNameMost + 1];
    Statement(22);
    plat::std_printf("%s", question);
    GetString(kBoardNameMost + 1, 1, name);
    BoardFileName(name, filename);
}
