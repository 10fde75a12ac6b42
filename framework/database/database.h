#pragma once

// The base of the project's cursors (the plan, the attribute specification, the library): it
// knows the project context that owns it.

namespace Archi_frame
{

class Archi_project_context;

class Archi_database
{
  public:
    explicit Archi_database(Archi_project_context* owner);
    Archi_database(const Archi_database&) = delete;
    Archi_database& operator=(const Archi_database&) = delete;
    virtual ~Archi_database();

    Archi_project_context* get_owner() const { return owner; }

  private:
    Archi_project_context* owner;
};

} // namespace Archi_frame
