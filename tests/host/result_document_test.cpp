// The result document as written: its layout, each element in full once, a big mesh streamed
// point by point.

#include "host/element_store.h"
#include "host/json_stream.h"
#include "host/result_document.h"
#include "host/scenario_elements.h"
#include "support/host_fixture.h"
#include "support/model3d_elements.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <streambuf>
#include <string>

namespace
{

using ojson = nlohmann::ordered_json;
namespace api = platform::api;
namespace el = platform::api::element;

// Two things are checked on text written through host::Json_stream: the writer's layout, held
// against the JSON library's own dump, and the result document built from a host's element store.
// The document tests place elements, take each step's changes from the store's journal, and pass
// them with a skeleton to the writer, then parse the output again. Order matters there: a step's
// changes have to be taken before the next step alters the store, and the next step's journal mark
// before its first change.
std::string written(const ojson& document)
{
    std::ostringstream text;
    {
        // The inner block ends the writer's life before the text is read, so output it may hold
        // back until then is included.
        host::Json_stream out(text);
        out.value(document);
    }
    return text.str();
}

// The search resumes one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A stream that keeps only what a test asks of the writes: their number, the largest, the sum,
// and the text when it is small enough to read back.
class Counting_buffer : public std::streambuf
{
  public:
    std::size_t writes = 0;
    std::size_t largest = 0;
    std::size_t total = 0;
    std::string text;

  protected:
    // Returning n tells the stream that the whole piece was taken; a smaller number would set its
    // bad bit and end the writing.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        ++writes;
        largest = std::max(largest, std::size_t(n));
        total += std::size_t(n);
        text.append(s, std::size_t(n));
        return n;
    }
    // No put area is ever set, so single characters arrive here. They go through xsputn and count
    // as writes of one byte.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            const char one = traits_type::to_char_type(c);
            xsputn(&one, 1);
        }
        // The return value must differ from end-of-file even when that was passed in, as
        // end-of-file signals failure.
        return traits_type::not_eof(c);
    }
};

