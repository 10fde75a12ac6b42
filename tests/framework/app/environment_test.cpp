// The host environment: the project and its members, the switches, printing, the view option,
// interactive input answered by the scripted user, and the project-data reader.

#include "context_fixture.h"

#include "framework/app/input.h"
#include "framework/app/project_context.h"
#include "framework/app/project_data_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

using namespace Archi_frame;
using context_test::ContextFixture;
using context_test::Counting_loader;
using host::Input_answer;
using platform::api::fourcc;
namespace api = platform::api;
namespace env = platform::api::environment;

namespace
{

// ---------------------------------------------------------------------------------------------
// The project and its members.

class ProjectTest : public ContextFixture
{
  protected:
    // Opens a project that has both a local and a server path, which is what makes it a shared one
    // here. The getters then report the server path, not the local copy. The member list and the
    // current user's id are put in after the project is open.
    void share(std::vector<host::Project_member> members, std::int16_t me)
    {
        env().open_project("C:\\Projects\\Local Copy.pln", "C:\\Server\\Plot Shared.pln");
        env().members = std::move(members);
        env().user_id = me;
    }
};

// No project is opened here, so the host's starting state answers: a path without an extension,
// whose last part is the name.
TEST_F(ProjectTest, AnUntitledProject)
{
    EXPECT_EQ(application->get_project_path(), "C:\\Untitled");
    EXPECT_EQ(application->get_project_name(), "Untitled");
}

TEST_F(ProjectTest, AProjectFileAndASharedProject)
{
    env().open_project("C:\\Projects\\Site Plan.v2.pln");
    EXPECT_EQ(application->get_project_path(), "C:\\Projects\\Site Plan.v2.pln");
    // The name ends at the first dot, not the last: "Site Plan.v2.pln" gives "Site Plan", not
    // "Site Plan.v2".
    EXPECT_EQ(application->get_project_name(), "Site Plan");

    share({}, 1);
    EXPECT_EQ(application->get_project_path(), "C:\\Server\\Plot Shared.pln");
    EXPECT_EQ(application->get_project_name(), "Plot Shared");
}

TEST_F(ProjectTest, ARefusedProjectQueryGivesEmptyTextsAndId0)
{
    env().open_project("C:\\Projects\\A.pln");
    // A user id other than 0 is set so that the 0 expected below can only come from the refused
    // query.
    env().user_id = 4;
    env().refused[fourcc("PROJ")] = api::err_not_found;
    EXPECT_EQ(application->get_project_path(), "");
    EXPECT_EQ(application->get_project_name(), "");
    EXPECT_EQ(application->get_user_id(), 0);
    EXPECT_FALSE(application->is_teamwork_project());
}

TEST_F(ProjectTest, MemberNamesComeFromTheFirstRecordWithTheId)
{
    // Id 3 stands twice under different names, so the lookups below show which record wins. The
    // current user, 7, is the only member offline.
    share({{u"jo", u"Jo Smith", 3, true},
           {u"ann", u"Ann Lee", 7, false},
           {u"jo2", u"Jo Twice", 3, true},
           {u"m\u00fcller", u"Eva M\u00fcller", 9, true}},
          7);
    EXPECT_EQ(application->get_user_id(), 7);
    EXPECT_EQ(application->get_user_full_name(3), "Jo Smith");
    EXPECT_EQ(application->get_user_login_name(3), "jo");
    EXPECT_EQ(application->get_user_full_name(0), "Ann Lee") << "0 is the current user";
    EXPECT_EQ(application->get_user_login_name(0), "ann");
    // The host holds UTF-16 and the getter returns one byte per character here: u00FC becomes the
    // single byte FC.
    EXPECT_EQ(application->get_user_full_name(9), "Eva M\xFCller") << "in the host's code page";
    EXPECT_EQ(application->get_user_full_name(5), "");
    // Records are counted, not distinct ids: jo, jo2 and the member with id 9 are online, and the
    // second record with id 3 counts again.
    EXPECT_EQ(application->count_online_users(), 3);
}

TEST_F(ProjectTest, TheCurrentUserWithId0HasNoNameAndNoMemberQuery)
{
    // A record with id 0 does exist, so a lookup would find "No Body". The empty names show that 0
    // is first replaced by the current user's id and, being still 0, ends the search before the
    // host is asked for members.
    share({{u"nobody", u"No Body", 0, true}}, 0);
    // Clears the count so that only the two getters below can add a member query to it.
    host().clear_calls();
    EXPECT_EQ(application->get_user_full_name(0), "");
    EXPECT_EQ(application->get_user_login_name(0), "");
    EXPECT_EQ(calls(api::slot_host_environment_call, "SHAR"), 0u);
}

TEST_F(ProjectTest, ARefusedMemberQueryGivesNothing)
{
    // Outside a shared project the host has no members.
    env().open_project("C:\\Projects\\A.pln");
    EXPECT_EQ(application->get_user_full_name(3), "");
    EXPECT_EQ(application->count_online_users(), 0);
}

TEST_F(ProjectTest, AMemberListShorterThanItsCountIsReadAsFarAsItGoes)
{
    // Replaces the host's answer to the member query with one that claims 50 members while its
    // handle has room for a single record. A reader that trusted the count would run 49 records
    // past the end of the handle.
    host().register_code(api::slot_host_environment_call, fourcc("SHAR"),
                         [](void* p1, void*, void*) -> api::Host_result
                         {
                             auto* info = static_cast<env::Sharing_info*>(p1);
                             info->count = 50;
                             info->members = BMAllocateHandle(sizeof(env::Member_record), 2, 0);
                             env::Member_record member;
                             member.id = 2;
                             member.online = 1;
                             std::memcpy(*info->members, &member, sizeof member);
                             return 0;
                         });
    EXPECT_EQ(application->count_online_users(), 1);
    // Id 8 is not in the one record there is, so this search goes through the whole list and has
    // to stop at the end of the handle.
    EXPECT_EQ(application->get_user_full_name(8), "");
}

// ---------------------------------------------------------------------------------------------
// Switches, printing and the view option.

TEST_F(ContextFixture, SuspendGroupsIsToggledOnlyWhenItDiffers)
{
    // The host call behind the setter flips the switch and does not take a value. The setter
    // therefore compares the wanted state with the current one first; a call made when they are
    // equal would turn the switch the wrong way. A request that needs no change still answers
    // true.
    EXPECT_FALSE(application->is_suspend_groups());
    EXPECT_TRUE(application->set_suspend_groups(false));
    EXPECT_EQ(host().count_calls(api::slot_host_element_call_130), 0u);
    EXPECT_TRUE(application->set_suspend_groups(true));
    EXPECT_TRUE(env().suspend_groups);
    EXPECT_TRUE(application->is_suspend_groups());
    EXPECT_TRUE(application->set_suspend_groups(true));
    // Still one call after three requests: only the change from false to true reached the host.
    EXPECT_EQ(host().count_calls(api::slot_host_element_call_130), 1u);

    env().refused[fourcc("SUSP")] = api::err_not_found;
    EXPECT_FALSE(application->set_suspend_groups(false));
    // A refused toggle is reported as false and leaves the switch as it was.
    EXPECT_TRUE(env().suspend_groups);
}

TEST_F(ContextFixture, PrintPassesItsArguments)
{
    // The three arguments arrive in value_0, value_2 and value_3, with the flags as 1 and 0.
    // value_4 is 1 in this call too, although only one of the flags is true.
    EXPECT_TRUE(application->print(3, true, false));
    ASSERT_EQ(env().prints.size(), 1u);
    EXPECT_EQ(env().prints[0].value_0, 3);
    EXPECT_EQ(env().prints[0].value_2, 1);
    EXPECT_EQ(env().prints[0].value_3, 0);
    EXPECT_EQ(env().prints[0].value_4, 1);
    env().refused[fourcc("PRNT")] = api::err_not_found;
    EXPECT_FALSE(application->print(1, false, true));
}

TEST_F(ContextFixture, TheViewOptionAnswersTrueOnSuccess)
{
    // Only 1 and 2 are values of the option; anything else is refused without a host call.
    for (std::int8_t refused : {std::int8_t(0), std::int8_t(3), std::int8_t(-1)})
        EXPECT_FALSE(application->set_view_option(refused));
    EXPECT_EQ(host().count_calls(api::slot_host_environment_call), 0u);

    EXPECT_TRUE(application->set_view_option(2));
    // Starts at a value the option cannot have, so the 2 below must have been written by the
    // getter.
    std::uint8_t value = 0;
    EXPECT_TRUE(application->get_view_option(&value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(env().view_options[0].option, 2);
}

TEST_F(ContextFixture, TheViewOptionAnswersFalseWhenTheHostRefuses)
{
    // The setter reads the option with GDOP before it writes it with CDOP. With CDOP alone
    // refused, the read succeeds and the write fails; this attempt is the one CDOP call counted
    // below.
    env().refused[fourcc("CDOP")] = api::err_not_found;
    EXPECT_FALSE(application->set_view_option(2));
    // Now the read fails as well, so the setter gives up before it writes and the CDOP count stays
    // at 1.
    env().refused[fourcc("GDOP")] = api::err_not_found;
    EXPECT_FALSE(application->set_view_option(1));
    EXPECT_EQ(calls(api::slot_host_environment_call, "CDOP"), 1u) << "no change without a read";
    // 77 is a marker: a failed read must leave the caller's variable untouched.
    std::uint8_t value = 77;
    EXPECT_FALSE(application->get_view_option(&value));
    EXPECT_EQ(value, 77);
}

// ---------------------------------------------------------------------------------------------
// Interactive input.

using InputTest = ContextFixture;

// Rebuilds the typed input record from the raw bytes that the host logged, so that a test can look
// at the fields that were sent. Record has to be the type belonging to that request; the size
// check catches a mix-up. It is an EXPECT because GoogleTest's ASSERT macros work only in
// functions that return void.
template <class Record> Record sent(const host::Input_request& request)
{
    Record record;
    EXPECT_EQ(request.record.size(), sizeof record);
    std::memcpy(&record, request.record.data(), sizeof record);
    return record;
}

TEST_F(InputTest, APointWithItsPromptCursorsAndNeighbour)
{
    Input_answer answer = Input_answer::point(1.5, -2.0, 0.25);
    answer.neighbour.kind = 13;
    answer.neighbour.guid = {5, 6};
    answer.neighbour.node = 2;
    env().inputs.push_back(answer);
    env::Neighbour_record neighbour;
    // Longer than the record's prompt can hold: of the 300 characters the first 255 arrive, and
    // the input goes on without an error.
    const std::string prompt(300, 'p');
    const Archi_point point = input_point(prompt, &neighbour);
    EXPECT_EQ(point.x, 1.5);
    EXPECT_EQ(point.y, -2.0);
    EXPECT_EQ(point.z, 0.25);
    EXPECT_EQ(neighbour.kind, 13u);
    EXPECT_EQ(neighbour.guid, (api::Host_guid{5, 6}));
    EXPECT_EQ(neighbour.node, 2);

    ASSERT_EQ(env().input_log.size(), 1u);
    EXPECT_EQ(env().input_log[0].prompt, std::string(255, 'p')) << "the prompt is cut";
    const auto record = sent<env::Point_input>(env().input_log[0]);
    EXPECT_EQ(record.flag_257, 1);
    // The order counts as well as the values, since the whole array is compared byte by byte.
    const std::uint32_t cursors[8] = {17, 25, 33, 25, 33, 25, 33, 25};
    EXPECT_EQ(std::memcmp(record.cursors, cursors, sizeof cursors), 0);
}

TEST_F(InputTest, ACancelledOrUnansweredInputThrowsUserAbort)
{
    env().inputs.push_back(Input_answer::cancelled(fourcc("IPOI")));
    EXPECT_THROW(input_point("Click", nullptr), User_abort_err);
    // Nothing scripted: the user walked away, which is a cancel too.
    EXPECT_THROW(input_point("Click", nullptr), User_abort_err);
    // An answer for another input does not answer this one.
    env().inputs.push_back(Input_answer::line_end(1, 1));
    EXPECT_THROW(input_point("Click", nullptr), User_abort_err);
    // The line answer is still queued: an input takes an answer only when it is of its own kind,
    // and otherwise ends as a cancel.
    EXPECT_EQ(env().inputs.size(), 1u);
    // An empty slot is a failed input as well.
    set_slot(api::slot_host_interface_call, nullptr);
    EXPECT_THROW(input_point("Click", nullptr), User_abort_err);
}

TEST_F(InputTest, ALineFromTwoClicksOrFromAStart)
{
    // One answer for each of the two clicks. The first becomes the start of the line and is also
    // sent along with the second request, which is why start_x and start_y below are 1 and 2.
    env().inputs = {Input_answer::point(1, 2), Input_answer::line_end(4, 6, 1)};
    const Archi_segment line = input_line("Start", "End");
    EXPECT_EQ(line.get_start().x, 1);
    EXPECT_EQ(line.get_start().y, 2);
    EXPECT_EQ(line.get_end().x, 4);
    EXPECT_EQ(line.get_end().z, 1);
    ASSERT_EQ(env().input_log.size(), 2u);
    EXPECT_EQ(env().input_log[1].prompt, "End");
    const auto record = sent<env::Line_input>(env().input_log[1]);
    EXPECT_EQ(record.start_x, 1);
    EXPECT_EQ(record.start_y, 2);
    EXPECT_EQ(record.flag_257, 1);
    const std::uint32_t cursors[8] = {28, 29, 31, 30, 32, 17, 34, 35};
    EXPECT_EQ(std::memcmp(record.cursors, cursors, sizeof cursors), 0);

    // With the start given as a point there is no first click, so a single line-end answer is
    // enough.
    env().inputs = {Input_answer::line_end(0, 5)};
    const Archi_segment from = input_line(Archi_point(3, 3, 0), "To");
    EXPECT_EQ(from.get_start().x, 3);
    EXPECT_EQ(from.get_end().y, 5);

    // A cancel at the second click gives up the whole line; the start already clicked is not
    // returned in any form.
    env().inputs = {Input_answer::point(1, 2), Input_answer::cancelled(fourcc("ILIN"))};
    EXPECT_THROW(input_line("Start", "End"), User_abort_err);
}

TEST_F(InputTest, AnArcGivesItsSignedCentralAngle)
{
    // Seen from the centre (2, 2), the start (3, 2) lies at 0 degrees and the end (2, 3) at 90, so
    // the angle is a quarter turn, pi / 2. With the reverse flag in the answer the same clicks
    // give -pi / 2.
    for (const bool reverse : {false, true})
    {
        SCOPED_TRACE(reverse);
        env().inputs = {Input_answer::point(2, 2), Input_answer::line_end(3, 2),
                        Input_answer::arc_end(2, 3, reverse)};
        const double angle = input_arc("Centre", "Start", "End");
        EXPECT_NEAR(angle, (reverse ? -1 : 1) * std::numbers::pi / 2, 1e-12);
    }
    // From start to end counterclockwise, whichever quadrant the end lies in.
    env().inputs = {Input_answer::point(0, 0), Input_answer::line_end(0, 1),
                    Input_answer::arc_end(1, 0)};
    EXPECT_NEAR(input_arc("C", "S", "E"), 1.5 * std::numbers::pi, 1e-12);

    // The log keeps growing over the three arcs above, three requests for each, so the last entry
    // is the arc input of the latest one. Its start_y is the 1 of the second click.
    const auto record = sent<env::Arc_input>(env().input_log.back());
    EXPECT_EQ(record.flag_256, 1);
    EXPECT_EQ(record.flag_258, 1);
    EXPECT_EQ(record.cursors[0], 36u);
    EXPECT_EQ(record.cursors[7], 37u);
    EXPECT_EQ(record.start_y, 1);

    // Two answers for three clicks: the third goes unanswered, which aborts the arc like a cancel.
    env().inputs = {Input_answer::point(0, 0), Input_answer::line_end(0, 1)};
    EXPECT_THROW(input_arc("C", "S", "E"), User_abort_err);
}

TEST_F(InputTest, APolygonFromItsFirstPoint)
{
    // The first click and the four that follow make five points. (4, 0) comes twice in a row and
    // is kept once, which leaves (0, 0), (4, 0), (4, 3) and (0, 3). The height 7 is there to show
    // where it goes: into the polygon request as first_z, but not into the vertices.
    env().inputs = {Input_answer::point(0, 0, 7),
                    Input_answer::polygon({{4, 0}, {4, 0}, {4, 3}, {0, 3}})};
    const Archi_polygon polygon = input_polygon("First", "Polygon");
    ASSERT_EQ(polygon.vertex_count(0), 4) << "the repeated click is left out";
    EXPECT_EQ(polygon.get_vertex(0).x, 0);
    EXPECT_EQ(polygon.get_vertex(0).z, 0) << "in plan";
    EXPECT_EQ(polygon.get_vertex(2).y, 3);

    // The first click is a bare point input: only its prompt is set.
    const auto first = sent<env::Point_input>(env().input_log[0]);
    EXPECT_EQ(first.flag_257, 0);
    EXPECT_EQ(first.cursors[0], 0u);
    const auto record = sent<env::Polygon_input>(env().input_log[1]);
    EXPECT_EQ(record.first_z, 7);
    EXPECT_EQ(env().input_log[1].prompt, "Polygon");

    // Either of the two inputs can be cancelled, and both cancels throw: no polygon is returned
    // from the first point alone.
    env().inputs = {Input_answer::point(0, 0), Input_answer::cancelled(fourcc("IPOL"))};
    EXPECT_THROW(input_polygon("First", "Polygon"), User_abort_err);
    env().inputs = {Input_answer::cancelled(fourcc("IPOI"))};
    EXPECT_THROW(input_polygon("First", "Polygon"), User_abort_err);
}

TEST_F(InputTest, APolygonAnswerOfOneCoordinateIsEmpty)
{
    env().inputs = {Input_answer::point(0, 0)};
    host().register_code(api::slot_host_interface_call, fourcc("IPOL"),
                         [](void* p1, void*, void*) -> api::Host_result
                         {
                             auto* record = static_cast<env::Polygon_input*>(p1);
                             // The host reports success but gives too few points for a polygon.
                             // That is not a cancel, so the result is a polygon without vertices
                             // and nothing is thrown.
                             record->count = 1;
                             record->coords = BMAllocateHandle(2 * sizeof(env::Plan_coord), 2, 0);
                             return 0;
                         });
    EXPECT_EQ(input_polygon("First", "Polygon").vertex_count(0), 0);
}

TEST_F(InputTest, APolygonCountPastItsHandleReadsWhatTheHandleHolds)
{
    env().inputs = {Input_answer::point(0, 0)};
    host().register_code(api::slot_host_interface_call, fourcc("IPOL"),
                         [](void* p1, void*, void*) -> api::Host_result
                         {
                             auto* record = static_cast<env::Polygon_input*>(p1);
                             // Three entries in the handle against a count of 1000: reading has to
                             // stop at the handle's size. Two vertices remain, one at (0, 0),
                             // where the first click lies too, and one at (5, 0).
                             const env::Plan_coord coords[3] = {{}, {0, 0}, {5, 0}};
                             record->count = 1000;
                             record->coords = BMAllocateHandle(sizeof coords, 2, 0);
                             std::memcpy(*record->coords, coords, sizeof coords);
                             return 0;
                         });
    EXPECT_EQ(input_polygon("First", "Polygon").vertex_count(0), 2);
}

// ---------------------------------------------------------------------------------------------
// The project-data reader.

class ReaderTest : public ContextFixture
{
  protected:
    // Only registers the loader. The tree is filled when a test asks the context for it, so each
    // test decides whether the reader finds one. The application keeps using this loader, which is
    // a member of the fixture and so outlives the application dropped in TearDown.
    void SetUp() override
    {
        ContextFixture::SetUp();
        loader.declare = [](Archi_data_tree& tree)
        {
            tree.set_text("Site\\Plot\\Name", "North Lot");
            tree.set_decimal("Site\\Plot\\Area", 812.5);
            tree.set_number("Site\\Count", 3);
            tree.set_text("Folder", "top");
        };
        application->set_data_loader(&loader);
    }

    // Frees the handles of the previous read first, because the reader puts new ones into the same
    // variables. The count is not reset, so after a failed read it still holds its earlier value.
    std::int16_t read(const std::string& base, const char* folder, const char* name)
    {
        kill();
        return read_project_data(*application, base, folder, name, 0, &count, &codes, &reals,
                                 &texts);
    }

    // Also runs while the handles are still null, as before the first read.
    void kill()
    {
        BMKillHandle(&codes);
        BMKillHandle(&reals);
        BMKillHandle(&texts);
    }

    // The handles go first, while the host is still there; the base class then drops the
    // application and the host.
    void TearDown() override
    {
        kill();
        ContextFixture::TearDown();
    }

    std::int32_t code(std::int32_t i) const
    {
        std::int32_t c = 0;
        std::memcpy(&c, *codes + i * sizeof c, sizeof c);
        return c;
    }

    double real(std::int32_t i) const
    {
        double r = 0;
        std::memcpy(&r, *reals + i * sizeof r, sizeof r);
        return r;
    }

    // A negative code points into the text handle, where the texts end with a zero byte: code c
    // starts at byte -c - 1, so -1 is byte 0 and -11 is byte 10. A positive code n means the n-th
    // number, found at real(n - 1).
    std::string text(std::int32_t c) const { return std::string(*texts + (-c - 1)); }

    Counting_loader loader{0, 100};
    std::int32_t count = -5;
    GSHandle codes = nullptr;
    GSHandle reals = nullptr;
    GSHandle texts = nullptr;
};

TEST_F(ReaderTest, BeforeTheTreeWasGotItAnswersMinusOne)
{
    EXPECT_EQ(read("Site", "Plot", "Name"), -1);
    EXPECT_EQ(count, -5) << "the count is written only on success";
    EXPECT_EQ(codes, nullptr);
    EXPECT_EQ(reals, nullptr);
    EXPECT_EQ(texts, nullptr);
}

TEST_F(ReaderTest, ATextANumberAndAField)
{
    // The reader does not build the tree itself; without this call the reads below would answer
    // -1.
    application->get_context(0)->get_data_tree();

    ASSERT_EQ(read("Site", "Plot", "Name"), 0);
    ASSERT_EQ(count, 1);
    ASSERT_LT(code(0), 0);
    EXPECT_EQ(text(code(0)), "North Lot");

    // An empty folder adds no separator; the keyword is asked in lower case.
    ASSERT_EQ(read("Site\\Plot", "", "Area[Type]"), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(text(code(0)), "Decimal");

    // A vector answers its children in order: a text, then the n-th number by its code.
    ASSERT_EQ(read("Site", nullptr, "Plot"), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(text(code(0)), "North Lot");
    ASSERT_EQ(code(1), 1);
    EXPECT_EQ(real(0), 812.5);
    // One double for two codes: texts take no place among the numbers, so a number's code counts
    // numbers only, not its position in the list.
    EXPECT_EQ(BMGetHandleSize(reals), GSSize(sizeof(double)));

    // With an empty base the folder is the path, without a leading separator.
    ASSERT_EQ(read("", "Folder", nullptr), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(text(code(0)), "top");

    // A path that names no node answers 0 with empty handles.
    ASSERT_EQ(read("Nowhere", nullptr, nullptr), 0);
    EXPECT_EQ(count, 0);
    EXPECT_NE(codes, nullptr);
    EXPECT_EQ(BMGetHandleSize(codes), 0);
}

TEST_F(ReaderTest, NullOutPointersOrNoLoader)
{
    application->get_context(0)->get_data_tree();
    // Called directly because read passes all the pointers. With the count pointer null the reader
    // still answers 0 but writes nothing, not even the handles it was given.
    EXPECT_EQ(read_project_data(*application, "Site", nullptr, "Count", 0, nullptr, &codes, &reals,
                                &texts),
              0);
    EXPECT_EQ(codes, nullptr);
    application->set_data_loader(nullptr);
    EXPECT_EQ(read("Site", nullptr, "Count"), -1);
    EXPECT_EQ(std::uint16_t(read("Site", nullptr, "Count")), 0xFFFF);
}

// This overload takes no application and works on the instance shared by the whole process. The
// test therefore drops any context left from before, so that its own loader fills the tree, and
// puts the instance back at the end.
TEST_F(ContextFixture, TheReaderAsksTheAddOnsOwnApplicationObject)
{
    Archi_application& addon = Archi_application::instance();
    Counting_loader loader(0, 100);
    loader.declare = [](Archi_data_tree& tree) { tree.set_number("Count", 12); };
    addon.set_data_loader(&loader);
    addon.drop_context();
    addon.get_context(0)->get_data_tree();

    std::int32_t count = 0;
    GSHandle codes = nullptr;
    GSHandle reals = nullptr;
    GSHandle texts = nullptr;
    EXPECT_EQ(read_project_data("", 0, nullptr, "Count", 0, &count, &codes, &reals, &texts), 0);
    EXPECT_EQ(count, 1);
    double value = 0;
    std::memcpy(&value, *reals, sizeof value);
    EXPECT_EQ(value, 12.0);
    BMKillHandle(&codes);
    BMKillHandle(&reals);
    BMKillHandle(&texts);
    // The loader is a local variable, so the shared instance must let go of both the context and
    // the loader before the test returns.
    addon.drop_context();
    addon.set_data_loader(nullptr);
}

} // namespace
