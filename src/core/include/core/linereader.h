// The one reader of lines from the game's text files: the settings, the top-ten tables, the
// instructions and a board file's title line take their lines from it. How a line longer than the
// caller's buffer is taken, and how much of a file a loader may read at most, are the caller's to say.
#pragma once

namespace plat {
struct File;
}

// What becomes of the rest of a line longer than the buffer.
enum class LineRest {
    kNextRead,  // the next read goes on with it (the instructions viewer's pages)
    kDropped,   // it is read past and dropped, so that one overlong line shifts no later field
};

// Reads the next line of file into buffer: its characters up to and including the line end, at most
// most of them, counted and not terminated (a zero byte is a character like any other). Returns
// their number; 0 when the file has nothing left. When budget is given, every character taken from
// the file, kept or dropped, is counted against it, and once it is spent reading stops as at the end
// of the file: a loader then never reads more than its budget, however long the file's lines are.
int ReadLine(plat::File* file, char* buffer, int most, LineRest rest, long* budget = nullptr);
