// The XYZ survey file reader: its lines, fields and numbers, the alerts of bad files (with the
// physical line they name), the preview and delimiter guess, and the real survey files.

#include "framework/base/text_convert.h"
#include "host/host.h"
#include "platform/io/file.h"
#include "platform/io/location.h"
#include "platform/io/sandbox.h"
#include "support/host_fixture.h"
#include "support/io_sandbox.h"
#include "tools/boundary/xyz_file_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Archi_frame::Archi_string_list;

// The tests compare whole messages with these texts, so every character counts, including the two
// spaces between the sentences here.
const std::string open_denied = "An 'Access Denied' error was encountered while attempting to "
                                "open the import file.  The file may be in use in another "
                                "application.";
const std::string open_resources =
    "There are insufficient system resources to open the import file.";
const std::string open_general =
    "A general error occurred while attempting to open the import file.";
const std::string read_error = "Error reading from the import file.";

// Builds the whole text of the alert for a field that cannot be read as a coordinate. The line is
// the physical line of the file, so blank lines and rows before the start row count too.
std::string invalid(int line, const std::string& data)
{
    return "Line " + std::to_string(line) +
           " contains invalid coordinate data.\r\n\r\nLine Data: \"" + data + "\"";
}

// Builds the alert for a line that has fewer fields than the chosen columns need. It is also the
// answer when fewer than three columns are given, even if the line itself has enough fields.
std::string short_of_columns(int line, const std::string& data)
{
    return "Insufficient columns at line " + std::to_string(line) +
           " of the import file.\r\n\r\nLine Data: \"" + data + "\"";
}

// Copies the list into a standard vector, so that an expectation can compare it as a whole and
// print both sides when they differ.
std::vector<std::string> fields_of(const Archi_string_list& list)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < list.count(); ++i)
        out.push_back(list.at(i));
    return out;
}

// The fixture owns the one file under test, and the parsers only hold a pointer to it. Each call
// of file_with replaces that file object, so a parser must be finished with its file before the
// next call. A second parser for the same content takes file.get() instead.
class XyzFileParser : public Host_fixture
{
  protected:
    // The file C:\survey.xyz with the content.
    IO::File& file_with(const std::string& content)
    {
        // The name is the same each time, so new content overwrites the old. Drive C: stands for
        // the sandbox's own folder here, which is how a POSIX write becomes visible as
        // C:\survey.xyz.
        sandbox.write_posix("survey.xyz", content);
        file = std::make_unique<IO::File>(IO::Location("C:\\survey.xyz"));
        return *file;
    }
    // Checks the frame shared by the parser's alerts and returns their messages in order. The list
    // is not cleared, so a test that runs several cases must call clear_alerts between them or it
    // sees the earlier messages again.
    std::vector<std::string> alert_messages()
    {
        std::vector<std::string> out;
        for (const auto& seen : host().alerts())
        {
            EXPECT_EQ(seen.alert.type, -1);
            EXPECT_EQ(seen.alert.title, "Import XYZ File");
            EXPECT_EQ(seen.alert.buttons[0], "OK");
            out.push_back(seen.alert.message);
        }
        return out;
    }
    // The lines a pass reads, and its last status.
    std::vector<std::string> lines_of(const std::string& content, std::int32_t& last)
    {
        // No columns or delimiter are given because only open and read_line are used here, without
        // splitting or number checks.
        xyz_file_parser parser(&file_with(content));
        std::vector<std::string> lines;
        EXPECT_TRUE(parser.open());
        std::string line;
        // Any status other than xyz_line_read ends the loop and stays in last, so the caller can
        // tell which status ended the pass.
        while ((last = parser.read_line(line)) == xyz_line_read)
            lines.push_back(line);
        // A pass driven by hand through open and read_line is closed by hand; parse and
        // detect_delimiter close the file themselves.
        file->Close();
        return lines;
    }

    // Declared before the file so that it is destroyed after it: members go in reverse order, and
    // the file is gone before the folder it lives in.
    Temporary_sandbox sandbox;
    std::unique_ptr<IO::File> file;
};

