// Update Area Stamps in the in-process host over 10^2, 10^3 and 10^4 zones on 10 stories with 5
// area stamps, each phase of the run timed on its own: collecting stamps and zones, the zone
// records and their sort, the floor area (zones x stories cuts), the role totals (with the car
// parks) and the stamps' writes and stores (the cells written).
//
// `overlap_vs_boost` times update_area_stamps::overlap_area against Boost.Geometry on the same
// outlines in the same run (each side united, the two intersected, the areas summed), and
// reports the counter "ratio", the tool's time over Boost's; the goal is at most 2 at 10^3 zones.
// `overlap_growth` fits the overlap phase's growth exponent over the three sizes
// (bench/growth.h).

#include "bench/bench_shapes.h"
#include "bench/growth.h"

#include "framework/app/application.h"
#include "framework/base/host_api.h"
#include "host/element_store.h"
#include "host/host.h"
#include "host/library_file.h"
#include "host/library_parts.h"
#include "host/parameter_list.h"
#include "host/project_store.h"
#include "platform/api/element_records.h"
#include "platform/io/file_system.h"
#include "platform/io/location.h"
#include "platform/io/sandbox.h"
#include "tools/mass/update_area_stamps.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

namespace el = platform::api::element;
using bench::Clock;
using bench::seconds_between;

// Zone i stands on story i % stories at place i / stories, so zone 37 is place 3 on story 7. The
// layout, the roles and the overlap input all rely on this split; a change here moves every zone.
constexpr std::int16_t stories = 10;
constexpr int stamps = 5;

// Opposite corners in metres, with x0 < x1 and y0 < y1 for every outline made below; place_zone
// walks them in that order, which gives a counterclockwise ring.
struct Rectangle
{
    double x0, y0, x1, y1;
};

// The layout of zone i: cells of a grid, one per zone of a story; on each story the first zone
// is the site round the grid, then buildings and paving in turn, each paving zone reaching over
// the building before it and every building over its neighbour.
Rectangle zone_outline(std::int64_t i, std::int64_t per_story)
{
    // Places 2c and 2c + 1 share cell c. With 100 zones per story, places 2 and 3 both start from
    // x = 14, y = 0: the paving covers 24 to 27 by 2 to 11 and the building 14 to 29 by 0 to 8,
    // which overlap in 3 x 6 = 18 m2.
    const std::int64_t k = i / stories; // its place on its story
    // The site's side grows with the number of zones, faster than the grid does, so it encloses
    // every other outline: 10 zones per story give a site up to 205 m, while the grid ends at 43
    // by 23 m.
    if (k == 0)
        return {-5.0, -5.0, 20.0 * double(per_story) + 5.0, 20.0 * double(per_story) + 5.0};
    // Cells per row, rounded down (1000 zones per story give 31). The lower bound of 1 keeps the
    // remainder and the division below defined for a per_story of 0.
    const std::int64_t columns =
        std::max<std::int64_t>(1, std::int64_t(std::sqrt(double(per_story))));
    const double x = 14.0 * double((k / 2) % columns);
    const double y = 12.0 * double((k / 2) / columns);
    // Cells are 14 m apart and buildings 15 m wide, hence the shared metre. Rows are 12 m apart
    // and nothing in them is taller than 11 m, so no overlap crosses rows and each zone meets only
    // a few others, whatever the size of the project.
    if (k % 2 == 1)
        return {x, y, x + 15.0, y + 8.0};           // a building, 1 m over the next one
    return {x + 10.0, y + 2.0, x + 13.0, y + 11.0}; // paving over its end
}

