#pragma once

// The base of the project's cursors (the plan, the attribute specification, the library): it
// knows the project context that owns it, and each cursor walks its own records with first,
// last, next and previous, which answer whether the cursor stands on a record afterwards. A
// cursor that does not walk yet stands on nothing: the base answers false.

namespace Archi_frame
{

class Archi_project_services;

class Archi_database
{
  public:
    explicit Archi_database(Archi_project_services* owner);
    Archi_database(const Archi_database&) = delete;
    Archi_database& operator=(const Archi_database&) = delete;
    virtual ~Archi_database();

    virtual bool first() { return false; }
    virtual bool last() { return false; }
    virtual bool next() { return false; }
    virtual bool previous() { return false; }

    Archi_project_services* get_owner() const { return owner; }

  private:
    Archi_project_services* owner;
};

} // namespace Archi_frame
