#pragma once

// The services of the current project that the framework's folders reach below the application:
// the plan cursor, the attribute specification and its cache, the library and its cache, and
// the story list. The project context (framework/app/project_context.h) is the one that
// implements them; the application installs the source of the current one when the framework
// starts (framework/app/framework_start.h), so that the folders below never name the
// application. The classes named here live in the folders that own them; this header only
// declares them.

#include <cstdint>

namespace Archi_frame
{

class Archi_lib_cache;
class Archi_library;
class Archi_plan;
class Archi_spec_cache;
class Archi_specification;
class Archi_story_list;

class Archi_project_services
{
  public:
    virtual ~Archi_project_services();

    // The current project's services: the application's project context, made on first use;
    // null before the framework is started.
    static Archi_project_services* current();
    using Source = Archi_project_services* (*)();
    static void set_source(Source source);

    // Each made on first use and owned by the services (see Archi_project_context).
    virtual Archi_plan* get_plan(std::uint32_t value = 0, bool flag = false) = 0;
    virtual Archi_specification* get_specification() = 0;
    virtual Archi_library* get_library() = 0;
    virtual Archi_lib_cache* get_lib_cache() = 0;
    virtual Archi_spec_cache* get_spec_cache() = 0;
    virtual Archi_story_list* get_stories() = 0;
};

} // namespace Archi_frame
