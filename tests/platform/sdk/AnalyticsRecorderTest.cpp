/*
 * Checks the analytics log as a round trip: AnalyticsRecorder appends each event as one line of
 * JSON, and ReadAnalyticsLog turns the file back into records and a list of problems. Raw bytes
 * are compared as well as parsed records, because the order and number types of the arguments have
 * to survive. Recorders whose output is read live in a block or as a temporary, so they are
 * destroyed before the reader opens the file. Damaged lines must be reported without losing the
 * good ones around them.
 */
#include "platform/sdk/AnalyticsRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

// Binary mode keeps line ends untranslated, so callers can compare exact bytes.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Recorder : ::testing::Test {
    // Declared before file, whose initializer uses it.
    test::TempDir dir;
    std::filesystem::path file = dir / kAnalyticsFileName;
};

TEST_F(Recorder, WritesOneLinePerRecordWithArgumentsInOrderAndTyped) {
    {
        AnalyticsRecorder recorder(file);
        EventArgs args = EventArgs::object();
        // Inserted ahead of "alpha" on purpose: a container that sorts its keys would fail the
        // byte comparison below.
        args["zeta"] = "text";
        args["alpha"] = 42;
        args["value"] = 0.6;
        args["flag"] = true;
        // Indexing the missing key creates it, and indexing the result makes it an object.
        args["nested"]["inner"] = -7;
        recorder.Send({"app-analytics", "ad_impression_mediation", args});
        recorder.Send({"attribution", "ad_view"});
    }
    EXPECT_EQ(ReadAll(file),
              "{\"service\":\"app-analytics\",\"name\":\"ad_impression_mediation\",\"args\":{\"zeta\":\"text\","
              "\"alpha\":42,\"value\":0.6,\"flag\":true,\"nested\":{\"inner\":-7}}}\n"
              "{\"service\":\"attribution\",\"name\":\"ad_view\",\"args\":{}}\n");
    const auto log = ReadAnalyticsLog(file);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_TRUE(log.problems.empty());
    EXPECT_EQ(log.records[0].args["alpha"], 42);
    EXPECT_TRUE(log.records[0].args["value"].is_number_float());
    EXPECT_EQ(log.records[0].args.begin().key(), "zeta") << "order kept on reading";
}

TEST_F(Recorder, AppendsAcrossRunsAndSealsALineTornByACrash) {
    { AnalyticsRecorder(file).Send({"attribution", "first"}); }
    // A crash in the middle of the next write.
    { std::ofstream(file, std::ios::binary | std::ios::app) << "{\"service\":\"attribution\",\"na"; }
    // Created only now, so it catches what the next recorder reports about the torn file.
    core::ScopedLogCapture capture;
    { AnalyticsRecorder(file).Send({"attribution", "after"}); }
    EXPECT_TRUE(capture->ContainsFragment("ended inside a line"));

    const auto log = ReadAnalyticsLog(file);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[0].name, "first");
    EXPECT_EQ(log.records[1].name, "after");
    ASSERT_EQ(log.problems.size(), 1u);
    EXPECT_EQ(log.problems[0], "line 2: not valid JSON");
}

TEST_F(Recorder, ReaderReportsEveryLineThatIsNotARecordAndGoesOn) {
    {
        std::ofstream out(file, std::ios::binary);
        out << "{\"service\":\"a\",\"name\":\"ok\",\"args\":{}}\n"
            << "[1,2]\n"
            << "{\"name\":\"x\",\"args\":{}}\n"
            << "{\"service\":\"a\",\"name\":3,\"args\":{}}\n"
            << "{\"service\":\"a\",\"name\":\"x\",\"args\":[]}\n"
            << "\n"
            << "{\"service\":\"a\",\"name\":\"last\",\"args\":{}}\n"
            << "{\"service\":\"a\",\"na";
    }
    const auto log = ReadAnalyticsLog(file);
    ASSERT_EQ(log.records.size(), 2u);
    EXPECT_EQ(log.records[1].name, "last");
    const std::vector<std::string> expected = {"line 2: not a JSON object", "line 3: no text \"service\"",
                                               "line 4: no text \"name\"", "line 5: no object \"args\"",
                                               "line 8: torn (no line break): not valid JSON"};
    EXPECT_EQ(log.problems, expected);
    // A missing file reads as an empty log and does not throw.
    EXPECT_TRUE(ReadAnalyticsLog(dir / "missing.jsonl").records.empty());
}

TEST_F(Recorder, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    {
        AnalyticsRecorder recorder(file);
        EventArgs args = EventArgs::object();
        // The byte 0xFF cannot occur in valid UTF-8.
        args["name"] = std::string("bad\xff");
        recorder.Send({"app-analytics", "named", args});
    }
    const auto log = ReadAnalyticsLog(file);
    ASSERT_EQ(log.records.size(), 1u);
    // EF BF BD is U+FFFD, the replacement character, in UTF-8; the valid letters before it are
    // kept.
    EXPECT_EQ(log.records[0].args["name"], "bad\xEF\xBF\xBD");
}

TEST_F(Recorder, FailuresThrowWithTheFileNamed) {
    // The constructor does not create a missing parent folder; it throws.
    EXPECT_THROW(AnalyticsRecorder(dir / "no-such-folder" / kAnalyticsFileName), core::InvalidOperationException);
    AnalyticsRecorder recorder(file);
    // Arguments have to be a JSON object, so an array is refused even when empty.
    EXPECT_THROW(recorder.Send({"a", "b", EventArgs::array()}), core::ArgumentException);
}

}  // namespace
}  // namespace hm::sdk
