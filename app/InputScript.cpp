/*
 * Turns the text of a script into a list of actions sorted by frame, or throws at the first line
 * it cannot read. Load reads the whole file and passes it to Parse, which cuts it into lines,
 * skips blank ones and comments, and hands the others to a LineReader. That checks the words
 * before and after the colon and fills in the actions. Sorting comes last, once every line has
 * been read.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace hm::app {
namespace {

constexpr const char* kShape =
    "expected 'frame N: click NODE', 'frame N: tap X Y', 'frame N: drag X1 Y1 X2 Y2 STEPS', 'frame N: wheel NOTCHES [X Y]' "
    "or 'frame N: wait NODE FRAMES'";
constexpr const char* kActions = "click, tap, drag, wheel, wait, type or console";
// Bounds how much one line can add to the list: a drag makes its steps plus a press and a release,
// so at most 100002 actions.
constexpr long long kMaxDragSteps = 100000;
constexpr long long kMaxWaitFrames = 1000000;

// '\r' counts as space, so lines ending in CR LF read like those ending in LF. '\n' is not needed,
// as Parse has already cut the text there.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The words are views into `text`, so they hold only as long as its buffer; what an action keeps
// is copied into its own strings.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) ++i;
        // Space at the end of the text leaves i at start, and no empty word is added.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Reads a single line of the script. It refers to the caller's file name without copying it, so it
// must not outlive that string.
class LineReader {
public:
    LineReader(const std::string& fileName, int line) : fileName_(fileName), line_(line) {}

    // Never returns, which lets the code after a failed check use the parsed optional without
    // testing it again.
    [[noreturn]] void Fail(const std::string& what) const {
        throw core::FormatException(fileName_ + ":" + std::to_string(line_) + ": " + what);
    }

    // One action, or the several a drag is made of.
    std::vector<InputAction> Read(std::string_view text) const {
        // Only the first colon divides the line, so a node name or a console label may contain
        // more of them. Without one, the whole line becomes the head: 'frame 40 click x' has four
        // words there and fails on the word count, while 'frame 40' gets as far as the colon
        // check.
        const size_t colon = text.find(':');
        const std::vector<std::string_view> head = Words(text.substr(0, colon));
        if (head.empty() || head[0] != "frame") Fail(kShape);
        if (head.size() == 1) Fail("the frame number is missing");
        if (head.size() > 2) Fail("expected ':' right after the frame number");
        InputAction action;
        action.line = line_;
        action.frame = Frame(head[1]);
        if (colon == std::string_view::npos) Fail("expected ':' after the frame number");

        // A colon at the very end is fine for substr, which then gives an empty text, reported
        // just below as an action not given.
        const std::vector<std::string_view> tail = Words(text.substr(colon + 1));
        if (tail.empty()) Fail(std::string("expected ") + kActions + " after the ':'");
        const std::vector<std::string_view> args(tail.begin() + 1, tail.end());
        if (tail[0] == "click") {
            if (args.size() != 1) Fail("click takes one node name");
            action.kind = InputAction::Kind::Click;
            action.node = std::string(args[0]);
        } else if (tail[0] == "tap") {
            if (args.size() != 2) Fail("tap takes two numbers, X and Y (screen pixels)");
            action.kind = InputAction::Kind::Tap;
            action.position = {Pixels(args[0]), Pixels(args[1])};
        } else if (tail[0] == "drag") {
            if (args.size() != 5) Fail("drag takes five numbers: X1 Y1 X2 Y2 (screen pixels) and the steps");
            const glm::vec2 from{Pixels(args[0], "drag"), Pixels(args[1], "drag")};
            const glm::vec2 to{Pixels(args[2], "drag"), Pixels(args[3], "drag")};
            const std::optional<long long> steps = core::ParseInt64(args[4]);
            if (!steps || *steps < 1 || *steps > kMaxDragSteps)
                Fail("drag steps must be a whole number from 1 to " + std::to_string(kMaxDragSteps) + ", not '" +
                     std::string(args[4]) + "'");
            std::vector<InputAction> drag;
            action.kind = InputAction::Kind::Press;
            action.position = from;
            drag.push_back(action);
            // One action is reused, so every part keeps the line number. For 'frame 120: drag 270
            // 480 270 300 20', step 1 is in frame 121 at y = 480 - 180 / 20 = 471, step 20 is in
            // frame 140 at y = 300, and the release follows in frame 141.
            for (long long step = 1; step <= *steps; ++step) {
                action.kind = InputAction::Kind::Move;
                action.frame = drag.front().frame + step;
                action.position = from + (to - from) * (static_cast<float>(step) / static_cast<float>(*steps));
                drag.push_back(action);
            }
            action.kind = InputAction::Kind::Release;
            action.frame = drag.front().frame + *steps + 1;
            drag.push_back(action);
            return drag;
        } else if (tail[0] == "wheel") {
            if (args.size() != 1 && args.size() != 3) Fail("wheel takes a number of notches, and optionally the pointer's X Y");
            // The notches come first in the line, so the optional position is in words 1 and 2.
            if (args.size() == 3) {
                action.position = {Pixels(args[1], "wheel"), Pixels(args[2], "wheel")};
                action.pointed = true;
            }
            const std::optional<double> notches = core::ParseDouble(args[0]);
            // The isfinite test is what would stop a NaN, since comparing one with 1000 is false.
            if (!notches || !std::isfinite(*notches) || std::abs(*notches) > 1000.0)
                Fail("wheel notches must be a number from -1000 to 1000, not '" + std::string(args[0]) + "'");
            action.kind = InputAction::Kind::Wheel;
            action.notches = static_cast<float>(*notches);
        } else if (tail[0] == "type") {
            if (args.size() != 2) Fail("type takes a node name and one word of text");
            action.kind = InputAction::Kind::Type;
            action.node = std::string(args[0]);
            action.text = std::string(args[1]);
        } else if (tail[0] == "console") {
            // Takes the raw rest of the line instead of `args`, because a label may contain
            // spaces: "Add Gems (1K)" would be three words. The inner Trim puts the action's name
            // at the front, so cutting off its length leaves just what follows it.
            ReadConsole(Trim(Trim(text.substr(colon + 1)).substr(tail[0].size())), action);
        } else if (tail[0] == "wait") {
            if (args.size() != 2) Fail("wait takes a node name and the most frames to wait for it");
            const std::optional<long long> frames = core::ParseInt64(args[1]);
            if (!frames || *frames < 1 || *frames > kMaxWaitFrames)
                Fail("wait frames must be a whole number from 1 to " + std::to_string(kMaxWaitFrames) + ", not '" +
                     std::string(args[1]) + "'");
            action.kind = InputAction::Kind::Wait;
            action.node = std::string(args[0]);
            action.frames = *frames;
        } else {
            Fail("unknown action '" + std::string(tail[0]) + "' (" + kActions + ")");
        }
        return {action};
    }

private:
    // `open`, `close`, or an action's label in double quotes.
    void ReadConsole(std::string_view rest, InputAction& action) const {
        if (rest == "open" || rest == "close") {
            action.kind = rest == "open" ? InputAction::Kind::ConsoleOpen : InputAction::Kind::ConsoleClose;
            return;
        }
        // Three characters are the least for a label of one between its quotes, so "" and a lone
        // quote are refused. A quote inside the label is refused too, as there is no way to escape
        // one.
        if (rest.size() < 3 || rest.front() != '"' || rest.back() != '"' ||
            rest.substr(1, rest.size() - 2).find('"') != std::string_view::npos)
            Fail("console takes open, close or an action's label in double quotes (console \"Add Gems (1K)\")");
        action.kind = InputAction::Kind::ConsoleAction;
        action.text = std::string(rest.substr(1, rest.size() - 2));
    }

    long long Frame(std::string_view word) const {
        const std::optional<long long> frame = core::ParseInt64(word);
        // Frames count from 1, so 0 and negative numbers are errors, not lines to play at once.
        if (!frame || *frame < 1) Fail("the frame must be a whole number from 1, not '" + std::string(word) + "'");
        return *frame;
    }

    // `action` only names the command in the message. The real screen size is not known here, so a
    // point beyond the right or upper edge is accepted.
    float Pixels(std::string_view word, const char* action = "tap") const {
        const std::optional<double> value = core::ParseDouble(word);
        if (!value || !std::isfinite(*value) || std::abs(*value) > 1e7)
            Fail(std::string(action) + " position '" + std::string(word) + "' is not a number of pixels");
        // Negative numbers get a message of their own, since they are valid numbers but lie
        // outside the screen.
        if (*value < 0)
            Fail(std::string(action) + " position '" + std::string(word) + "' is off the screen (pixels count from 0)");
        return static_cast<float>(*value);
    }

    const std::string& fileName_;
    int line_;
};

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    InputScript script;
    script.fileName_ = fileName;
    int line = 0;
    while (!text.empty()) {
        // Counted before blank lines and comments are skipped, so the number matches the one an
        // editor shows.
        ++line;
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line may lack a newline; `text` then becomes empty and the loop ends. A newline
        // at the very end adds no further line.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::string_view content = Trim(raw);
        // '#' starts a comment only as the first character after any space. Later in a line it is
        // part of a word.
        if (content.empty() || content.front() == '#') continue;
        // The actions own their strings, so the finished script does not depend on `text` staying
        // alive.
        for (InputAction& action : LineReader(fileName, line).Read(content)) script.actions_.push_back(std::move(action));
    }
    // Must be stable to keep file order within a frame. It also weaves a drag into other lines:
    // with a drag over frames 120 to 141, a click written below it for frame 125 lands right after
    // that frame's move. InputPlayer relies on this order, as it stops at the first action not yet
    // due.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const InputAction& a, const InputAction& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::error_code ignored;
    // Some systems let a folder be opened like a file, so it is told apart first. The error code
    // keeps this test from throwing; a path that does not exist gives false and fails at the
    // opening below.
    if (std::filesystem::is_directory(file, ignored))
        throw core::FormatException(file.string() + ": is a folder, not an input script");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw core::FormatException(file.string() + ": cannot read the input script (" + std::strerror(errno) + ")");
    std::ostringstream text;
    // An empty file leaves `text` empty, which parses to a script without actions and is no error.
    text << in.rdbuf();
    if (in.bad()) throw core::FormatException(file.string() + ": cannot read the input script");
    return Parse(text.str(), file.string());
}

}  // namespace hm::app