// A project of n zones, 5 stamps and 3 car parks, its table handed to the framework, played in
// a temporary folder for the configuration file.
class Project
{
  public:
    // Fills the host's stores directly and installs its function table last, so none of the
    // placing goes through the framework. Parts come before objects, whose default parameters are
    // read from them, and categories before zones, which carry their indexes.
    explicit Project(std::int64_t n)
    {
        make_sandbox();
        for (const char* file : {"area-stamps.libpart", "basic-zone-stamp.libpart"})
        {
            std::vector<host::Project_part> parts;
            std::string error;
            // A failed read does not stop the construction; it only clears made, which the caller
            // has to look at.
            if (!host::read_library_file(file, parts, error))
                made = false;
            for (host::Project_part& part : parts)
                host::add_library_part(host, std::move(part));
        }
        host::Project_store& project = host::project_store(host);
        project.add_attribute(2, "Plan");
        std::vector<host::Project_story> levels;
        // Levels are 3 m apart, the same as the height place_zone gives each zone, so a zone fills
        // exactly one story.
        for (std::int16_t s = 0; s < stories; ++s)
            levels.push_back({s, 3.0 * s, "Story " + std::to_string(s)});
        project.set_stories(levels, 0);
        const std::int16_t site = category("Site", "site");
        const std::int16_t building = category("Building", "building");
        const std::int16_t paving = category("Paving", "impermeable");
        const std::int16_t garden = category("Garden", "garden");
        // 100 zones give 10 places per story. Below 10 zones the quotient would be 0, so it is
        // held at 1.
        const std::int64_t per_story = std::max<std::int64_t>(1, n / stories);
        for (std::int64_t i = 0; i < n; ++i)
        {
            const std::int64_t k = i / stories;
            // The order of the tests matters: place 0 also divides by 7 and must become the site
            // first, and gardens are taken out before odd and even are told apart. Place 7 is thus
            // a garden on a building's outline, and place 14 one on a paving outline.
            const std::int16_t role = k == 0       ? site
                                      : k % 7 == 0 ? garden
                                      : k % 2 == 1 ? building
                                                   : paving;
            place_zone(i, role, zone_outline(i, per_story), std::int16_t(i % stories));
        }
        // The empty list makes place_object use the part's own parameters; the car parks below
        // bring just the two they need.
        for (int s = 0; s < stamps; ++s)
            place_object(1, 2.0, {});
        for (int p = 0; p < 3; ++p)
            place_object(2, 20.0, {number("updateAll", 13, 0.0), number("park_number", 1, 4.0)});
        // The context is dropped after the new table is in place, so that the next call builds one
        // on this host and not on an earlier project's.
        Archi_frame::reset_function_table_for_tests();
        Archi_frame::set_imported_function_table(&host.table());
        Archi_frame::Archi_application::instance().drop_context();
    }
    // Undoes the global state the constructor set. The context goes while the table still points
    // at a living host, and the table is reset before the host member is destroyed. The error code
    // overload keeps a failed removal from throwing out of the destructor.
    ~Project()
    {
        Archi_frame::Archi_application::instance().drop_context();
        Archi_frame::reset_function_table_for_tests();
        IO::fileSystem.ClearSpecialLocations();
        IO::Sandbox::ClearDrives();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // The host logs every call and journals every change; both are emptied between
    // iterations, untimed.
    void forget()
    {
        host.clear_calls();
        host::element_store(host).forget_journal();
    }

    host::Host host;
    // Cleared by a failed folder, library read, memo or create, and not set back by any later
    // step, so one look after construction covers them all.
    bool made = true;

  private:
    // Maps drive C: to a fresh folder and points the two special locations into it, so C:\App
    // resolves to App under root and the run does not touch the user's own settings.
    void make_sandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stamps-XXXXXX").string();
        // mkdtemp replaces the six X in place, which is why it is given the string's own buffer
        // and root is taken from it afterwards.
        if (mkdtemp(pattern.data()) == nullptr)
            made = false;
        root = pattern;
        std::filesystem::create_directories(root + "/App/Add-Ons");
        std::filesystem::create_directories(root + "/User");
        IO::Sandbox::ClearDrives();
        IO::Sandbox::SetDrive(u'C', root);
        IO::fileSystem.ClearSpecialLocations();
        IO::fileSystem.SetSpecialLocation(IO::FileSystem::ApplicationFolder,
                                          IO::Location("C:\\App"));
        IO::fileSystem.SetSpecialLocation(IO::FileSystem::UserSettingsFolder,
                                          IO::Location("C:\\User"));
    }
    // Returns the index the store assigned, which is what a zone record carries; the code set here
    // is what gives the category its role.
    std::int16_t category(const std::string& name, const std::string& code)
    {
        host::Project_store& project = host::project_store(host);
        const std::int16_t index = project.add_attribute(9, name);
        project.set_zone_code(index, code);
        return index;
    }
    static host::Host_parameter number(const char* name, std::uint32_t type, double value)
    {
        host::Host_parameter p;
        p.name = name;
        p.type = type;
        p.number = value;
        return p;
    }
    // Shared by zones and objects. The handles are filled from the memo, given the parameters if
    // there are any, and disposed of here whether or not the store accepted the element.
    void place(el::Element_record& record, const host::Stored_memo& memo,
               const std::vector<host::Host_parameter>& list)
    {
        el::Memo_record handles;
        if (!memo.to(handles))
            made = false;
        if (!list.empty())
            handles.parameters = host::make_parameter_handle(list);
        record.header.has_memo = 1;
        if (host::element_store(host).create(record, &handles, false) != 0)
            made = false;
        host::dispose_memo_record(handles);
    }
    void place_zone(std::int64_t i, std::int16_t category, const Rectangle& r, std::int16_t story)
    {
        el::Element_record record;
        // The zone is a view of the general record's storage: what is written through it is what
        // place receives as record.
        auto& zone = reinterpret_cast<el::Zone_record&>(record);
        zone.header.type = 17;
        zone.header.layer = 1;
        zone.header.story = story;
        zone.category = category;
        // Overlap_input reads the number back from the sixth character on, so the prefix has to
        // stay five characters long.
        const std::string name = "Zone " + std::to_string(i);
        std::strncpy(zone.name, name.c_str(), sizeof zone.name - 1);
        zone.height = 3.0;
        // The first point is a filler, because points count from 1. Points 1 to 5 are the ring,
        // the last repeating the first to close it, and the filler is left out of counts.points.
        const platform::api::Coord_2d points[] = {{0, 0},       {r.x0, r.y0}, {r.x1, r.y0},
                                                  {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}};
        // Entry 0 is the start and entry 1 the index of the last point of contour 1.
        const std::int32_t ends[] = {0, 5};
        zone.counts.points = 5;
        zone.counts.contours = 1;
        host::Stored_memo memo;
        // The length is passed explicitly because the raw bytes contain zeros, at which a plain C
        // string would end.
        memo.fields[0] = std::string(reinterpret_cast<const char*>(points), sizeof points);
        memo.fields[1] = std::string(reinterpret_cast<const char*>(ends), sizeof ends);
        place(record, memo, {});
    }
    void place_object(std::int32_t part, double a, std::vector<host::Host_parameter> list)
    {
        el::Element_record record;
        auto& object = reinterpret_cast<el::Object_record&>(record);
        object.header.type = 6;
        object.header.layer = 1;
        object.libpart_index = std::uint32_t(part);
        object.a = a;
        object.b = 1.0;
        // An empty list stands for the part's defaults; the list is taken by value so that it can
        // be replaced here.
        if (list.empty())
            list = host::environment_store(host).part_parameters[part];
        place(record, {}, list);
    }

