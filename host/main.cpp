// landovar-host: the simulated host as a command. It loads the add-on, plays a scenario (a JSON
// file: the project, then the user's steps) and writes what happened and the resulting project
// as JSON, to standard output and, when asked, to a file.
//
//   landovar-host [scenario.json] [--out result.json] [--svg plan.svg] [--view view.svg]
//                 [--model model.obj] [--summary] [--module "Vellacor Landovar.apx"]
//
// --view draws the host's 3D model of the result as an axonometric picture, --model writes it
// as a Wavefront OBJ file. --summary prints a line for the scenario and one per step of what changed in place of the
// result document.
//
// Without a scenario it plays the example of the source tree's examples/ folder. Exit status:
// 0 played, 1 a bad scenario or command line, 2 the add-on could not be started or a step could
// not be played, 3 the result could not be written.

#include "host/model_obj.h"
#include "host/plan_svg.h"
#include "host/scenario.h"
#include "host/view_svg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#ifndef LANDOVAR_SOURCE_DIR
#define LANDOVAR_SOURCE_DIR ""
#endif
#ifndef LANDOVAR_MODULE_PATH
#define LANDOVAR_MODULE_PATH ""
#endif

namespace fs = std::filesystem;

namespace
{

constexpr const char* example_name = "first-run.json";
constexpr const char* module_name = "Vellacor Landovar.apx";

void usage(std::ostream& out)
{
    out << "usage: landovar-host [scenario.json] [--out result.json] [--svg plan.svg] "
           "[--view view.svg] [--model model.obj] [--summary] [--module path]\n"
           "Plays the scenario through the add-on and prints what happened as JSON;\n"
           "--svg draws the resulting plan, --view its 3D model, --model writes the model\n"
           "as OBJ; --summary prints one line per step instead.\n"
           "Without a scenario it plays examples/"
        << example_name << ".\n";
}

fs::path executable_folder()
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

bool is_file(const fs::path& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// The example beside the sources the command was built from, or near the command itself.
std::string find_example()
{
    std::vector<fs::path> candidates;
    if (std::string(LANDOVAR_SOURCE_DIR).size() > 0)
        candidates.push_back(fs::path(LANDOVAR_SOURCE_DIR) / "examples" / example_name);
    const fs::path here = executable_folder();
    if (!here.empty())
    {
        candidates.push_back(here / "examples" / example_name);
        candidates.push_back(here.parent_path() / "examples" / example_name);
        candidates.push_back(here.parent_path().parent_path() / "examples" / example_name);
    }
    for (const fs::path& candidate : candidates)
        if (is_file(candidate))
            return candidate.string();
    return std::string();
}

// The module beside the command, or the one the command was built with.
std::string find_module()
{
    const fs::path here = executable_folder();
    if (is_file(here / module_name))
        return (here / module_name).string();
    if (is_file(LANDOVAR_MODULE_PATH))
        return LANDOVAR_MODULE_PATH;
    return std::string();
}

// Written beside the target first and then moved over it, so that a failed write leaves no
// half-written result behind.
bool write_file(const std::string& path, const std::string& text, std::string& error)
{
    const fs::path target(path);
    fs::path temporary = target;
    temporary += ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
        {
            error = "cannot write " + temporary.string();
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec)
    {
        error = "cannot write " + path + ": " + ec.message();
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::string scenario_path;
    std::string out_path;
    std::string svg_path;
    std::string view_path;
    std::string model_path;
    bool summary = false;
    std::string module_path;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h")
        {
            usage(std::cout);
            return 0;
        }
        if (argument == "--summary")
        {
            summary = true;
            continue;
        }
        if (argument == "--out" || argument == "--module" || argument == "--svg" ||
            argument == "--view" || argument == "--model")
        {
            if (i + 1 >= argc)
            {
                std::cerr << "landovar-host: " << argument << " needs a path\n";
                usage(std::cerr);
                return 1;
            }
            (argument == "--out"     ? out_path
             : argument == "--svg"   ? svg_path
             : argument == "--view"  ? view_path
             : argument == "--model" ? model_path
                                     : module_path) = argv[++i];
            continue;
        }
        if (!argument.empty() && argument[0] == '-')
        {
            std::cerr << "landovar-host: unknown option " << argument << "\n";
            usage(std::cerr);
            return 1;
        }
        if (!scenario_path.empty())
        {
            std::cerr << "landovar-host: one scenario at a time (" << scenario_path << ", "
                      << argument << ")\n";
            return 1;
        }
        scenario_path = argument;
    }

    if (scenario_path.empty())
    {
        scenario_path = find_example();
        if (scenario_path.empty())
        {
            std::cerr << "landovar-host: the example examples/" << example_name
                      << " was not found; name a scenario file\n";
            return 1;
        }
    }
    if (module_path.empty())
        module_path = find_module();
    if (!is_file(module_path))
    {
        std::cerr << "landovar-host: the add-on module "
                  << (module_path.empty() ? module_name : module_path)
                  << " was not found; build it or name it with --module\n";
        return 2;
    }

    host::Scenario scenario;
    std::string error;
    if (!host::read_scenario_file(scenario_path, scenario, error))
    {
        std::cerr << "landovar-host: " << error << "\n";
        return 1;
    }

    nlohmann::ordered_json result;
    // The model's triangles, taken while the host still holds the played project.
    std::vector<host::Model_triangle> model;
    const bool played = host::run_scenario(scenario, module_path, result, error,
                                           [&](host::Host& played_host)
                                           { model = host::model_triangles(played_host); });
    const std::string text =
        result.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (summary)
        std::cout << host::result_summary(result, fs::path(scenario_path).stem().string());
    else
        std::cout << text;
    std::cout.flush();

    int status = played ? 0 : 2;
    if (!played)
        std::cerr << "landovar-host: " << error << "\n";
    if (!out_path.empty())
    {
        std::string why;
        if (!write_file(out_path, text, why))
        {
            std::cerr << "landovar-host: " << why << "\n";
            status = 3;
        }
    }
    const std::pair<const std::string*, std::string (*)(const nlohmann::ordered_json&,
                                                        const std::vector<host::Model_triangle>*)>
        pictures[] = {{&svg_path, host::plan_picture},
                      {&view_path, host::view_svg},
                      {&model_path, host::model_obj}};
    for (const auto& [path, picture] : pictures)
    {
        std::string why;
        if (!path->empty() && !write_file(*path, picture(result, &model), why))
        {
            std::cerr << "landovar-host: " << why << "\n";
            status = 3;
        }
    }
    if (played)
        std::cerr << "landovar-host: played " << scenario.steps.size() << " step(s) of "
                  << scenario_path << (out_path.empty() ? "" : "; result in " + out_path) << "\n";
    return status;
}