TEST(XyzNumber, AcceptsTheGrammarAndRejectsTheRest)
{
    // The grammar is loose about missing digits: a sign alone, an exponent without a mantissa and
    // even the empty text pass. Blank coordinates are therefore refused by a separate check in
    // parse_line, not by this function.
    for (const char* good :
         {"12", "-12", "+1.5", ".5", "-.5", "1e3", "1.5E-3", "1e+", "-", "+", "E5", ""})
        EXPECT_TRUE(xyz_is_number(good, false, true)) << good;
    // A point needs a digit after it, so "5." fails although ".5" passes. Spaces are not trimmed,
    // which is why a space beside a delimiter later makes a whole line invalid.
    for (const char* bad :
         {"5.", "1.2.3", "1E", "0x10", " 1", "1 ", "1,5", "1e3.5", "inf", "nan", "1e-+3"})
        EXPECT_FALSE(xyz_is_number(bad, false, true)) << bad;
    // With the second argument set a decimal point is refused; with the third cleared an exponent
    // is. For xyz_is_digits the second argument allows a sign, but only in front.
    EXPECT_FALSE(xyz_is_number("1.5", true, true));
    EXPECT_FALSE(xyz_is_number("1e5", false, false));
    EXPECT_TRUE(xyz_is_digits("+12", true));
    EXPECT_FALSE(xyz_is_digits("+12", false));
    EXPECT_FALSE(xyz_is_digits("1-2", true));
}

// Every coordinate field of up to five characters from the grammar's alphabet and its near
// misses: a field is read exactly when the grammar takes it, it is not blank and its value is
// finite, and then its value is strtod's.
TEST(XyzNumber, CoordinatesReadAsTheGrammarAndStrtodSay)
{
    // Ten characters give 1 + 10 + 100 + 1000 + 10000 + 100000 = 111111 fields of length 0 to 5,
    // few enough to try them all.
    const std::string alphabet = "09.eE+-x i";
    xyz_file_parser parser(nullptr, {0, 1, 2}, ',', false, 1, 1.0);
    std::vector<std::string> fields{""};
    for (int length = 1; length <= 5; ++length)
    {
        // The new fields are gathered apart and appended after the loop, since growing the vector
        // while iterating over it would invalidate the iteration. The length test extends only the
        // fields of the previous round, so no field is made twice.
        std::vector<std::string> longer;
        for (const std::string& field : fields)
            if (int(field.size()) == length - 1)
                for (const char c : alphabet)
                    longer.push_back(field + c);
        fields.insert(fields.end(), longer.begin(), longer.end());
    }
    // Edge values that five characters do not reach. 1e400 passes the grammar but overflows to
    // infinity and is refused, while 1e-400 underflows to a finite value and is read. strtod would
    // take "inf", "nan" and "0x1p3", so there the grammar alone must refuse.
    fields.insert(fields.end(), {"1e400", "-1e400", "1e-400", "inf", "nan", "0x1p3", "1e+", "-."});
    std::size_t read = 0;
    for (const std::string& field : fields)
    {
        Archi_frame::Archi_string_list line;
        // The field under test is x; the two zeros are valid y and z values, so the result depends
        // on that field alone.
        line.add(field);
        line.add("0");
        line.add("0");
        // Where strtod finds no number, as in "-" or "E5", it returns 0, and the parser is
        // expected to read those fields as 0 as well.
        const double value = std::strtod(field.c_str(), nullptr);
        const bool expected = xyz_is_number(field, false, true) &&
                              !Archi_frame::trim(field).empty() && std::isfinite(value);
        // One parser serves all fields and keeps its points, so success is measured as one more
        // point than before, not as a fixed count.
        const std::size_t before = parser.get_points().size();
        ASSERT_EQ(parser.parse_line(line, 1, false) == xyz_point_added, expected) << field;
        if (expected)
        {
            ASSERT_EQ(parser.get_points().size(), before + 1);
            // Exact equality is right here because the multiplier is 1.0 and scaling changes
            // nothing.
            EXPECT_EQ(parser.get_points().back().x, value) << field;
            ++read;
        }
    }
    // Guards against a vacuous pass: if the grammar refused everything, the loop above would agree
    // with it and check no value.
    EXPECT_GT(read, 1000u);
}

TEST_F(XyzFileParser, SplitsFieldsUntrimmedWithOrWithoutMerging)
{
    struct Case
    {
        const char* line;
        bool merge;
        std::vector<std::string> fields;
    };
    // Without merging, empty fields at the front and in the middle are kept, but the one after a
    // trailing delimiter is dropped. Merging drops all empty fields, so the later ones move to
    // lower column numbers. An empty line has no fields, not one empty field.
    const Case cases[] = {
        {"1,,2,3", false, {"1", "", "2", "3"}}, {"1,,2,3", true, {"1", "2", "3"}},
        {"1,2,3,", false, {"1", "2", "3"}},     {"1,2,3,", true, {"1", "2", "3"}},
        {",1,2", false, {"", "1", "2"}},        {",1,2", true, {"1", "2"}},
        {"1.0, 2.0", false, {"1.0", " 2.0"}},   {"", false, {}},
    };
    for (const Case& c : cases)
    {
        xyz_file_parser parser(nullptr, {0, 1, 2}, ',', c.merge, 1, 1.0);
        EXPECT_EQ(fields_of(parser.split_fields(c.line)), c.fields) << c.line;
    }
}

