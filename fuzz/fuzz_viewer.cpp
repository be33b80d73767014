// The instructions viewer on any rules.txt, run headless. The pages follow the count of reads (a read
// is up to 80 characters or through a line end, every CR dropped, Ctrl-Z ending the file): 20 reads
// on the first page and 18 on each later one, an ENTER prompt after each full page and one at the
// end. So the viewer returns after exactly that many ENTERs and not one fewer. Every character on
// the final screen is a blank, a character of the file or one of the prompt's.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/headless.h"
#include "store/instructions.h"
#include "support/harness.h"

namespace {

// The ENTER prompts the viewer shows for this file.
int prompts(const std::string& text) {
    std::size_t at = 0;
    long reads = 0;
    bool end = false;
    while (!end) {
        ++reads;
        for (int count = 0; count < 80;) {
            if (at == text.size()) {
                end = true;
                break;
            }
            ++count;
            if (text[at++] == '\n') break;
        }
    }
    return 1 + (reads >= 20 ? 1 + static_cast<int>((reads - 20) / 18) : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    std::string file(reinterpret_cast<const char*>(bytes), size);
    std::string text;  // as the viewer reads it
    for (char c : file) {
        if (c == 26) break;
        if (c != '\r') text.push_back(c);
    }
    int want = prompts(text);

    for (int given : {want - 1, want}) {
        support::Harness h;
        support::write_file("rules.txt", file);
        h.keys(std::string(static_cast<std::size_t>(given), '\r'));
        headless::RunResult r = h.run([] { Instructions(); });
        if (given < want) {
            FUZZ_CHECK(r.how == headless::Ended::kKeysRanOut, "returned after %d of %d ENTERs", given, want);
            continue;
        }
        FUZZ_CHECK(r.how == headless::Ended::kReturned, "still waiting after %d ENTERs", want);
        const std::string prompt = "Press ENTER to continue . . .";
        FUZZ_CHECK(h.text(49, 25, static_cast<int>(prompt.size())) == prompt, "no prompt at the end");
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                if (row == 25 && col >= 49) continue;
                int c = h.ch(col, row);
                FUZZ_CHECK(c == ' ' || text.find(static_cast<char>(c)) != std::string::npos,
                           "(%d, %d) shows %d, which the file does not hold", col, row, c);
            }
    }
    return 0;
}
