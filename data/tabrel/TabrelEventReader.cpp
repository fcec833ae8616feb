/*
 * Fills table fields straight from JSON events, keeping a stack with one frame per open object or
 * list. Each value asks the frame above it for a slot, which either takes a scalar or makes the
 * node for a nested container. Text and already parsed JSON go through the same driver, so both
 * load and fail alike. The context holds the current row and field path for error messages, so a
 * path entered for a value has to be left when the value ends. A separate small handler finds an
 * asset's "type" without reading its rows.
 */
#include "data/tabrel/TabrelEventReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace Skerrow::TabrelEditorV2 {

namespace {

using Json = nlohmann::json;
constexpr std::string_view kRowsMember = "items";
constexpr std::string_view kKeyMember = "key";

// Row and field stay empty, since a syntax error is reported for the table as a whole.
[[noreturn]] void ThrowNotJson(const std::string& table, const nlohmann::detail::exception& error) {
    throw TabrelLoadException(table, "", "", std::string("not valid JSON: ") + error.what());
}

// Event handler in the shape the JSON library's event parser expects. Keeps one frame per open
// object or list; scalars go straight into their fields.
class EventDriver {
public:
    EventDriver(const TabrelSlot& root, TabrelReadContext& context) : root_(root), context_(context) {}

    bool null() { return OnScalar(TabrelScalar{}); }
    bool boolean(bool value) { return OnScalar(TabrelScalar{.kind = TabrelScalar::Kind::Boolean, .boolean = value}); }
    bool number_integer(Json::number_integer_t value) {
        return OnScalar(TabrelScalar{.kind = TabrelScalar::Kind::Integer, .integer = value});
    }
    // The JSON library reports whole numbers without a minus sign here and negative ones through
    // `number_integer`: 5 arrives as Unsigned, -5 as Integer.
    bool number_unsigned(Json::number_unsigned_t value) {
        return OnScalar(TabrelScalar{.kind = TabrelScalar::Kind::Unsigned, .unsignedInteger = value});
    }
    bool number_float(Json::number_float_t value, const std::string&) {
        return OnScalar(TabrelScalar{.kind = TabrelScalar::Kind::Float, .number = value});
    }
    bool string(std::string& value) {
        // Points at the string passed with the event, so a field reader must take the text before
        // it returns.
        return OnScalar(TabrelScalar{.kind = TabrelScalar::Kind::String, .text = &value});
    }
    bool binary(Json::binary_t&) { return OnScalar(TabrelScalar{}); }
    bool start_object(std::size_t) { return OnStart(false); }
    bool start_array(std::size_t) { return OnStart(true); }
    bool end_object() { return OnEnd(); }
    bool end_array() { return OnEnd(); }
    bool key(std::string& name) {
        if (skipping_) {
            // While skipping, only the failing row's own members matter, as one of them may still
            // be its key.
            if (skipDepth_ == 0) key_ = name;
            return true;
        }
        key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        ThrowNotJson(context_.Table(), error);
    }

private:
    struct Frame {
        std::unique_ptr<TabrelNode> node;
        bool isList = false;
        bool isRowList = false;  // the top-level "items"
        bool isRow = false;      // an element of it
        size_t nextIndex = 0;
        size_t pathMark = 0;  // the field path before this value
    };

    // Where the value that begins now goes; enters its field path.
    TabrelSlot BeginValue(size_t& mark, bool& rowListNext, bool& rowNext) {
        rowListNext = rowNext = false;
        mark = context_.Path().size();
        // The outermost value has no parent frame and goes to the slot the caller gave.
        if (frames_.empty()) return root_;
        Frame& top = frames_.back();
        if (top.isList) {
            const size_t index = top.nextIndex++;
            // Until its key is read a row is named by position, so the fourth one is "#3".
            if (top.isRowList) {
                // Inside a row the path starts afresh: "cost", not "items[3].cost".
                context_.SetRow("#" + std::to_string(index));
                rowKeyKnown_ = false;
                rowNext = true;
                // Kept so that `OnEnd` can put the list's path back when the row closes.
                rowsPath_ = context_.Path();
                context_.SetPath({});
                mark = 0;
            } else {
                mark = context_.EnterIndex(index);
            }
            return top.node->Element(index, context_);
        }
        // Only "items" directly in the outermost object counts; a field of that name inside a row
        // is an ordinary one.
        rowListNext = frames_.size() == 1 && key_ == kRowsMember;
        mark = context_.EnterField(key_);
        // Tells `OnScalar` that the value now starting is the row's key.
        if (top.isRow && key_ == kKeyMember) keyNext_ = true;
        return top.node->Member(key_, context_);
    }