TEST_F(XyzFileParser, ReadsLfAndCrLfAlikeAndALoneCrAsText)
{
    std::int32_t last = 0;
    // The final line end does not start another, empty line. In the fourth case below, the last
    // line has no line end and is still returned, and blank lines come back as empty texts, which
    // keeps the physical line count right.
    EXPECT_EQ(lines_of("1,2,3\r\n4,5,6\r\n", last), (std::vector<std::string>{"1,2,3", "4,5,6"}));
    EXPECT_EQ(lines_of("1,2,3\n4,5,6\n", last), (std::vector<std::string>{"1,2,3", "4,5,6"}));
    EXPECT_EQ(lines_of("1,2,3\r4,5,6", last), (std::vector<std::string>{"1,2,3\r4,5,6"}));
    EXPECT_EQ(lines_of("\n\na", last), (std::vector<std::string>{"", "", "a"}));
    EXPECT_EQ(last, xyz_file_exhausted);
    EXPECT_TRUE(lines_of("", last).empty());
    EXPECT_EQ(last, xyz_file_exhausted);
}

TEST_F(XyzFileParser, ReadsLinesLongerThanAChunkAndLineEndsSplitBetweenChunks)
{
    const std::string long_line(5000, '7');
    std::string content = long_line + "\r\n";
    // Puts a line end across two blocks of 1024 bytes. The first line takes 5002 bytes, 906 of
    // them in its last block, so 1024 - 906 - 1 = 117 fillers follow. The CR is then byte 5119,
    // the last of a block, and the LF byte 5120, the first of the next.
    content += std::string(1024 - content.size() % 1024 - 1, 'x') + "\r\nend";
    std::int32_t last = 0;
    const std::vector<std::string> lines = lines_of(content, last);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], long_line);
    EXPECT_EQ(lines[1].find('\r'), std::string::npos);
    EXPECT_EQ(lines[2], "end");
}

