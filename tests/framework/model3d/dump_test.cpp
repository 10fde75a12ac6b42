// The 3D model's text dump: one indented report line per object, the vertex index in three
// characters and the coordinates in 14 significant digits.

#include "framework/model3d/3d_description.h"
#include "framework/model3d/3d_dump.h"
#include "framework/model3d/model3d_fixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace Archi_frame;
using namespace model3d_test;

// Writes vertices, one loaded description and bare report lines to the host's report and compares
// the recorded texts with literals. Each test makes its dump calls first and then calls lines()
// once, which copies the host's report lines in the order they were written. The expected texts
// are picked by position, so a test relies on the report holding nothing but its own lines.
class Dump3d : public Model3d_fixture
{
  protected:
    std::vector<std::string> lines()
    {
        std::vector<std::string> texts;
        for (const host::Report_line& line : host().report_lines())
        {
            // Checked here so that a line written with another flag fails whichever test produced
            // it.
            EXPECT_EQ(line.flag, 0u);
            texts.push_back(line.text);
        }
        return texts;
    }
};

TEST_F(Dump3d, AVertexWritesItsIndexInThreeCharactersAndItsPosition)
{
    Archi_3d_vertex(7, Archi_point(1.5, 2, 0)).dump(0);
    // Index 1234 is cut to its first three characters, 123. The sum 0.1 + 0.2 is
    // 0.30000000000000004 as a double and shrinks to 0.3 at 14 significant digits, while
    // 123456789.125 has 12 digits and stays whole.
    Archi_3d_vertex(1234, Archi_point(0.1 + 0.2, -1e-20, 123456789.125)).dump(2);
    Archi_3d_vertex(12, Archi_point(0, 0, 0)).dump(1);
    const auto texts = lines();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "3d vertex : 7    (1.5, 2, 0)");
    EXPECT_EQ(texts[1], "      3d vertex : 123  (0.3, -1e-20, 123456789.125)");
    EXPECT_EQ(texts[2], "   3d vertex : 12   (0, 0, 0)");
}

TEST_F(Dump3d, ADescriptionOfOneTriangleWritesTwelveLines)
{
    const auto element = pinned({hand_body({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                           {{1, 2}, {2, 3}, {3, 1}}, {1, 2, -3}, {{1, 3}})});
    Archi_3d_description description;
    ASSERT_TRUE(description.load(element.header.index, element.header.type));
    host().clear_calls();
    description.dump(0);
    const auto texts = lines();
    // One line each for the description, the body and the polygon, then three edges with two
    // vertices each: 3 + 3 * 3 = 12.
    ASSERT_EQ(texts.size(), 12u);
    EXPECT_EQ(texts[0], "3d description : ");
    EXPECT_EQ(texts[1], "   3d body : " + std::to_string(description.get_bodies()[0].get_index()));
    EXPECT_EQ(texts[2], "      3d polygon : 1");
    EXPECT_EQ(texts[3], "         3d edge : 1");
    EXPECT_EQ(texts[4], "            3d vertex : 1    (0, 0, 0)");
    EXPECT_EQ(texts[5], "            3d vertex : 2    (1, 0, 0)");
    EXPECT_EQ(texts[9], "         3d edge : 3");
    // Edge 3 runs against the polygon; its vertices still come in the edge's order.
    EXPECT_EQ(texts[10], "            3d vertex : 3    (0, 1, 0)");
    EXPECT_EQ(texts[11], "            3d vertex : 1    (0, 0, 0)");
}

TEST_F(Dump3d, TheLineWriterIndentsByThreeSpacesAPerLevel)
{
    write_report_line("text", 0);
    write_report_line("", 2);
    EXPECT_EQ(lines(), (std::vector<std::string>{"text", "      "}));
}

} // namespace