TEST(JsonStream, WritesTheLayoutOfAnIndentedDump)
{
    const ojson document = {
        {"text", "a \"quoted\" back\\slash, a tab\t, a line\n and \x01"},
        {"bad bytes", "caf\xFF!"},
        {"whole", 1.0},
        {"fraction", 0.1},
        {"negative zero", -0.0},
        {"large", 1e20},
        {"integer", -42},
        {"unsigned", std::uint64_t(18446744073709551615ull)},
        {"truth", true},
        {"nothing", nullptr},
        {"empty object", ojson::object()},
        {"empty list", ojson::array()},
        {"nested", {{"list", {"one", ojson::object({{"two", false}})}}}},
    };
    // The replace handler is needed for the stray byte 0xFF, on which the default strict handler
    // throws. The document holds no list made only of numbers, since short ones are laid out
    // differently from a dump, as the next test shows.
    EXPECT_EQ(written(document),
              document.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n");
}

TEST(JsonStream, KeepsAShortListOfNumbersOnOneLineAndWritesNoNonFiniteNumber)
{
    const ojson document = {{"point", {1.5, 2.0, -3.25}},
                            {"mixed", {1, "two"}},
                            {"five", {1, 2, 3, 4, 5}},
                            {"infinite", std::numeric_limits<double>::infinity()}};
    const std::string text = written(document);
    EXPECT_NE(text.find("\"point\": [1.5, 2.0, -3.25]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[1, \"two\"]"), std::string::npos) << "only numbers share a line";
    EXPECT_EQ(text.find("[1, 2, 3, 4, 5]"), std::string::npos) << "a long list is not a point";
    // Parsing the text again shows that the layout leaves the values alone. JSON has no infinity,
    // so null stands in its place.
    const ojson back = ojson::parse(text);
    EXPECT_EQ(back["point"], document["point"]);
    EXPECT_EQ(back["five"], document["five"]);
    EXPECT_TRUE(back["infinite"].is_null());
}

class ResultDocument : public Host_fixture
{
  protected:
    // The returned record carries the header by which a test later changes or removes the line.
    el::Element_record place_line(double x0, double y0, double x1, double y1)
    {
        el::Line_record line;
        line.header.type = 19;
        line.begin_x = x0;
        line.begin_y = y0;
        line.end_x = x1;
        line.end_y = y1;
        return model3d_test::place(host(), host::whole_record(line));
    }

    // The points fill rows of a square grid, each 0.001 higher than the last, so no two are
    // written alike. For 500 points side is 1 + 22 = 23: point 0 is (0.25, 0.5, 100.0) and point 1
    // is (1.25, 0.5, 100.001).
    el::Element_record place_mesh(std::size_t points)
    {
        std::vector<api::Coord_3d> levels;
        const std::size_t side = 1 + std::size_t(std::sqrt(double(points)));
        for (std::size_t i = 0; i < points; ++i)
            levels.push_back(
                {double(i % side) + 0.25, double(i / side) + 0.5, 100.0 + 0.001 * double(i)});
        // The outline reaches past the last column and row: for 500 points it ends at 24, while
        // the largest x is 22.25.
        const double far = double(side) + 1.0;
        return model3d_test::place_mesh(
            host(), {{{0, 0, 100.0}, {far, 0, 100.0}, {far, far, 100.0}, {0, far, 100.0}}}, levels,
            0.0, 0.0);
    }

    // Closes a step: what changed since `from` and the journal as it stands.
    host::Step_changes step_since(std::size_t from)
    {
        const host::Element_store& store = host::element_store(host());
        return {store.changes_since(from), store.journal_mark()};
    }

    // The null "elements" entries are the places the writer fills in. "file" is null too but has
    // to stay so, which shows that places are chosen by key and not by value.
    static ojson two_steps()
    {
        return {
            {"steps", {{{"step", 1}, {"elements", nullptr}}, {{"step", 2}, {"elements", nullptr}}}},
            {"project", {{"file", nullptr}, {"elements", nullptr}, {"site", ojson::object()}}}};
    }

    std::string write(const ojson& skeleton, const std::vector<host::Step_changes>& steps)
    {
        std::ostringstream text;
        host::Json_stream out(text);
        EXPECT_TRUE(host::write_result_document(out, host(), skeleton, steps));
        return text.str();
    }
};

TEST_F(ResultDocument, AnElementTheProjectHoldsAsItsStepLeftItIsWrittenInFullOnce)
{
    host::Element_store& store = host::element_store(host());
    const el::Element_record mesh = place_mesh(500);
    const el::Element_record line = place_line(0, 0, 10, 0);
    const el::Element_record gone = place_line(0, 5, 10, 5);
    const host::Step_changes first = step_since(0);

    // The second step moves the line and deletes the other.
    const std::size_t second_from = store.journal_mark();
    el::Line_record moved;
    // The placed record's bytes are read as a line, so the header and the other fields stay as
    // they were and only end_x differs.
    std::memcpy(static_cast<void*>(&moved), &line, sizeof moved);
    moved.end_x = 20;
    el::Element_mask all;
    // With each bit of the mask set, no field of the changed record is held back.
    std::memset(all.bytes, 0xFF, sizeof all.bytes);
    ASSERT_EQ(store.change(line.header, host::whole_record(moved), nullptr, all), api::err_ok);
    ASSERT_EQ(store.remove(gone.header), api::err_ok);
    const host::Step_changes second = step_since(second_from);

    const std::string text = write(two_steps(), {first, second});
    // The mesh's 500 level points are written once: its first point appears once.
    EXPECT_EQ(occurrences(text, "[0.25, 0.5, 100.0]"), 1u);
    const ojson document = ojson::parse(text);
    const ojson& created = document["steps"][0]["elements"]["created"];
    ASSERT_EQ(created.size(), 3u);
    const std::string mesh_guid = host::guid_text(mesh.header.guid);
    // The comparison is exact, so the reference may carry these four keys and nothing of the
    // mesh's geometry.
    EXPECT_EQ(created[0], ojson({{"type", "Mesh"},
                                 {"index", 1},
                                 {"guid", mesh_guid},
                                 {"in_full", "project.elements"}}));
    // The line as the first step left it (the project holds it moved), and the deleted one,
    // each in full in the step that made them.
    EXPECT_EQ(created[1]["end"], ojson::array({10.0, 0.0}));
    EXPECT_EQ(created[2]["begin"], ojson::array({0.0, 5.0}));
    const ojson& changed = document["steps"][1]["elements"]["changed"];
    ASSERT_EQ(changed.size(), 1u);
    // The second step left the line as the project still holds it, so here a reference is enough,
    // unlike in the step that created it.
    EXPECT_EQ(changed[0]["in_full"], "project.elements");
    EXPECT_EQ(document["steps"][1]["elements"]["deleted"],
              ojson::array({host::guid_text(gone.header.guid)}));
    // The rest of the project keeps its place around the elements.
    const ojson& project = document["project"];
    EXPECT_TRUE(project["file"].is_null());
    EXPECT_TRUE(project["site"].is_object());
    // Three elements were placed and one was deleted, which leaves the mesh and the moved line.
    ASSERT_EQ(project["elements"].size(), 2u);
    EXPECT_EQ(project["elements"][0]["level_points"].size(), 500u);
    EXPECT_EQ(project["elements"][1]["end"], ojson::array({20.0, 0.0}));

    // Read back, the references stand for the project's elements in full.
    ojson resolved = document;
    host::resolve_element_references(resolved);
    EXPECT_EQ(resolved["steps"][0]["elements"]["created"][0], project["elements"][0]);
    EXPECT_EQ(resolved["steps"][1]["elements"]["changed"][0], project["elements"][1]);
    // An entry that was already in full is left as it was, with the end at 10 and not the
    // project's 20.
    EXPECT_EQ(resolved["steps"][0]["elements"]["created"][1], created[1]);
}

TEST_F(ResultDocument, ABigMeshGoesOutAsAStreamOfSmallWritesOnePointALine)
{
    constexpr std::size_t points = 200000;
    place_mesh(points);
    const host::Step_changes made = step_since(0);

    Counting_buffer buffer;
    std::ostream stream(&buffer);
    {
        host::Json_stream out(stream);
        ASSERT_TRUE(host::write_result_document(out, host(), two_steps(), {made}));
    }
    // Several megabytes, none of it handed over in one piece larger than the writer's buffer.
    EXPECT_GT(buffer.total, 5000000u);
    EXPECT_LE(buffer.largest, std::size_t(1) << 16);
    // Pieces of at most 65536 bytes mean more than 76 writes for five million bytes.
    EXPECT_GT(buffer.writes, buffer.total / (std::size_t(1) << 16));

    const ojson document = ojson::parse(buffer.text);
    const ojson& mesh = document["project"]["elements"][0];
    ASSERT_EQ(mesh["level_points"].size(), points);
    EXPECT_EQ(mesh["level_point_count"], points);
    EXPECT_EQ(mesh["level_points_as"], "level lines of one point");
    // The points are listed once, under level_points, with a note of what they stand for; the list
    // of level lines stays empty instead of repeating them.
    EXPECT_TRUE(mesh["level_lines"].empty());
    EXPECT_EQ(mesh["level_points"][1], ojson::array({1.25, 0.5, 100.001}));
    EXPECT_EQ(document["steps"][0]["elements"]["created"][0]["in_full"], "project.elements");
    // The ten spaces are five levels of two: project, elements, the mesh, its level_points and the
    // point itself.
    EXPECT_NE(buffer.text.find("\n          [1.25, 0.5, 100.001],\n"), std::string::npos)
        << "one point a line";
}

} // namespace