// Each bad file gives its one alert, with the physical line, and the pass fails.
TEST_F(XyzFileParser, BadFilesGiveTheirExactAlert)
{
    // points_before is the number of points read before the bad line; they stay in the parser
    // although the pass fails.
    struct Case
    {
        const char* what;
        std::string content;
        char delimiter;
        std::vector<std::int32_t> columns;
        std::string message;
        std::size_t points_before;
    };
    const std::string nul_line = std::string("1,2,3\n\n4,\0,6\n", 13);
    // The choice of alert depends on the columns: index 4 in a line of four fields is past the end
    // and gives the insufficient columns text, while -1 gives the invalid data text. The quote
    // holds 200 bytes: "1," and 198 nines are followed by dots, but 196 ones and ",x,3" make
    // exactly 200 and are quoted whole.
    const Case cases[] = {
        {"missing columns", "1,2,3\n1,2\n", ',', {0, 1, 2}, short_of_columns(2, "1,2"), 1},
        {"a column past the fields",
         "1,2,3,4\n",
         ',',
         {0, 1, 4},
         short_of_columns(1, "1,2,3,4"),
         0},
        {"a column not assigned", "1,2,3\n", ',', {0, -1, 2}, invalid(1, "1,2,3"), 0},
        {"two columns only", "1,2,3\n", ',', {0, 1}, short_of_columns(1, "1,2,3"), 0},
        {"bad number", "\n\n1,2,3\n4,x,6\n", ',', {0, 1, 2}, invalid(4, "4,x,6"), 1},
        {"5.", "5.,1,2\n", ',', {0, 1, 2}, invalid(1, "5.,1,2"), 0},
        {"space beside a comma", "1.0, 2.0, 3.0\n", ',', {0, 1, 2}, invalid(1, "1.0, 2.0, 3.0"), 0},
        {"decimal comma", "1,5;2;3\n", ';', {0, 1, 2}, invalid(1, "1,5;2;3"), 0},
        {"blank field", "1, ,3\n", ',', {0, 1, 2}, invalid(1, "1, ,3"), 0},
        {"CR only", "1,2,3\r4,5,6\r", ',', {0, 1, 2}, invalid(1, "1,2,3\r4,5,6\r"), 0},
        {"last line ends in CR", "1,2,3\n4,5,6\r", ',', {0, 1, 2}, invalid(2, "4,5,6\r"), 1},
        // A NUL, which no alert text can carry, is named.
        {"a NUL", nul_line, ',', {0, 1, 2}, invalid(3, "4,<NUL>,6"), 1},
        {"a NUL after digits",
         std::string("1,2,3\n4,5,6\0\n", 13),
         ',',
         {0, 1, 2},
         invalid(2, "4,5,6<NUL>"),
         1},
        {"1e999", "1,2,3\n1e999,2,3\n", ',', {0, 1, 2}, invalid(2, "1e999,2,3"), 1},
        // The line data is cut after 200 bytes.
        {"a digit run past the range",
         "1," + std::string(400, '9') + ",3\n",
         ',',
         {0, 1, 2},
         invalid(1, "1," + std::string(198, '9') + "..."),
         0},
        {"a line just within the quote",
         std::string(196, '1') + ",x,3\n",
         ',',
         {0, 1, 2},
         invalid(1, std::string(196, '1') + ",x,3"),
         0},
    };
    for (const Case& c : cases)
    {
        host().clear_alerts();
        xyz_file_parser parser(&file_with(c.content), c.columns, c.delimiter, false, 1, 1.0);
        EXPECT_FALSE(parser.parse(false, true)) << c.what;
        EXPECT_EQ(alert_messages(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(parser.get_points().size(), c.points_before) << c.what;
        EXPECT_FALSE(file->IsOpen()) << c.what;
        // Without reporting the pass fails the same way, silently.
        host().clear_alerts();
        // Reuses the same file object, which works because the failed pass has closed it and a new
        // pass reads from the beginning.
        xyz_file_parser quiet(file.get(), c.columns, c.delimiter, false, 1, 1.0);
        EXPECT_FALSE(quiet.parse(false, false)) << c.what;
        EXPECT_TRUE(host().alerts().empty()) << c.what;
    }
}

TEST_F(XyzFileParser, ACoordinateThatOverflowsWithTheMultiplierIsInvalid)
{
    // 1e300 is finite by itself, but times 1e10 it exceeds the largest double, about 1.8e308. The
    // check must therefore look at the scaled value, or an infinite point would be stored.
    xyz_file_parser parser(&file_with("1e300,2,3\n"), {0, 1, 2}, ',', false, 1, 1e10);
    EXPECT_FALSE(parser.parse(false, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{invalid(1, "1e300,2,3")});
    EXPECT_TRUE(parser.get_points().empty());
}

// A NUL early in a chunk used to cut off the rest of the chunk, dropping its points unseen.
TEST_F(XyzFileParser, ANulLineDropsNothingAfterIt)
{
    // A line made only of NULs counts as blank and is skipped without an alert, unlike a NUL among
    // other characters, which makes the line invalid.
    std::string content = std::string(9, '\0') + "\n";
    for (int i = 0; i < 100; ++i)
        content += std::to_string(i) + ",2,3\n";
    xyz_file_parser parser(&file_with(content), {0, 1, 2}, ',', false, 1, 1.0);
    EXPECT_TRUE(parser.parse(false, true));
    EXPECT_TRUE(host().alerts().empty());
    ASSERT_EQ(parser.get_points().size(), 100u);
    EXPECT_EQ(parser.get_points().back().x, 99.0);
}

// The text as UTF-16 code units, in either byte order.
std::string utf16(const std::u16string& text, bool little)
{
    std::string bytes;
    for (const char16_t unit : text)
    {
        const char low = char(unit & 0xFF);
        const char high = char(unit >> 8);
        bytes += little ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

// Files with a byte-order mark read as the same text without it; a UTF-32 mark is refused by
// name in every pass.
TEST_F(XyzFileParser, ByteOrderMarksNameTheEncodingRead)
{
    // A note column of characters beyond the Basic Multilingual Plane, one of them placed so
    // that its two halves fall into the first two blocks of a UTF-16 read.
    std::u16string text = u"E,N,H,Note\r\n";
    // The same text in UTF-8, built in step with the UTF-16 one; it is both the reference without
    // a mark and the body of the UTF-8 case.
    std::string plain = "E,N,H,Note\r\n";
    for (int i = 0; i < 200; ++i)
    {
        const std::string line = std::to_string(i) + "," + std::to_string(i % 13) + ",1.5,";
        text += std::u16string(line.begin(), line.end());
        plain += line;
        if (i == 30)
        {
            // 2 bytes of mark and 510 units, then the pair across the first block's end.
            while (text.size() < 510)
                text += u'a', plain += 'a';
        }
        text += u"\U0001F5FA\r\n";
        plain += "\xF0\x9F\x97\xBA\r\n";
    }
    // The mark and 510 units fill bytes 0 to 1021, so the first half of the pair takes bytes 1022
    // and 1023 and the second half starts the next block. If the rows before it grew past 510
    // units, the padding would add nothing and the case would no longer be tested.
    ASSERT_EQ(text.substr(510, 1), u"\xD83D") << "the pair straddles the first block's end";
    const std::string cases[] = {
        "\xEF\xBB\xBF" + plain,
        "\xFF\xFE" + utf16(text, true),
        "\xFE\xFF" + utf16(text, false),
    };
    xyz_file_parser expected_parser(&file_with(plain), {0, 1, 2}, ',', false, 2, 1.0);
    ASSERT_TRUE(expected_parser.parse(false, true));
    // Copied out, because the following calls of file_with replace the file for the cases that are
    // compared with these points.
    const std::vector<Archi_frame::Archi_point> expected = expected_parser.get_points();
    ASSERT_EQ(expected.size(), 200u);
    for (const std::string& content : cases)
    {
        SCOPED_TRACE(content.substr(0, 2));
        xyz_file_parser guess(&file_with(content));
        EXPECT_EQ(guess.detect_delimiter(), xyz_delimiter_comma);
        xyz_file_parser preview(&file_with(content), {0, 1, 2}, ',', false, 1, 1.0);
        ASSERT_TRUE(preview.parse(true, true));
        // The header and 200 data rows, since the preview starts at row 1 while the imports start
        // at row 2.
        ASSERT_EQ(preview.get_rows().size(), 201u);
        EXPECT_EQ(fields_of(preview.get_rows()[0]),
                  (std::vector<std::string>{"E", "N", "H", "Note"}));
        EXPECT_EQ(preview.get_rows()[1].at(3), "\xF0\x9F\x97\xBA");
        // Row 31 is the padded one, because row 0 is the header. Its last five bytes are the final
        // filler and the four UTF-8 bytes of the character, which shows that the two halves were
        // joined across the blocks.
        EXPECT_EQ(preview.get_rows()[31].at(3).substr(preview.get_rows()[31].at(3).size() - 5),
                  "a\xF0\x9F\x97\xBA");
        xyz_file_parser parser(&file_with(content), {0, 1, 2}, ',', false, 2, 1.0);
        EXPECT_TRUE(parser.parse(false, true));
        ASSERT_EQ(parser.get_points().size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k)
            EXPECT_EQ(parser.get_points()[k], expected[k]);
        EXPECT_TRUE(host().alerts().empty());
    }
    // An unpaired half and a last odd byte become U+FFFD; the line is then no number.
    xyz_file_parser broken(&file_with("\xFF\xFE" + utf16(u"1,2,3\n4,\xDC00,6\n", true) + "7"),
                           {0, 1, 2}, ',', false, 1, 1.0);
    EXPECT_FALSE(broken.parse(false, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{invalid(2, "4,\xEF\xBF\xBD,6")});
    host().clear_alerts();
    const std::string refusal = "The import file is written in a text encoding (UTF-32) that "
                                "the import does not read. Save it as UTF-8 or UTF-16 text and "
                                "import it again.";
    // The little-endian UTF-32 mark begins with the same two bytes as the UTF-16 one, so it can be
    // told apart only by looking at four bytes. The explicit lengths keep the NULs in the strings.
    for (const std::string& mark : {std::string("\xFF\xFE\0\0", 4), std::string("\0\0\xFE\xFF", 4)})
    {
        xyz_file_parser guess(&file_with(mark + std::string("1\0\0\0", 4)));
        EXPECT_EQ(guess.detect_delimiter(), xyz_delimiter_none);
        xyz_file_parser parser(file.get(), {0, 1, 2}, ',', false, 1, 1.0);
        EXPECT_FALSE(parser.parse(false, false));
        EXPECT_TRUE(parser.get_points().empty());
        EXPECT_FALSE(file->IsOpen());
        // One refusal comes from the delimiter guess and one from the pass, although that pass was
        // asked not to report: the encoding refusal does not depend on the reporting flag.
        EXPECT_EQ(alert_messages(), (std::vector<std::string>{refusal, refusal}));
        host().clear_alerts();
    }
}

// A line of millions of fields: the preview keeps the first 300, the alert quotes 200 bytes.
TEST_F(XyzFileParser, AHugeLineKeepsThePreviewAndTheAlertSmall)
{
    std::string line = "1,2,3";
    line += std::string(std::size_t(16) << 20, ',');
    line += "x\n";
    xyz_file_parser preview(&file_with(line + line), {0, 1, 2}, ',', false, 1, 1.0);
    ASSERT_TRUE(preview.parse(true, true));
    ASSERT_EQ(preview.get_rows().size(), 2u);
    EXPECT_EQ(preview.get_rows()[0].count(), xyz_file_parser::preview_fields);
    EXPECT_EQ(preview.get_rows()[0].at(2), "3");
    // The fifth column is the x past millions of empty fields.
    xyz_file_parser import(file.get(), {0, 1, 4}, ',', true, 1, 1.0);
    // Merging leaves only the fields 1, 2, 3 and x, so column index 4 does not exist and the
    // columns are insufficient.
    EXPECT_FALSE(import.parse(false, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{short_of_columns(1, "1,2,3,x")});
    host().clear_alerts();
    xyz_file_parser unmerged(file.get(), {0, 1, 4}, ',', false, 1, 1.0);
    // Without merging, column index 4 exists but is empty, so the same line is now invalid data.
    // The quote is "1,2,3" and 195 commas, 200 bytes in all.
    EXPECT_FALSE(unmerged.parse(false, true));
    EXPECT_EQ(alert_messages(),
              std::vector<std::string>{invalid(1, "1,2,3" + std::string(195, ',') + "...")});
}

// With merging the quoted data is the fields joined again, the empty ones left out.
TEST_F(XyzFileParser, TheAlertQuotesTheMergedFields)
{
    xyz_file_parser parser(&file_with("1,,,x,,3,\n"), {0, 1, 2}, ',', true, 1, 1.0);
    EXPECT_FALSE(parser.parse(false, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{invalid(1, "1,x,3")});
}

TEST_F(XyzFileParser, OpenFailuresAlertAndFailThePass)
{
    const std::pair<GSErrCode, std::string> cases[] = {
        {GSErrCode(0x81010102), open_denied},
        {GSErrCode(0x81010104), open_resources},
        {GSErrCode(0x81010105), open_general},
    };
    for (const auto& [code, message] : cases)
    {
        host().clear_alerts();
        xyz_file_parser parser(&file_with("1,2,3\n"), {0, 1, 2}, ',', false, 1, 1.0);
        IO::Faults::InjectOpenError(code);
        // Answers false, so no "insufficient points" alert can follow the open alert.
        EXPECT_FALSE(parser.parse(false, true));
        EXPECT_EQ(alert_messages(), std::vector<std::string>{message});
        EXPECT_TRUE(parser.get_points().empty());
        // The fault is set again because the pass above has already met the first one; the guess
        // must fail by itself and answer that there is no delimiter.
        IO::Faults::InjectOpenError(code);
        EXPECT_EQ(parser.detect_delimiter(), xyz_delimiter_none);
    }
    host().clear_alerts();
    IO::File missing(IO::Location("C:\\missing.xyz"));
    xyz_file_parser parser(&missing, {0, 1, 2}, ',', false, 1, 1.0);
    EXPECT_FALSE(parser.parse(true, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{open_general});
}

TEST_F(XyzFileParser, AReadErrorMidFileFailsThePassAndKeepsTheEarlierPoints)
{
    std::string content;
    // The lines make 3090 bytes, and the first 1024 hold 141 whole lines. A read that fails after
    // the first block thus leaves more than 100 points but fewer than 400, which the bounds below
    // check without fixing the block size.
    for (int i = 0; i < 400; ++i)
        content += std::to_string(i) + ",2,3\n";
    xyz_file_parser parser(&file_with(content), {0, 1, 2}, ',', false, 1, 1.0);
    IO::Faults::InjectReadError(GSErrCode(0x81010105), 1);
    EXPECT_FALSE(parser.parse(false, true));
    EXPECT_EQ(alert_messages(), std::vector<std::string>{read_error});
    EXPECT_GT(parser.get_points().size(), 100u);
    EXPECT_LT(parser.get_points().size(), 400u);
    EXPECT_FALSE(file->IsOpen());
}

TEST_F(XyzFileParser, ReadsPointsWithTheMultiplierSkippingBlankLinesAndRowsBeforeTheStart)
{
    const std::string content = "E,N,H\n \t\n1000,-2000,.5\n\n3e3,+4,E5\n-,1e+,7";
    // The columns name the fields for x, y and z in that order, so 1000,-2000,.5 gives x from .5,
    // y from 1000 and z from -2000, each times 0.001. The start row is a physical line: row 2 is
    // the line of blanks, which is skipped. In the last line "-" reads as 0 and "1e+" as 1.
    xyz_file_parser parser(&file_with(content), {2, 0, 1}, ',', false, 2, 0.001);
    EXPECT_TRUE(parser.parse(false, true));
    EXPECT_TRUE(host().alerts().empty());
    ASSERT_EQ(parser.get_points().size(), 3u);
    EXPECT_DOUBLE_EQ(parser.get_points()[0].x, 0.0005);
    EXPECT_DOUBLE_EQ(parser.get_points()[0].y, 1.0);
    EXPECT_DOUBLE_EQ(parser.get_points()[0].z, -2.0);
    EXPECT_DOUBLE_EQ(parser.get_points()[1].y, 3.0);
    EXPECT_DOUBLE_EQ(parser.get_points()[2].x, 0.007);
    EXPECT_DOUBLE_EQ(parser.get_points()[2].z, 0.001);
    // The import keeps no fields.
    EXPECT_TRUE(parser.get_rows().empty());
    // An empty file is no failure: it has no points.
    xyz_file_parser empty(&file_with(""), {0, 1, 2}, ',', false, 1, 1.0);
    EXPECT_TRUE(empty.parse(false, true));
    EXPECT_TRUE(empty.get_points().empty());
    EXPECT_TRUE(host().alerts().empty());
}

TEST_F(XyzFileParser, PreviewStoresTheFieldsOfAThousandAndOneDataLinesUnchecked)
{
    std::string content = "x,y\n";
    // The first field of each line is its own physical line number, so the rows show directly
    // which lines were kept: from start row 10 to 1010, 1001 in all. The letters would fail an
    // import, but a preview does not check numbers.
    for (int i = 2; i <= 5000; ++i)
        content += std::to_string(i) + ",a,b\n";
    xyz_file_parser parser(&file_with(content), {0, 1, 2}, ',', false, 10, 1.0);
    EXPECT_TRUE(parser.parse(true, true));
    EXPECT_TRUE(host().alerts().empty());
    ASSERT_EQ(parser.get_rows().size(), 1001u);
    EXPECT_EQ(parser.get_rows().front().at(0), "10");
    EXPECT_EQ(parser.get_rows().back().at(0), "1010");
    EXPECT_TRUE(parser.get_points().empty());
    // A second pass starts afresh.
    EXPECT_TRUE(parser.parse(true, true));
    // Rows left over from the first pass would make this 2002.
    EXPECT_EQ(parser.get_rows().size(), 1001u);
}

TEST_F(XyzFileParser, GuessesTheMostFrequentDelimiterInTheFirstThousandAndOneLines)
{
    struct Case
    {
        std::string content;
        std::int32_t guess;
    };
    std::string late_commas(1001, '\n');
    late_commas += ",,,,\n";
    // Five commas and five semicolons are a tie, which the semicolon wins. Tabs at the ends of a
    // line do not count, and spaces are not a candidate, so the fourth case has no guess.
    const Case cases[] = {
        {"\t\t\t,,,,,;;;;;", xyz_delimiter_semicolon},
        {"a\tb\tc\n1,2\n", xyz_delimiter_tab},
        {"1,2,3\n4;5\n", xyz_delimiter_comma},
        {"\t1 2 3\t\n", xyz_delimiter_none},
        {"", xyz_delimiter_none},
        {"1\t2\n" + late_commas, xyz_delimiter_tab},
    };
    for (const Case& c : cases)
    {
        xyz_file_parser parser(&file_with(c.content));
        EXPECT_EQ(parser.detect_delimiter(), c.guess);
        EXPECT_FALSE(file->IsOpen());
    }
    EXPECT_TRUE(host().alerts().empty());
}

// Lengths and positions are 64-bit: points past the 4 GiB mark of a sparse file are read.
TEST_F(XyzFileParser, ReadsPointsPastFourGibibytes)
{
    const std::string path = sandbox.root() + "/sparse.xyz";
    {
        // Only the line ends and the points are written; the gaps read as NULs. A line end at
        // every MiB cuts them into lines of about that size, which are skipped as blank. The inner
        // block closes the stream, so the data is in the file before the parser opens it.
        std::ofstream out(path, std::ios::binary);
        for (std::uint64_t at = 1 << 20; at < (std::uint64_t(4) << 30); at += 1 << 20)
        {
            out.seekp(std::streamoff(at));
            out.put('\n');
        }
        out.seekp(std::streamoff((std::uint64_t(4) << 30) + 10));
        out << "\n1,2,3\n4,5,6\n7,8,9\n";
    }
    IO::File sparse(IO::Location("C:\\sparse.xyz"));
    xyz_file_parser parser(&sparse, {0, 1, 2}, ',', false, 1, 1.0);
    EXPECT_TRUE(parser.parse(false, true));
    EXPECT_TRUE(host().alerts().empty());
    ASSERT_EQ(parser.get_points().size(), 3u);
    EXPECT_EQ(parser.get_points()[2].z, 9.0);
    std::filesystem::remove(path);
}

// The survey files lie beside the checkout; without them these tests skip.
std::optional<std::filesystem::path> survey_folder()
{
    // Climbs from the running program's path until a folder has tools/boundary inside it and
    // shared/data/xyz beside it. If the link cannot be read the path is empty, the loop does not
    // run and the answer is nothing.
    std::error_code ignored;
    std::filesystem::path at = std::filesystem::read_symlink("/proc/self/exe", ignored);
    for (; !at.empty() && at != at.root_path(); at = at.parent_path())
    {
        const std::filesystem::path data = at / ".." / "shared" / "data" / "xyz";
        if (std::filesystem::exists(at / "tools" / "boundary") &&
            std::filesystem::is_directory(data))
            return data;
    }
    return std::nullopt;
}

class XyzSurveyFile : public XyzFileParser
{
  protected:
    // The survey file through drive S:, mapped onto the folder of the survey files.
    IO::File& survey(const char* name)
    {
        // Uses the folder without checking that it was found, so a test must ask have() for the
        // name first.
        IO::Sandbox::SetDrive(u'S', std::filesystem::canonical(*survey_folder()).string());
        file = std::make_unique<IO::File>(IO::Location(std::string("S:\\") + name));
        return *file;
    }
    bool have(const char* name)
    {
        const std::optional<std::filesystem::path> folder = survey_folder();
        return folder && std::filesystem::exists(*folder / name);
    }
};

TEST_F(XyzSurveyFile, ReadsEachFileWithItsColumns)
{
    struct Case
    {
        const char* name;
        std::int32_t guess;
        char delimiter;
        bool merge;
        std::vector<std::int32_t> columns;
        std::int32_t start_row;
        std::size_t points;
        Archi_frame::Archi_point first;
    };
    const Case cases[] = {
        {"meuse.txt", xyz_delimiter_comma, ',', false, {0, 1, 6}, 2, 155, {181072, 333611, 7.909}},
        {"crlf_test2.txt",
         xyz_delimiter_none,
         ' ',
         false,
         {0, 1, 2},
         2,
         10,
         {289814.15, 4320978.61, 170.76}},
        {"Table_5_11.txt", xyz_delimiter_tab, '\t', false, {0, 1, 2}, 1, 52, {0.3, 6.1, 870}},
        {"utm17_3.txt",
         xyz_delimiter_comma,
         ' ',
         true,
         {0, 2, 4},
         6,
         10,
         {289814.15, 4320978.61, 170.76}},
    };
    for (const Case& c : cases)
    {
        // The skip leaves the whole test, so one missing file also ends the cases after it.
        if (!have(c.name))
            GTEST_SKIP() << "no survey files beside the checkout";
        EXPECT_EQ(xyz_file_parser(&survey(c.name)).detect_delimiter(), c.guess) << c.name;
        xyz_file_parser parser(&survey(c.name), c.columns, c.delimiter, c.merge, c.start_row, 1.0);
        EXPECT_TRUE(parser.parse(false, true)) << c.name;
        ASSERT_EQ(parser.get_points().size(), c.points) << c.name;
        EXPECT_DOUBLE_EQ(parser.get_points()[0].x, c.first.x) << c.name;
        EXPECT_DOUBLE_EQ(parser.get_points()[0].y, c.first.y) << c.name;
        EXPECT_DOUBLE_EQ(parser.get_points()[0].z, c.first.z) << c.name;
    }
    EXPECT_TRUE(host().alerts().empty());
}

// Headers and padded fields are refused with the line that holds them.
TEST_F(XyzSurveyFile, NamesTheFirstBadLineOfRealFiles)
{
    if (!have("tut_ship.xyz") || !have("utm17_3.txt") || !have("meuse.txt"))
        GTEST_SKIP() << "no survey files beside the checkout";
    {
        xyz_file_parser parser(&survey("tut_ship.xyz"), {0, 1, 2}, '\t', false, 1, 1.0);
        EXPECT_FALSE(parser.parse(false, true));
        xyz_file_parser preview(&survey("tut_ship.xyz"), {0, 1, 2}, '\t', false, 1, 1.0);
        EXPECT_TRUE(preview.parse(true, false));
        EXPECT_EQ(preview.get_rows().size(), 1001u);
        EXPECT_EQ(xyz_file_parser(&survey("tut_ship.xyz")).detect_delimiter(), xyz_delimiter_tab);
    }
    {
        xyz_file_parser parser(&survey("utm17_3.txt"), {0, 1, 2}, ',', false, 2, 1.0);
        EXPECT_FALSE(parser.parse(false, true));
    }
    {
        xyz_file_parser parser(&survey("meuse.txt"), {0, 1, 6}, ',', false, 1, 1.0);
        EXPECT_FALSE(parser.parse(false, true));
    }
    // The alerts of all three blocks are gathered in the order of the passes. The count of 3 also
    // shows that the preview and the delimiter guess raised none.
    const std::vector<std::string> messages = alert_messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], invalid(1, "245.00891\t27.49555\t  -636.0"));
    EXPECT_EQ(messages[1], invalid(5, "289814.15 , 4320978.61 , 170.76,27"));
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the message; the rest of the long header line is left open.
    EXPECT_EQ(messages[2].rfind(
                  "Line 1 contains invalid coordinate data.\r\n\r\nLine Data: \"\"x\",\"y\",", 0),
              0u);
}

} // namespace