    std::string root;
};

using Tool = update_area_stamps;

// Times the two walks alone. The lists live inside the loop, so each iteration starts from empty
// ones and their growth and release are part of the time.
void collect(benchmark::State& state)
{
    Project project(state.range(0));
    // An error raised before the loop makes the library skip the loop altogether.
    if (!project.made)
        state.SkipWithError("the project could not be made");
    for (auto _ : state)
    {
        Tool::Stamp_list found_stamps;
        Tool::Zone_list zones;
        Tool::collect_stamps(found_stamps);
        Tool::collect_zones(zones);
        // A short walk would look fast, so the counts are checked. The three car parks are objects
        // too; finding exactly five stamps shows that the walk tells them apart.
        if (std::int64_t(zones.size()) != state.range(0) || found_stamps.size() != stamps)
            state.SkipWithError("the walks do not find every zone and stamp");
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// The zones are collected once, untimed. The sort is timed with the making of the records because
// update_stamp is given them sorted.
void records(benchmark::State& state)
{
    Project project(state.range(0));
    Tool::Zone_list zones;
    Tool::collect_zones(zones);
    for (auto _ : state)
    {
        Tool::Record_list list;
        Tool::make_zone_records(zones, list);
        std::sort(list.begin(), list.end());
        benchmark::DoNotOptimize(list.data());
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

void floor_area(benchmark::State& state)
{
    Project project(state.range(0));
    Tool::Zone_list zones;
    Tool::collect_zones(zones);
    double area = 0.0;
    for (auto _ : state)
    {
        // Reset on each pass, so that a pass starts from zero even if the call adds to what it is
        // given.
        area = 0.0;
        if (!Tool::floor_area(zones, area))
            state.SkipWithError("a zone has no body");
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    state.counters["cuts"] = double(state.range(0)); // one story high: one cut each
    state.SetComplexityN(state.range(0));
}

// The totals are new in each iteration, so nothing carries over from the one before; handing one
// of them to DoNotOptimize keeps the work from being dropped.
void role_totals(benchmark::State& state)
{
    Project project(state.range(0));
    Tool::Zone_list zones;
    Tool::collect_zones(zones);
    for (auto _ : state)
    {
        Tool::area_totals totals;
        if (!Tool::role_totals(totals, zones))
            state.SkipWithError("the configuration does not read");
        benchmark::DoNotOptimize(totals.overlap);
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

// Everything the stamps need is prepared before the loop, in the order the tool's phases depend
// on: collect, make records, sort. The same stamps are rewritten in each iteration. At 1000 zones
// one iteration counts 5 x 5 x 1000 = 25000 cells, reported as a rate per second.
void stamp_writes(benchmark::State& state)
{
    Project project(state.range(0));
    Tool::Stamp_list found_stamps;
    Tool::Zone_list zones;
    Tool::collect_stamps(found_stamps);
    Tool::collect_zones(zones);
    Tool::Record_list list;
    Tool::make_zone_records(zones, list);
    std::sort(list.begin(), list.end());
    // Default totals stand in for the role phase, which has its own benchmark and must not weigh
    // on this one.
    const Tool::area_totals totals;
    for (auto _ : state)
    {
        for (Tool::stamp_obj& stamp : found_stamps)
            Tool::update_stamp(stamp, list, 1.0, &totals);
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    // Five zone cells per zone and stamp.
    state.counters["cells"] =
        benchmark::Counter(double(5 * stamps * state.range(0)) * double(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.SetComplexityN(state.range(0));
}

// The building and paving zones of the first story, for both sides of the comparison.
struct Overlap_input
{
    // Sorts the zones of story 0 into both forms at once, so the tool and Boost get the same
    // outlines. Of 100 zones, places 1 to 6, 8 and 9 remain: four buildings and four paving zones.
    explicit Overlap_input(std::int64_t n) : project(n)
    {
        Tool::collect_zones(zones);
        for (Archi_frame::Archi_zone& zone : zones)
        {
            const std::string name = zone.get_name();
            // The place is worked out from the name, so it does not matter in which order the walk
            // returns the zones: "Zone 30" is place 3 on story 0, a building.
            const std::int64_t i = std::stoll(name.substr(5));
            const std::int64_t k = i / stories;
            if (zone.get_story() != 0 || k == 0 || k % 7 == 0)
                continue;
            const Archi_frame::Archi_polygon* outline = zone.get_polygon(); // loaded before timing
            // Skipped before either form is stored, so the two sides stay equal.
            if (outline == nullptr)
                continue;
            std::vector<bench::Xy> points;
            for (std::int32_t v = 0; v < outline->vertex_count(0); ++v)
                points.push_back({outline->get_vertex(v).get_x(), outline->get_vertex(v).get_y()});
            bench::Polygon polygon = bench::boost_polygon(points);
            // Brings the ring into the orientation and closure Boost expects; a reversed ring
            // would count as negative area.
            bench::bg::correct(polygon);
            (k % 2 == 1 ? buildings : paving).push_back(&zone);
            (k % 2 == 1 ? boost_buildings_input : boost_paving_input).push_back(polygon);
        }
    }

    // Declared first, so the host is there before the zones are collected and outlives them on
    // destruction.
    Project project;
    Tool::Zone_list zones;
    // These hold pointers into zones, so zones must not grow, and this object must not be copied
    // or moved, once they are filled.
    Tool::Zone_refs buildings;
    Tool::Zone_refs paving;
    bench::Multi_polygon boost_buildings_input;
    bench::Multi_polygon boost_paving_input;
};

void overlap_vs_boost(benchmark::State& state)
{
    Overlap_input input(state.range(0));
    Project& project = input.project;
    const Tool::Zone_refs& buildings = input.buildings;
    const Tool::Zone_refs& paving = input.paving;
    const bench::Multi_polygon& boost_buildings_input = input.boost_buildings_input;
    const bench::Multi_polygon& boost_paving_input = input.boost_paving_input;
    const auto unite_all = [](const bench::Multi_polygon& input)
    {
        bench::Multi_polygon united;
        for (const bench::Polygon& p : input)
        {
            // The union needs an output apart from its inputs, so each step writes a new shape and
            // moves it back. Outlines are added one at a time, starting from an empty shape.
            bench::Multi_polygon next;
            bench::bg::union_(united, p, next);
            united = std::move(next);
        }
        return united;
    };
    bench::Versus_boost times;
    double tool_area = 0.0;
    double boost_area = 0.0;
    for (auto _ : state)
    {
        // Both sides are timed by hand within one iteration, so the ratio compares runs under the
        // same conditions; the benchmark's own time is the sum of the two.
        const auto start = Clock::now();
        tool_area = Tool::overlap_area(buildings, paving, 0);
        const auto middle = Clock::now();
        const bench::Multi_polygon a = unite_all(boost_buildings_input);
        const bench::Multi_polygon b = unite_all(boost_paving_input);
        bench::Multi_polygon both;
        bench::bg::intersection(a, b, both);
        boost_area = bench::bg::area(both);
        const auto end = Clock::now();
        times.add(seconds_between(start, middle), seconds_between(middle, end));
        state.PauseTiming();
        project.forget();
        state.ResumeTiming();
    }
    // Compares the last iteration's areas, relative to Boost's but with a floor of 1e-6 m2 for
    // small ones. At 100 zones three cells hold both a building and paving, so the layout gives 3
    // x 18 = 54 m2.
    if (std::abs(tool_area - boost_area) > 1e-6 * std::max(1.0, boost_area))
        state.SkipWithError("the two overlap areas differ");
    times.report(state, "tool");
    state.counters["overlap_m2"] = tool_area;
    state.counters["zones_on_story"] = double(buildings.size() + paving.size());
}

// The growth of the overlap phase over 10^2, 10^3 and 10^4 zones, each the best of a few runs,
// as "k overlap".
void overlap_growth(benchmark::State& state)
{
    bench::Growth growth;
    for (auto _ : state)
    {
        for (const std::int64_t n : {100, 1000, 10000})
        {
            // Scoped to one size, so each project restores the global table and drive before the
            // next one sets them.
            Overlap_input input(n);
            double best = 0.0;
            for (int run = 0; run < 5; ++run)
            {
                const auto start = Clock::now();
                benchmark::DoNotOptimize(Tool::overlap_area(input.buildings, input.paving, 0));
                const double seconds = seconds_between(start, Clock::now());
                // The minimum is the run least disturbed by the rest of the machine; the first run
                // seeds it.
                best = run == 0 ? seconds : std::min(best, seconds);
                input.project.forget();
            }
            growth.add("overlap", double(n), best);
        }
    }
    growth.report(state);
}

} // namespace

// One iteration is enough, since the function repeats and times its own runs.
BENCHMARK(overlap_growth)->Iterations(1)->Unit(benchmark::kMillisecond);
// The sizes are 100, 1000 and 10000. Complexity fits the times against the value each function
// passes to SetComplexityN, so a benchmark registered this way has to set it.
BENCHMARK(collect)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(records)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(floor_area)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(role_totals)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(stamp_writes)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// No Complexity here: this function sets no N, and growth is measured by overlap_growth.
BENCHMARK(overlap_vs_boost)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);