    bool OnScalar(TabrelScalar value) {
        if (skipping_) {
            // Depth 0 is the failing row itself, so a "key" inside a nested object does not rename
            // it.
            if (skipDepth_ == 0 && key_ == kKeyMember) NameRow(value);
            return true;
        }
        try {
            size_t mark;
            bool rowList, row;
            // Cleared first because `BeginValue` only ever sets it.
            keyNext_ = false;
            const TabrelSlot slot = BeginValue(mark, rowList, row);
            // Names the row before the value is stored, so a failure in the key field itself
            // already carries the key.
            if (keyNext_) NameRow(value);
            if (slot.scalar == nullptr) context_.FailExpected(*slot.expected, value);
            slot.scalar(slot.target, value, context_);
            context_.Leave(mark);
        } catch (const TabrelLoadException& error) {
            // The failing scalar opened nothing, so there is no extra end event to wait for.
            Defer(error, 0);
        }
        return true;
    }

    bool OnStart(bool isList) {
        if (skipping_) {
            ++skipDepth_;
            return true;
        }
        try {
            size_t mark;
            bool rowList, row;
            keyNext_ = false;
            const TabrelSlot slot = BeginValue(mark, rowList, row);
            // A null maker means that the field does not accept this kind of container.
            const auto make = isList ? slot.list : slot.object;
            if (make == nullptr) context_.FailExpected(*slot.expected, isList ? "a list" : "an object");
            // The node made here receives the container's members until `OnEnd` pops the frame.
            frames_.push_back(Frame{.node = make(slot.target),
                                    .isList = isList,
                                    .isRowList = rowList && isList,
                                    .isRow = row && !isList,
                                    .pathMark = mark});
        } catch (const TabrelLoadException& error) {
            // The container's start has been seen but no frame was pushed, so its end event must
            // be counted separately.
            Defer(error, 1);
        }
        return true;
    }

    bool OnEnd() {
        if (skipping_) {
            if (skipDepth_ > 0) {
                --skipDepth_;
                return true;
            }
            // The failing row ends: now its key is known, if it has one.
            skipping_ = false;
            // The deferred error supplies field and problem, while the row name is taken from the
            // context, which `NameRow` may have updated since.
            throw TabrelLoadException(context_.Table(), context_.Row(), deferred_->Field(), deferred_->Problem());
        }
        // The value's own check, while the path still names it.
        frames_.back().node->End(context_);
        // Read before the pop, which destroys the frame.
        const size_t mark = frames_.back().pathMark;
        const bool wasRow = frames_.back().isRow;
        frames_.pop_back();
        // A row cleared the path when it began, so the saved list path is restored whole instead
        // of being cut back to a mark.
        if (wasRow) {
            context_.SetPath(rowsPath_);
            context_.SetRow({});
        } else {
            context_.Leave(mark);
        }
        return true;
    }

    void NameRow(const TabrelScalar& value) {
        // An empty or non-text key leaves the row under its position.
        if (value.kind == TabrelScalar::Kind::String && !value.text->empty()) {
            context_.SetRow(*value.text);
            rowKeyKnown_ = true;
        }
    }

    // A failure inside a row whose key has not come yet waits for the end of the row, so that
    // the message can name it. `opened` counts a container that began with the failing event.
    void Defer(const TabrelLoadException& error, size_t opened) {
        // Counts frames up to and including the enclosing row; 0 means the failure is outside any
        // row object.
        size_t rowFrame = frames_.size();
        while (rowFrame > 0 && !frames_[rowFrame - 1].isRow) --rowFrame;
        // Nothing is gained by waiting when there is no row or its key is known, so the error
        // leaves at once.
        if (rowFrame == 0 || rowKeyKnown_) throw error;
        deferred_ = error;
        skipping_ = true;
        // Counts the ends still due before the row's own. With the root, "items", the row and a
        // "cost" object open, a bad scalar in "cost" gives 4 - 3 + 0 = 1: the end of "cost" brings
        // it to 0 and the next end is the row's.
        skipDepth_ = (frames_.size() - rowFrame) + opened;
        frames_.resize(rowFrame - 1);  // the row's frame is gone; its end throws
    }

