// The console helpers every screen shares: the ENTER prompt, the yes-or-no question, the three
// speaker cues and the timed pause, the cursor shape, the lower-case converter, the message-row blanker,
// the two text fields of the line editor (names and file names) and the menu's digit reader. They
// hold no state of their own and reach the console only through plat::.
#include "core/console.h"
#include "core/fields.h"
#include "core/lineeditor.h"
#include "platform/platform.h"

namespace {

// One step of a cue: a tone of hz (0 = speaker off) held for ms.
struct CueStep {
    int hz;
    int ms;
};

void PlaySteps(const CueStep* steps, int count) {
    for (int s = 0; s < count; ++s) {
        if (steps[s].hz == 0)
            plat::tone_off();
        else
            plat::tone(steps[s].hz);
        plat::wait_ms(steps[s].ms);
    }
    plat::tone_off();
}

bool IsLetter(int key) { return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'); }
bool IsDigit(int key) { return key >= '0' && key <= '9'; }

// The two fields of GetString. A file name takes letters, digits and '!'. Free text takes every key
// but a line feed, which would end the text's line inside every file it is saved to.
bool FileNameKey(int key) { return IsLetter(key) || IsDigit(key) || key == '!'; }
bool FreeTextKey(int key) { return key != kLineFeed; }

}  // namespace

void Pause() {
    plat::move_cursor(49, 25);
    ShowCursor();
    plat::set_tag(plat::prompt_tag(kEnter));
    plat::set_colour(7);
    plat::con_printf("Press ");
    plat::set_colour(kBlinking);
    plat::con_printf("ENTER");
    plat::set_colour(7);
    plat::con_printf(" to continue . . .");
    plat::clear_tag();
    int key;
    do {
        // The key is echoed at the cursor and wiped at once. A line feed (Ctrl-J, Ctrl-ENTER) is not
        // echoed: on the last row it would scroll the whole screen up.
        key = plat::read_key();
        if (key != kLineFeed) plat::con_printf("%c", key);
        plat::move_cursor(78, 25);
        plat::std_printf(" \b");
    } while (key != kEnter);
    Tune(kCueAccept);
    HideCursor();
}

bool AskYesNo() {
    plat::set_tag(plat::prompt_tag());
    plat::std_printf("(");
    plat::set_tag(plat::prompt_tag('y'));
    plat::std_printf("y");
    plat::set_tag(plat::prompt_tag());
    plat::std_printf("/");
    plat::set_tag(plat::prompt_tag('n'));
    plat::std_printf("n");
    plat::set_tag(plat::prompt_tag());
    plat::std_printf(")");
    plat::clear_tag();
    plat::std_printf(" ");
    ShowCursor();
    char answer;
    do {
        answer = Lcase(static_cast<char>(plat::read_key()));
    } while (answer != 'y' && answer != 'n');
    HideCursor();
    return answer == 'y';
}

void Tune(int whichone) {
    static const CueStep click[] = {{220, 20}};
    static const CueStep chime[] = {{0, 40}, {220, 24}, {400, 70}, {300, 42}};
    static const CueStep knell[] = {{0, 40}, {200, 100}, {100, 160}};
    switch (whichone) {
    case kCueClick: PlaySteps(click, 1); break;
    case kCueAccept: PlaySteps(chime, 4); break;
    case kCueLoss: PlaySteps(knell, 3); break;
    default: break;
    }
}

void Hold() {
    plat::tone_off();
    plat::wait_ms(1500);
    Tune(kCueClick);
}

void HideCursor() { plat::show_cursor(false); }

void ShowCursor() { plat::show_cursor(true); }

char Lcase(char lookletter) {
    if (lookletter >= 'A' && lookletter <= 'Z') return static_cast<char>(lookletter + 32);
    return lookletter;
}

// The row and what is written on it next are the message, until another tag is set.
void Statement(int statementrow) {
    plat::set_tag(FieldTag(Field::kMessage));
    plat::move_cursor(1, statementrow);
    for (int column = 1; column <= plat::kColumns; ++column) plat::std_printf(" ");
    plat::move_cursor(1, statementrow);
}

void GetString(int slength, int filename, char* name) {
    EditLine(slength, filename != 0 ? FileNameKey : FreeTextKey, name);
}

int GetNum() {
    ShowCursor();
    int key = plat::read_key();
    HideCursor();
    return key - '0';
}
