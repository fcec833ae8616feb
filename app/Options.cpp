/*
 * Turns the argument words into an Options value and holds the help text that describes them.
 * ParseOptions walks the words once from left to right; the first bad one ends the walk with a
 * message in the result's error, and the options read before it stay set. Paths are checked only
 * for being non-empty, since no file is opened here. An option given twice keeps its last value.
 */
#include "app/Options.h"

#include "platform/core/NumberText.h"

namespace hm::app {

std::string Usage() {
    return "Usage: hollowmere [options]\n"
           "  --headless        run without a window: fixed 1/60 s frames, no sleeping\n"
           "  --frames N        stop after N frames\n"
           "  --data-dir DIR    keep preferences and saved games in DIR\n"
           "                    (default: $HOLLOWMERE_DATA_DIR, else $XDG_DATA_HOME/hollowmere)\n"
           "  --input FILE      play the script FILE, lines of 'frame N: click NODE',\n"
           "                    'frame N: tap X Y', 'frame N: drag X1 Y1 X2 Y2 STEPS' or\n"
           "                    'frame N: wheel NOTCHES [X Y]' (N counts frames from 1, X Y are pixels\n"
           "                    from the lower-left corner; '#' starts a comment line)\n"
           "  --screenshot FILE write the last frame as a PNG to FILE (needs --frames N);\n"
           "                    drawn in the window, or off-screen with --headless or\n"
           "                    without a display\n"
           "  --frame-stats     print the frame rate and frame times once a second of\n"
           "                    real time, and their medians at the end\n"
           "  --help            show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as an option. The word is taken whatever it looks like: "--input --headless"
        // sets inputFile to "--headless" and leaves headless false.
        auto value = [&](const char* name) -> const std::string* {
            if (i + 1 >= args.size()) {
                result.error = std::string(name) + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--frames") {
            const std::string* v = value("--frames");
            if (!v) return result;
            // Zero passes: "--frames 0" makes Run leave its loop before the first frame, while an
            // unset count sets no limit.
            const auto n = core::ParseInt64(*v);
            if (!n || *n < 0) {
                result.error = "--frames takes a whole number of frames, not '" + *v + "'";
                return result;
            }
            o.frames = *n;
        } else if (arg == "--data-dir" || arg == "--input" || arg == "--screenshot") {
            const std::string* v = value(arg.c_str());
            if (!v) return result;
            if (v->empty()) {
                result.error = arg + (arg == "--data-dir" ? " needs a folder" : " needs a file");
                return result;
            }
            (arg == "--data-dir" ? o.dataDir : arg == "--input" ? o.inputFile : o.screenshot) = *v;
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Tested after the loop so that the two options may come in either order. "--frames 0" is
    // accepted above but fails here with a screenshot, and Run relies on this when it dereferences
    // frames.
    if (o.screenshot && (!o.frames || *o.frames < 1))
        result.error = "--screenshot needs --frames N (1 or more): the picture is of the last frame";
    return result;
}

}  // namespace hm::app