    // Held by reference, so the caller's slot must outlive the driver.
    const TabrelSlot& root_;
    TabrelReadContext& context_;
    std::vector<Frame> frames_;
    std::string key_;
    std::string rowsPath_;  // the path of the row list, while inside a row
    bool keyNext_ = false;
    bool rowKeyKnown_ = false;
    bool skipping_ = false;
    size_t skipDepth_ = 0;
    std::optional<TabrelLoadException> deferred_;
};

// Replays a JSON value as parser events.
void Replay(const Json& json, EventDriver& driver) {
    switch (json.type()) {
        case Json::value_t::object:
            driver.start_object(json.size());
            // The library's default object type is sorted by name, so "cost" is replayed before
            // "key" whatever the source order; a failure in "cost" then relies on `Defer` to get
            // the row's name.
            for (auto member = json.begin(); member != json.end(); ++member) {
                std::string name = member.key();
                driver.key(name);
                Replay(*member, driver);
            }
            driver.end_object();
            break;
        case Json::value_t::array:
            driver.start_array(json.size());
            for (const Json& element : json) Replay(element, driver);
            driver.end_array();
            break;
        case Json::value_t::string: {
            // Copied because the handler takes a mutable string and `json` is const.
            std::string text = json.get_ref<const std::string&>();
            driver.string(text);
            break;
        }
        case Json::value_t::boolean:
            driver.boolean(json.get<bool>());
            break;
        case Json::value_t::number_integer:
            driver.number_integer(json.get<Json::number_integer_t>());
            break;
        case Json::value_t::number_unsigned:
            driver.number_unsigned(json.get<Json::number_unsigned_t>());
            break;
        case Json::value_t::number_float:
            driver.number_float(json.get<Json::number_float_t>(), {});
            break;
        default:
            driver.null();
            break;
    }
}

// Finds the top-level "type" and stops the parser there.
class TypeFinder {
public:
    explicit TypeFinder(const std::string& asset) : asset_(asset) {}
    std::string type;

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(Json::number_integer_t) { return Scalar(); }
    bool number_unsigned(Json::number_unsigned_t) { return Scalar(); }
    bool number_float(Json::number_float_t, const std::string&) { return Scalar(); }
    bool string(std::string& value) {
        // Depth 1 is inside the outermost container, so a "type" in a nested object is passed
        // over.
        if (depth_ == 1 && isType_) {
            type = value;
            // Returning false is how a handler tells the library's parser to stop.
            return false;
        }
        return Scalar();
    }
    bool binary(Json::binary_t&) { return Scalar(); }
    bool start_object(std::size_t) { return Start(); }
    bool start_array(std::size_t) { return Start(); }
    bool end_object() { return --depth_, true; }
    bool end_array() { return --depth_, true; }
    bool key(std::string& name) {
        // Set anew at each key, so the mark of one member never carries over to the next.
        isType_ = depth_ == 1 && name == "type";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
        ThrowNotJson(asset_, error);
    }

private:
    bool Scalar() { return !(depth_ == 1 && isType_); }  // a "type" that is not text: stop, none found
    bool Start() {
        // A "type" holding an object or list ends the search with no type found.
        if (depth_ == 1 && isType_) return false;
        ++depth_;
        return true;
    }
    const std::string& asset_;
    int depth_ = 0;
    bool isType_ = false;
};

}  // namespace

void ReadTabrelText(std::string_view text, const TabrelSlot& root, TabrelReadContext& context) {
    EventDriver driver(root, context);
    // The driver's handlers return true or throw, so failures reach the caller as exceptions and
    // the result carries no news.
    Json::sax_parse(text, &driver);
}

void ReadTabrelJson(const nlohmann::json& json, const TabrelSlot& root, TabrelReadContext& context) {
    EventDriver driver(root, context);
    Replay(json, driver);
}

std::string FindTabrelAssetType(std::string_view text, const std::string& assetName) {
    TypeFinder finder(assetName);
    // A false result is normal here, as it also means the type was found early. Text after that
    // point is not parsed, so a syntax error there goes unreported.
    Json::sax_parse(text, &finder);
    // Empty when the asset has no top-level "type" text.
    return finder.type;
}

}  // namespace Skerrow::TabrelEditorV2
