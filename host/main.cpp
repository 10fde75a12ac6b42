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
#include <streambuf>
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

// A file written beside its target first and then moved over it, so that a failed write
// leaves no half-written result behind.
class Output_file
{
  public:
    explicit Output_file(const std::string& path) : target(path), temporary(path + ".partial")
    {
        if (!path.empty())
            stream.open(temporary, std::ios::binary | std::ios::trunc);
    }
    Output_file(const Output_file&) = delete;
    Output_file& operator=(const Output_file&) = delete;
    ~Output_file()
    {
        if (!done && stream.is_open())
        {
            stream.close();
            std::error_code ignored;
            fs::remove(temporary, ignored);
        }
    }

    std::ostream* out() { return stream.is_open() ? &stream : nullptr; }

    // Puts the written file in place; false, with error, when writing failed.
    bool finish(std::string& error)
    {
        stream.flush();
        const bool written = stream.good();
        stream.close();
        std::error_code ec;
        if (written && !stream.fail())
            fs::rename(temporary, target, ec);
        if (!written || stream.fail() || ec)
        {
            error = "cannot write " + target.string() + (ec ? ": " + ec.message() : "");
            fs::remove(temporary, ec);
            return false;
        }
        done = true;
        return true;
    }

  private:
    fs::path target;
    fs::path temporary;
    std::ofstream stream;
    bool done = false;
};

bool write_file(const std::string& path, const std::string& text, std::string& error)
{
    Output_file file(path);
    if (file.out() != nullptr)
        *file.out() << text;
    return file.out() != nullptr ? file.finish(error) : (error = "cannot write " + path, false);
}

// Hands what is written to both streams (either may be missing).
class Tee_buffer : public std::streambuf
{
  public:
    Tee_buffer(std::ostream* first, std::ostream* second) : first(first), second(second) {}

  protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        bool ok = true;
        for (std::ostream* out : {first, second})
            if (out != nullptr && !out->write(text, size))
                ok = false;
        return ok ? size : 0;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char one = traits_type::to_char_type(c);
        return xsputn(&one, 1) == 1 ? c : traits_type::eof();
    }

  private:
    std::ostream* first;
    std::ostream* second;
};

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

    // The document goes out as it is written: to standard output (unless a summary is
    // wanted in its place) and to the --out file.
    Output_file out_file(out_path);
    if (!out_path.empty() && out_file.out() == nullptr)
    {
        std::cerr << "landovar-host: cannot write " << out_path << "\n";
        return 3;
    }
    Tee_buffer both(summary ? nullptr : &std::cout, out_file.out());
    std::ostream document(&both);
    nlohmann::ordered_json outline;
    host::Scenario_output output;
    if (!summary || !out_path.empty())
        output.document = &document;
    if (summary)
        output.outline = &outline;
    // What the pictures read, taken while the host still holds the played project.
    nlohmann::ordered_json picture_input;
    std::vector<host::Model_triangle> model;
    if (!svg_path.empty() || !view_path.empty() || !model_path.empty())
        output.project_done = [&](host::Host& played_host)
        {
            picture_input = host::picture_document(played_host, scenario);
            model = host::model_triangles(played_host);
        };
    const bool played = host::run_scenario(scenario, module_path, output, error);
    if (summary)
        std::cout << host::result_summary(outline, fs::path(scenario_path).stem().string());
    std::cout.flush();

    int status = played ? 0 : 2;
    if (!played)
        std::cerr << "landovar-host: " << error << "\n";
    if (!out_path.empty())
    {
        std::string why;
        if (!document || !out_file.finish(why))
        {
            std::cerr << "landovar-host: " << (why.empty() ? "cannot write " + out_path : why)
                      << "\n";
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
        if (!path->empty() && !write_file(*path, picture(picture_input, &model), why))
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
